#include "tests/support/ServerDrawing.h"

#include "core/HXCnst.h"
#include "platform/engine/EngineConnector.h"
#include "platform/engine/EngineSmartLabel.h"
#include "tests/support/ServerDrawings.h"
#include "workspace/SvrAbort.h"

namespace {

struct ItemPlan {
    int32_t Kind;
    const char* Name;
    int32_t ProxyType;
    const char* ServerId;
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
};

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
        GiveDefinitionFile(object);
        made.push_back(object);
        app->InitialiseObjectAsType(object, plan.ProxyType);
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
    engine->RegisterCommand(SvrAbort::kCommand, SvrAbort::ForCommand);
    LogOnForDrawings(app, engine, server, platform);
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
