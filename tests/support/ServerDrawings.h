#pragma once
// Engine documents made into drawings of the server, as loading a drawing from the server leaves
// them: tagged as proxy type 0, with their "HXDocument" set, and with an id map in the application
// object through which their drawn items are found.

#include <filesystem>
#include <memory>
#include <string>

#include "app/CHXDwgApp.h"
#include "core/HXCnst.h"
#include "core/ProxyUtilities.h"
#include "platform/engine/EngineApplication.h"
#include "platform/engine/EngineSymbol.h"
#include "platform/engine/EngineSymbolFile.h"
#include "tests/support/ServerFixture.h"

/// Tags the document as the drawing with that diagram id and status (client id "DOC-" + id) and
/// gives back its new, empty id map.
inline std::shared_ptr<HXAnnotationMap> MakeServerDrawing(CHXDwgApp& app, const std::shared_ptr<IRuzObject>& document,
                                                          const std::string& diagramId,
                                                          const std::string& status = "") {
    HXCnst::CreateAnnotationItemAttributeSet(document);
    HXCnst::GetAttributeSet(document, HXCnst::kAnnotationItemSet)->Item("ProxyType")->SetValue(ProxyTypes::Document);
    HXCnst::CreateDocumentAttributeSet(document);  // gives nothing when the editor tagged the drawing on opening
    const auto set = HXCnst::GetAttributeSet(document, HXCnst::kDocumentSet);
    set->Item("DiagramId")->SetValue(diagramId);
    set->Item("DocumentStatus")->SetValue(status);
    set->Item("ClientId")->SetValue("DOC-" + diagramId);
    return app.DocumentMaps()->Add(HXAnnotationMaps::Key(diagramId, status), ProxyUtilities::RUZPath(document));
}

/// Gives a symbol made bare a definition file of the library C:\Symbols, so that it writes as a
/// placed symbol does; any other object, or a symbol that has a file, is left as it is.
inline void GiveDefinitionFile(const std::shared_ptr<IRuzObject>& object) {
    const auto symbol = std::dynamic_pointer_cast<EngineSymbol>(object);
    if (symbol && symbol->SourceDoc().empty()) symbol->Load(SymbolDefinition{}, R"(C:\Symbols\Pump.sym)", {0, 0});
}

/// Gives a label made bare the label symbol C:\Symbols\Labels\Tag.sym as its name, so that it
/// writes as a placed label does; any other object, or a label that has a name, is left as it is.
inline void GiveLabelSymbol(const std::shared_ptr<IRuzObject>& object) {
    if (!object->IsAttributeSetPresent(HXCnst::kLabelSet)) return;
    const auto name = object->AttributeSets()->Item(HXCnst::kLabelSet)->Item("Name");
    if (name->Value().ToText().empty()) name->SetValue(std::string(R"(C:\Symbols\Labels\Tag.sym)"));
}

/// Records in the drawing's id map that the server item is drawn as the object.
inline void DrawServerItem(HXAnnotationMap& map, const std::string& reference, const std::shared_ptr<IRuzObject>& object) {
    map.Add(reference, ProxyUtilities::RUZPath(object));
}

/// Hands the engine to the application object, publishes it there and logs it on to the server
/// double with a symbol library that has style resources, so that drawings load without warnings.
inline void LogOnForDrawings(const std::shared_ptr<CHXDwgApp>& app, const std::shared_ptr<EngineApplication>& engine,
                             TestServer& server, TestPlatform& platform) {
    AnswerPlainConfiguration(server, platform);
    std::filesystem::create_directories(platform.Scratch() / "drives" / "C" / "Symbols" / "StyleResource");
    app->SetRUZApplication(engine);
    engine->SetDbserver(app);
    app->Workspace()->Connect();
}
