#include "tests/support/ServerDrawing.h"

#include <filesystem>
#include <fstream>

#include "core/HXCnst.h"
#include "core/StoredKinds.h"
#include "platform/engine/EngineConnector.h"
#include "platform/engine/EngineSmartLabel.h"
#include "platform/engine/EngineSymbol.h"
#include "tests/support/ConnectorGaps.h"
#include "tests/support/ServerDrawings.h"
#include "workspace/SvrAbort.h"
#include "xml/XmlGlue.h"

namespace {

struct ItemPlan {
    int32_t Kind;
    const char* Name;
    int32_t ProxyType;
    const char* ServerId;
    const char* SymbolFile = nullptr;  // a symbol's definition or a label's symbol; the default when none
};

constexpr ItemPlan kItems[] = {
    {ruzSymbol2d, "Pump1", ProxyTypes::EquipmentItem, "E1"},
    {ruzSymbol2d, "Pump2", ProxyTypes::EquipmentItem, "E2"},
    {ruzLine2d, "Line1", ProxyTypes::AnnotationItem, "A1"},
    {ruzLine2d, "Line2", ProxyTypes::AnnotationItem, "A2"},
    {ruzTextBox, "Note1", ProxyTypes::AnnotationItem, "A3"},
    {ruzConnector2d, "Connector1", ProxyTypes::Connector, "C1"},
    {ruzConnector2d, "Connector2", ProxyTypes::Connector, "C2"},
    {ruzSmartLabel2d, "Label1", ProxyTypes::Label, "L1"},
    {ruzSmartLabel2d, "Label2", ProxyTypes::Label, "L2"},
    {ruzSymbol2d, "Arrow1", ProxyTypes::Arrow, "F1", R"(C:\Symbols\FlowArrow.sym)"},
    {ruzSmartLabel2d, "Label3", ProxyTypes::Label, "L3", R"(C:\Symbols\Labels\Flow.sym)"},
};

// The library's files that the server places, swaps and re-reads items from: the flow arrow, a
// valve to swap a pump for, and the label symbol with a value field and a units field.
constexpr struct {
    const char* File;
    const char* Text;
} kSymbolFiles[] = {
    {"FlowArrow.sym", "RUZ symbol 1\nname \"FlowArrow\"\nrange -1 -1 1 1\nmember rectangle \"Head\" -1 -1 2 2 0 1\n"},
    {"Valve.sym", "RUZ symbol 1\nname \"Valve\"\nrange 0 -1 4 1\nmember line \"Body\" 0 0 4 0\n"},
    {"Labels/Flow.sym", "RUZ symbol 1\nname \"Flow\"\nrange 0 0 6 2\n"
                        "member textbox \"Flow\" 0 1 \"\"\nset \"_SmartText\"\n"
                        "attribute \"ItemFilter\" 8 \"Field\"\nattribute \"Id\" 8 \"Flow\"\n"
                        "member textbox \"FlowUnits\" 4 1 \"\"\nset \"_SmartText\"\n"
                        "attribute \"ItemFilter\" 8 \"UnitsField\"\nattribute \"Id\" 8 \"FlowUnits\"\n"},
};

void WriteSymbolFiles(const std::filesystem::path& library) {
    std::filesystem::create_directories(library / "Labels");
    for (const auto& symbol : kSymbolFiles) std::ofstream(library / symbol.File) << symbol.Text;
}

}  // namespace

// The drawing is built before the engine is handed in, so that none of it waits in the change queue
// as the user's edits.
ServerDrawing::ServerDrawing() {
    document = engine->AddDocument();
    sheet = std::static_pointer_cast<EngineSheet>(document->HeldObjects().Item("Sheet1"));
    map = MakeServerDrawing(*app, document, "71", "2");
    std::vector<std::shared_ptr<EngineObject>> made;
    for (const ItemPlan& plan : kItems) {
        const auto object = sheet->Add(plan.Kind, plan.Name);
        if (plan.SymbolFile && plan.Kind == ruzSymbol2d)
            std::static_pointer_cast<EngineSymbol>(object)->Load(SymbolDefinition{}, plan.SymbolFile, {0, 0});
        GiveDefinitionFile(object);
        made.push_back(object);
        app->InitialiseObjectAsType(object, plan.ProxyType);
        if (plan.SymbolFile && plan.Kind == ruzSmartLabel2d)
            HXCnst::GetAttributeSet(object, HXCnst::kLabelSet)->Item("Name")->SetValue(std::string(plan.SymbolFile));
        GiveLabelSymbol(object);
        HXCnst::GetAttributeSet(object, HXCnst::kAnnotationItemSet)->Item("ServerId")->SetValue(plan.ServerId);
        DrawServerItem(*map, plan.ServerId, object);
        items.push_back(object);
    }
    // Each pump carries a nozzle with a connect point; both connectors run from Pump1 to Pump2.
    std::shared_ptr<EngineGraphic> nozzles[2];
    for (int pump = 0; pump < 2; ++pump) {
        nozzles[pump] = std::static_pointer_cast<EngineGraphic>(made[static_cast<size_t>(pump)]->Add(ruzPoint2d, "Nozzle1"));
        app->InitialiseObjectAsType(nozzles[pump], ProxyTypes::ConnectorFeature);
    }
    for (const char* name : {"Connector1", "Connector2"}) {
        const auto connector = std::static_pointer_cast<EngineConnector>(sheet->HeldObjects().Item(name));
        // Both ends attached: vertex status 1; the inner corner was routed (2).
        connector->SetVertices(3, {0, 0, 10, 0, 10, 10}, {1, 2, 1});
        connector->ConnectEnd(0, nozzles[0], items[0]);
        connector->ConnectEnd(1, nozzles[1], items[1]);
    }
    std::static_pointer_cast<EngineSmartLabel>(sheet->HeldObjects().Item("Label1"))->AddTarget(items[0]);
    std::static_pointer_cast<EngineSmartLabel>(sheet->HeldObjects().Item("Label2"))->AddTarget(items[2]);
    AddLaterItems();
    engine->RegisterCommand(SvrAbort::kCommand, SvrAbort::ForCommand);
    LogOnForDrawings(app, engine, server, platform);
}

// Connector2 carries the arrow on its east run and a gap on its north run, out of the way of
// Connector1, which tests re-route and put their own arrows on. The arrow lies in a glue of the
// line string, as the library glues the server's arrows; the map follows it there.
void ServerDrawing::AddLaterItems() {
    WriteSymbolFiles(platform.Scratch() / "drives" / "C" / "Symbols");
    const auto connector = std::static_pointer_cast<EngineConnector>(Item("Connector2"));
    CutGaps(*connector, {{1.4, 1.6}});
    const auto glue = sheet->Add(ruzSmartLabel2d, "ArrowGlue1");
    XML_IO::InitialiseGlue(glue, connector->LineString(), Variant(5.0), Variant(0.0), StoredKinds::kGlueToLineString,
                           StoredKinds::kAttachAtPoint, 5, 0, 0, false);
    const auto arrow = Item("Arrow1");
    RuzAs<IRuzSymbol>(arrow)->SetOrigin(5, 0);
    RuzAs<IRuzSmartLabel>(glue)->AddDrawingObject(arrow);
    DrawServerItem(*map, "F1", arrow);
    // The label shows its symbol placed from the library, whose text boxes are its fields.
    const auto label = std::static_pointer_cast<EngineSmartLabel>(Item("Label3"));
    label->SetSymbol(sheet->AddSymbol(StoredKinds::kPlaceSymbol, R"(C:\Symbols\Labels\Flow.sym)", 0, 0));
    label->AddTarget(items[1]);
}

ServerDrawing::~ServerDrawing() {
    // The engine and the application object hold each other until the engine quits; a fault a test
    // armed must not fall on the quitting.
    engine->Calls().Disarm();
    engine->Quit();
}

void ServerDrawing::Push(const std::string& xml) {
    server.Server().PushUpdate("update", xml);
    server.Pump();
}

void ServerDrawing::Apply(const std::string& xml) {
    Push(xml);
    engine->RaiseIdle();
}

std::string ServerDrawing::Modify(const std::string& operations) {
    return R"(<ModifyDoc DocumentId="71" Status="2">)" + operations + "</ModifyDoc>";
}

std::shared_ptr<EngineObject> ServerDrawing::Item(const std::string& name) const {
    const auto* held = sheet->HeldObjects().Find(name);
    return held ? *held : nullptr;
}
