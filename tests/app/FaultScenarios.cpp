// The scenario table of the fault loops: the main roads (open, edit and reply, move, delete, paste,
// a note hung on equipment) and the roads of pipes, arrows and labels (a pipe drawn between connect
// points, a split, a freed end, a symbol swap that takes its pipes along, flow-direction changes,
// a label with fields, a pasted assembly, equipment built with its pipe and arrow, a restyled and
// gapped pipe, a label's leaders, an arrow moved, equipment deleted under its pipes, and the user
// moving a label, equipment or a pipe's vertex). Each road is driven as the editor or the server
// drives it; what the test and the server double allocate themselves is spared the allocation loop.

#include "tests/app/FaultScenarios.h"

#include <fstream>
#include <memory>
#include <string>

#include "UserServiceInclude/library/IHXArrow.h"
#include "UserServiceInclude/library/IHXConnector.h"
#include "UserServiceInclude/library/IHXDwgTransaction.h"
#include "UserServiceInclude/library/IHXObjectUI.h"
#include "UserServiceInclude/library/IHXPasteContext.h"
#include "connectors/CConnector.h"
#include "connectors/HXConnectorProxy.h"
#include "core/EventHandlerSuspension.h"
#include "core/ProxyUtilities.h"
#include "foundation/automation/ErrorTrap.h"
#include "platform/engine/EngineConnector.h"
#include "platform/engine/EngineSymbol.h"
#include "platform/engine/EngineSymbolFile.h"
#include "tests/app/AllocationFaults.h"
#include "workspace/stockpile/HXPresentedObjectProxy.h"

const char kServedDrawing[] =
    R"(<Document ServerReference="71" Status="2" Name="Unit 71" Privileges="1"><AnnotationElement ServerReference="A1">)"
    R"(<SubClass><Symbol/></SubClass><Primitive><Line2d x1="0" y1="0" x2="1" y2="1"/></Primitive></AnnotationElement>)"
    R"(<AnnotationElement ServerReference="A2"><SubClass><Symbol/></SubClass><Primitive><Line2d x1="0" y1="2" x2="1" )"
    R"(y2="3"/></Primitive></AnnotationElement></Document>)";

void Acknowledge(ServerDrawing& drawing) {
    drawing.server.Answer("DwgAppDiagram::Modify",
                          ServerAnswer{.ResponseText = R"(<ModifyDoc DocumentId="71" Status="2" RequestorClientId=")" +
                                                       drawing.app->Workspace()->SessionID() + R"("/>)"});
}

void EndEdit(ServerDrawing& drawing) {
    drawing.engine->Raise([](IRuzApplicationEvents& events) { events.SelectToolModifiedElements(Variant()); });
}

namespace {

// The user's edit ends; the pass sends it and the reply is applied.
std::string SendTheEdit(ServerDrawing& drawing) {
    EndEdit(drawing);
    drawing.server.Pump();
    drawing.engine->RaiseIdle();
    return "";
}

// The user draws a line; the pass sends it; the server's reply names it as a construct.
// The editor's own work of the user's edit (making or deleting the object, then raising the event) is
// spared the allocation loop: a failure there is the editor's, and the library never hears of the
// edit. The library's queuing of it, which runs inside, is spared with it.
std::string EditCommitAndApplyTheReply(ServerDrawing& drawing) {
    {
        AllocationFaults::Spared editor;
        drawing.sheet->Add(ruzLine2d, "New1");
    }
    return SendTheEdit(drawing);
}

std::string ReplyToTheEdit(ServerDrawing& drawing) {
    return R"(<ModifyDoc DocumentId="71" Status="2" RequestorClientId=")" + drawing.app->Workspace()->SessionID() +
           R"("><Construct><AnnotationElement ServerReference="A50" ClientId="!DOC-71!Sheet1!New1"><SubClass><Symbol/>)"
           R"(</SubClass><Primitive><Line2d x1="0" y1="0" x2="2" y2="2"/></Primitive></AnnotationElement></Construct>)"
           R"(</ModifyDoc>)";
}

}  // namespace

void WriteSymbol(ServerDrawing& drawing, const std::string& file, const std::string& text) {
    std::ofstream(drawing.platform.Scratch() / "drives" / "C" / "Symbols" / file) << text;
}

namespace {

// A note the server hangs on Pump1's nozzle with a leader; its symbol file is in the library.
void WriteNoteSymbol(ServerDrawing& drawing) {
    WriteSymbol(drawing, "Note.sym",
                "RUZ symbol 1\nname \"Note\"\nrange -4 -2 4 2\nmember rectangle \"Frame\" -4 -2 8 4 0 1\n");
}

constexpr char kHungNote[] =
    R"(<ModifyDoc DocumentId="71" Status="2"><Construct><AnnotationElement ServerReference="A60" Category="Notes">)"
    R"(<AssemblyReference ServerReference="E1"><Attach PrimitiveIndex="1" x="0" y="0"/><Leader><Point2d x="0" y="0"/>)"
    R"(<Point2d x="5" y="5"/></Leader></AssemblyReference><Primitive><SymbolInstance SymbolReference="Note.sym">)"
    R"(<Transform IsReflected="False" RotationAngle="0" ScaleFactor="1" ShiftX="10" ShiftY="10"/></SymbolInstance>)"
    R"(</Primitive><SubClass><Symbol/></SubClass></AnnotationElement></Construct></ModifyDoc>)";

std::shared_ptr<IRuzObject> DrawnItem(ServerDrawing& drawing, const std::string& reference) {
    const auto entry = drawing.map->Item(reference);
    return entry ? ProxyUtilities::FindRUZObject(drawing.engine, entry->ClientId()) : nullptr;
}

void MoveBy(ServerDrawing& drawing, const std::shared_ptr<IRuzObject>& object, double x, double y) {
    const auto shift = RequireObject(drawing.engine->GeometryServices()).CreateTransform();
    shift->SetTranslation(x, y);
    RuzAs<IRuzGraphic>(object)->Transform(shift);
}

std::shared_ptr<EngineGraphic> Nozzle(ServerDrawing& drawing, const std::string& pump) {
    return std::static_pointer_cast<EngineGraphic>(drawing.Item(pump)->HeldObjects().Item("Nozzle1"));
}

// The editor's tools record their change in the drawing's transaction; a failure the library lets
// out of it reaches the tool, which tells the user. The change is taken as it is, not as a
// std::function, so that handing it over allocates nothing of the test's own.
template <class Change>
std::string Record(ServerDrawing& drawing, const Change& change) {
    try {
        const auto transaction = QueryInterface<IHXDwgTransaction>(drawing.app->NewProxyFromObject(drawing.document));
        RequireObject(transaction).BeginUpdate();
        change(transaction);
        transaction->CommitUpdate();
    } catch (const AutomationError& error) {
        return "the tool was told: " + error.Description();
    }
    drawing.server.Pump();
    drawing.engine->RaiseIdle();
    return std::string();
}

// Pipe9, which the user draws with the pipe tool from Pump1's nozzle to Pump2's; the tool builds it
// with the library's event handling off and makes it a connector item.
void DrawPipe(ServerDrawing& drawing) {
    EventHandlerSuspension building(*drawing.app->EventManager());
    const auto pipe = std::static_pointer_cast<EngineConnector>(drawing.sheet->Add(ruzConnector2d, "Pipe9"));
    pipe->SetVertices(3, {0, 0, 0, -10, 10, -10}, {1, 2, 1});
    pipe->ConnectEnd(0, Nozzle(drawing, "Pump1"), drawing.Item("Pump1"));
    pipe->ConnectEnd(1, Nozzle(drawing, "Pump2"), drawing.Item("Pump2"));
    drawing.app->InitialiseObjectAsType(pipe, ProxyTypes::Connector);
}

std::string ReplyToThePipe(ServerDrawing& drawing) {
    return R"(<ModifyDoc DocumentId="71" Status="2" RequestorClientId=")" + drawing.app->Workspace()->SessionID() +
           R"("><Construct><AnnotationElement ServerReference="C50" ClientId="!DOC-71!Sheet1!Pipe9" )"
           R"(Category="Process"><SubClass><Connector FlowDirection="Normal"><ConnectorStart Orthogonal="True" )"
           R"(ConnectAngle="0"><ConnectorPointRef ClientId="!DOC-71!Sheet1!Pump1!Nozzle1" x="0" y="0"/>)"
           R"(</ConnectorStart><ConnectorEnd Orthogonal="True" ConnectAngle="0"><ConnectorPointRef )"
           R"(ClientId="!DOC-71!Sheet1!Pump2!Nozzle1" x="10" y="-10"/></ConnectorEnd><IntermediatePoints>)"
           R"(<ConnectorPoint Status="2" x="0" y="-10"/>)"
           R"(</IntermediatePoints></Connector></SubClass></AnnotationElement></Construct></ModifyDoc>)";
}

// The split command splits pipe 1011 with the library's event handling off, then records the split.
std::string SplitPipe(ServerDrawing& drawing) {
    const auto pipe = QueryInterface<IHXConnector>(drawing.app->NewProxyFromObject(DrawnItem(drawing, "1011")));
    if (!pipe) return std::string("the command found no pipe to split");
    std::shared_ptr<IHXConnector> left, right;
    std::shared_ptr<IHXObject> split;
    {
        EventHandlerSuspension splitting(*drawing.app->EventManager());
        split = pipe->DoSplit(50, 12, left, right);
    }
    if (!split || !left || !right) return std::string();  // nothing to record; the split reported why
    return Record(drawing, [&](const auto& transaction) { transaction->NewObjectSplit(split, left, right); });
}

// Connector1 as the server has it once its start is free: it starts at (-5, 0), still ends on Pump2.
constexpr char kFreedStart[] =
    R"(<ModifyDoc DocumentId="71" Status="2"><Modify><AnnotationElement ServerReference="C1" Category="Process">)"
    R"(<SubClass><Connector FlowDirection="Normal"><ConnectorStart Orthogonal="False" ConnectAngle="0">)"
    R"(<Point2d x="-5" y="0"/></ConnectorStart><ConnectorEnd Orthogonal="True" ConnectAngle="0"><ConnectorPointRef )"
    R"(ClientId="!DOC-71!Sheet1!Pump2!Nozzle1" x="10" y="10"/></ConnectorEnd><IntermediatePoints><ConnectorPoint )"
    R"(Status="2" x="10" y="0"/></IntermediatePoints></Connector></SubClass></AnnotationElement></Modify></ModifyDoc>)";

}  // namespace

// A pump whose connect points are defined by its symbol file, Inlet and Outlet.
std::string PumpSymbol(const std::string& name) {
    return "RUZ symbol 1\nname \"" + name +
           "\"\nrange -10 -10 10 10\nmember circle \"Casing\" 0 0 8\n"
           "member point \"Inlet\" -10 0\nset \"HXAnnotationItem\"\nattribute \"ProxyType\" 3 7\n"
           "set \"HXConnFeatureDef\"\nattribute \"Name\" 8 \"Inlet\"\nset \"_ConnectPoint\"\n"
           "attribute \"A1\" 5 3.14159265358979\nattribute \"AngleCount\" 3 1\n"
           "member point \"Outlet\" 0 10\nset \"HXAnnotationItem\"\nattribute \"ProxyType\" 3 7\n"
           "set \"HXConnFeatureDef\"\nattribute \"Name\" 8 \"Outlet\"\nset \"_ConnectPoint\"\n"
           "attribute \"A1\" 5 1.5707963267949\nattribute \"AngleCount\" 3 1\n";
}

// Pump 1006 drawn from the file, its inlet 1013 the end of pipe 1011, which starts free at (40, 12).
std::string PlantPump(const std::string& file) {
    return R"(<AnnotationElement ServerReference="1006" Category="Equipment"><Primitive><SymbolInstance )"
           R"(SymbolReference=")" +
           file +
           R"("><Transform IsReflected="False" RotationAngle="0" ScaleFactor="1" ShiftX="70" ShiftY="12"/>)"
           R"(</SymbolInstance></Primitive><SubClass><EquipmentAnnotation/></SubClass><Parts>)"
           R"(<AnnotationElement ServerReference="1013">)"
           R"(<AssemblyReference ServerReference="1006"><Attach PrimitiveIndex="3" PartName="Inlet" x="60" y="12" )"
           R"(ConnectAngle="3.14159265358979"/>)"
           R"(</AssemblyReference><Primitive><Point2d x="60" y="12"/></Primitive><SubClass><ConnectorFeature )"
           R"(Definition="Inlet" ConnectorReference="1011" Side="End"/></SubClass></AnnotationElement></Parts>)"
           R"(</AnnotationElement>)";
}

const char kPlantPipe[] =
    R"(<AnnotationElement ServerReference="1011" Category="Process"><SubClass><Connector FlowDirection="Normal">)"
    R"(<ConnectorStart Orthogonal="True" ConnectAngle="0"><Point2d x="40" y="12"/></ConnectorStart><ConnectorEnd )"
    R"(Orthogonal="True" ConnectAngle="3.14159265358979"><ConnectorPointRef ServerReference="1013" x="60" y="12"/>)"
    R"(</ConnectorEnd></Connector></SubClass></AnnotationElement>)";

namespace {

void DrawPlant(ServerDrawing& drawing) {
    WriteSymbol(drawing, "Pump.sym", PumpSymbol("Pump"));
    WriteSymbol(drawing, "Pump2.sym", PumpSymbol("Pump2"));
    drawing.Apply(
        ServerDrawing::Modify("<Construct>" + PlantPump("Pump.sym") + "</Construct><Construct>" + kPlantPipe + "</Construct>"));
}

// Arrows on Connector1's east run, AR1 at x = 3, AR2 at x = 5, each along or against the line.
void PlaceArrows(ServerDrawing& drawing, const std::vector<const char*>& orientations) {
    WriteSymbol(drawing, "FlowArrow.sym",
                "RUZ symbol 1\nname \"FlowArrow\"\nrange -1 -1 1 1\nmember rectangle \"Head\" -1 -1 2 2 0 1\n");
    for (size_t index = 0; index < orientations.size(); ++index)
        drawing.Apply(ServerDrawing::Modify(
            R"(<Construct><AnnotationElement ServerReference="AR)" + std::to_string(index + 1) +
            R"(" Category="Process"><AssemblyReference ServerReference="C1"><Attach PrimitiveIndex="1" x=")" +
            std::to_string(3 + 2 * index) +
            R"(" y="1"/></AssemblyReference><Primitive><SymbolInstance SymbolReference="FlowArrow.sym"><Transform )"
            R"(IsReflected="False" RotationAngle="0" ScaleFactor="1" ShiftX="0" ShiftY="-30"/></SymbolInstance>)"
            R"(</Primitive><SubClass><Arrow Orientation=")" +
            orientations[index] + R"("/></SubClass></AnnotationElement></Construct>)"));
}

// Arrows placed as given on Connector1, which flows `from`.
std::function<void(ServerDrawing&)> ArrowsOnAPipe(std::vector<const char*> orientations, int32_t from) {
    return [orientations, from](ServerDrawing& drawing) {
        PlaceArrows(drawing, orientations);
        QueryInterface<IHXConnector>(drawing.app->NewProxyFromObject(drawing.Item("Connector1")))
            ->SetFlowDirection(from);
    };
}

// The user picks Connector1's flow-direction command; the editor's macro changes the direction and
// records the arrows' changes and the pipe's in one transaction, event handling off as it works.
std::function<std::string(ServerDrawing&)> ChangeFlowTo(int32_t to) {
    return [to](ServerDrawing& drawing) {
        const auto pipe = drawing.Item("Connector1");
        const auto item = drawing.app->NewProxyFromObject(pipe);
        if (const auto menu = QueryInterface<IHXObjectUI>(item))
            menu->MenuItemSelected(HXConnectorProxy::kFlowDirectionCommand);
        return Record(drawing, [&](const std::shared_ptr<IHXDwgTransaction>& transaction) {
            EventHandlerSuspension macro(*drawing.app->EventManager());
            CConnector line;
            line.Initialise(drawing.app, pipe);
            int32_t direction = to;
            line.ChangeFlowDirection(direction, transaction);
            transaction->ModifyObjectNoRecurse(item);  // its arrows are in the transaction already
        });
    };
}

// A tag label the server hangs on Pump2: two value fields and a units field.
constexpr char kTagLabelSymbol[] =
    "RUZ symbol 1\nname \"TagLabel\"\nrange 0 0 20 6\nmember rectangle \"Border\" 0 0 20 6 0 1\n"
    "member textbox \"Tag\" 1 3 \"TAG\"\nset \"_SmartText\"\nattribute \"ItemFilter\" 8 \"Field\"\n"
    "attribute \"Id\" 8 \"TagNumber\"\nmember textbox \"Flow\" 1 0.5 \"0.0\"\nset \"_SmartText\"\n"
    "attribute \"ItemFilter\" 8 \"Field\"\nattribute \"Id\" 8 \"DesignFlow\"\nmember textbox \"FlowUnits\" 12 0.5 "
    "\"m3/h\"\n"
    "set \"_SmartText\"\nattribute \"ItemFilter\" 8 \"UnitsField\"\nattribute \"Id\" 8 \"DesignFlowUnits\"\n";

constexpr char kTagLabel[] =
    R"(<ModifyDoc DocumentId="71" Status="2"><Construct><AnnotationElement ServerReference="LB9" Category="Tags">)"
    R"(<AssemblyReference ServerReference="E2"/><Primitive><SmartLabel SymbolReference="TagLabel.sym"><Transform )"
    R"(IsReflected="False" RotationAngle="0" ScaleFactor="1" ShiftX="30" ShiftY="40"/></SmartLabel></Primitive>)"
    R"(<SubClass><Label ThisDocumentOnly="False"><Field Id="TagNumber" DataType="String" Value="P-101"/><Field )"
    R"(Id="DesignFlow" DataType="Real" Value="4.5"/><UnitsField Id="DesignFlowUnits" Value="l/s"/></Label>)"
    R"(</SubClass></AnnotationElement></Construct></ModifyDoc>)";

// The clipboard holds Pump9 drawn from the library's pump, tagged as equipment of the user's
// workspace, and, when asked, Pipe9, a connector of the workspace from the pump's nozzle.
void ClipPump(ServerDrawing& drawing, bool withPipe) {
    Acknowledge(drawing);
    const auto type = QueryInterface<IHXDocument>(drawing.app->NewProxyFromObject(drawing.document))->DiagramType();
    drawing.engine->AddTemplateFolder("Lib\\Pumps", type);
    const std::string workspace = drawing.app->Workspace()->Workspace();
    drawing.engine->SetClipboard([&drawing, workspace, withPipe](EngineSheet& clip) {
        const auto represent = [&](const std::shared_ptr<IRuzObject>& object, const std::string& reference) {
            HXPresentedObjectProxy represented;
            represented.Attach(object);
            represented.SetServerIdOnly(reference);
            represented.SetServerLocation(workspace);
            represented.SetDefaultSymbol("\\\\Lib\\\\Pumps\\\\Pump.sym");
        };
        const auto pump = clip.Add(ruzSymbol2d, "Pump9");
        std::static_pointer_cast<EngineSymbol>(pump)->Load(SymbolDefinition{}, R"(C:\Symbols\Lib\Pumps\Pump.sym)",
                                                           {0, 0});
        drawing.app->InitialiseObjectAsType(pump, ProxyTypes::EquipmentItem);
        represent(pump, "R-Pump9");
        if (!withPipe) return;
        const auto nozzle = std::static_pointer_cast<EngineGraphic>(pump->Add(ruzPoint2d, "Nozzle1"));
        drawing.app->InitialiseObjectAsType(nozzle, ProxyTypes::ConnectorFeature);
        const auto pipe = std::static_pointer_cast<EngineConnector>(clip.Add(ruzConnector2d, "Pipe9"));
        pipe->SetVertices(2, {0, 0, 20, 0}, {1, 3});
        pipe->ConnectEnd(0, nozzle, pump);
        drawing.app->InitialiseObjectAsType(pipe, ProxyTypes::Connector);
        represent(pipe, "R-Pipe9");
    });
}

std::string PasteTheClipboard(ServerDrawing& drawing) {
    const auto paste = drawing.app->InitialisePaste();
    int32_t type = PasteTypes::Copy;
    if (!paste) return std::string("no paste context");
    const bool pasted = paste->DoPaste(type);
    const std::string reason = paste->FailureReason();
    drawing.server.Pump();
    drawing.engine->RaiseIdle();
    return pasted && reason == "It should have worked ..." ? std::string() : reason;
}

// A road of many engine calls, whose every call would take the loops too long.
Scenario Sampled(Scenario scenario) {
    scenario.Sampled = true;
    return scenario;
}

// The server sends the message the scenario builds and the editor goes idle, which applies it. The
// building and the server double's queuing are the test's, not the library's; the delivery to the
// session is the library's.
std::string Applying(ServerDrawing& drawing, const std::function<std::string()>& message) {
    {
        AllocationFaults::Spared building;
        drawing.server.Server().PushUpdate("update", message());
    }
    drawing.server.Pump();
    drawing.engine->RaiseIdle();
    return std::string();
}

std::string Applying(ServerDrawing& drawing, const char* message) {
    return Applying(drawing, [message] { return std::string(message); });
}

// The message is applied, and the editor goes idle once more: the reply to what applying it sent
// comes back.
std::string ApplyingAndIdle(ServerDrawing& drawing, const std::function<std::string()>& message) {
    Applying(drawing, message);
    drawing.server.Pump();
    drawing.engine->RaiseIdle();
    return std::string();
}

std::string ApplyingAndIdle(ServerDrawing& drawing, const char* message) {
    return ApplyingAndIdle(drawing, [message] { return std::string(message); });
}

// Drawing D5 as a server may list it: the arrow before its pipe, the pipe and a note before the pump
// whose inlet the one ends on and the other hangs on. Each is read again once what it refers to is
// drawn.
std::string OwnersListedLast() {
    return R"(<Document ServerReference="D5" Status="1" Name="Unit 5" Privileges="1">)"
           R"(<AnnotationElement ServerReference="1020" Category="Process"><AssemblyReference ServerReference="1011">)"
           R"(<Attach PrimitiveIndex="1" x="50" y="12"/></AssemblyReference><Primitive><SymbolInstance )"
           R"(SymbolReference="FlowArrow.sym"><Transform IsReflected="False" RotationAngle="0" ScaleFactor="1" )"
           R"(ShiftX="50" ShiftY="12"/></SymbolInstance></Primitive><SubClass><Arrow Orientation="Positive"/>)"
           R"(</SubClass></AnnotationElement>)" +
           std::string(kPlantPipe) +
           R"(<AnnotationElement ServerReference="1009" Category="Notes"><AssemblyReference ServerReference="1006">)"
           R"(<Attach PrimitiveIndex="3" PartName="Inlet" x="60" y="12"/></AssemblyReference><Primitive>)"
           R"(<SymbolInstance SymbolReference="Note.sym"><Transform IsReflected="False" RotationAngle="0" )"
           R"(ScaleFactor="1" ShiftX="45" ShiftY="22"/></SymbolInstance></Primitive><SubClass><Symbol/></SubClass>)"
           R"(</AnnotationElement>)" +
           PlantPump("Pump.sym") + "</Document>";
}

// Pump 1006 built by the server with its inlet 1013, pipe 1011 ending on it and an arrow 1020 on
// the pipe, in one message.
std::string BuildThePlant() {
    return ServerDrawing::Modify(
        "<Construct>" + PlantPump("Pump.sym") + "</Construct><Construct>" + kPlantPipe +
        R"(</Construct><Construct><AnnotationElement ServerReference="1020" Category="Process">)"
        R"(<AssemblyReference ServerReference="1011"><Attach PrimitiveIndex="1" x="50" y="12"/></AssemblyReference>)"
        R"(<Primitive><SymbolInstance SymbolReference="FlowArrow.sym"><Transform IsReflected="False" )"
        R"(RotationAngle="0" ScaleFactor="1" ShiftX="50" ShiftY="12"/></SymbolInstance></Primitive>)"
        R"(<SubClass><Arrow Orientation="Positive"/></SubClass></AnnotationElement></Construct>)");
}

// Connector2 restyled, with two gaps, its ends on the pumps' nozzles again.
constexpr char kRestyledPipe[] =
    R"(<ModifyDoc DocumentId="71" Status="2"><Modify><AnnotationElement ServerReference="C2" Category="Utilities">)"
    R"(<SubClass><Connector FlowDirection="Reverse"><Style BaseStyle="Utility" StyleName="Steam"><Colour )"
    R"(Value="16711680"/><Width Value="2"/><LineStyle Name="Dashed"/></Style><GappingStyle><Gap Start="0.5" )"
    R"(Finish="0.7"/><Gap Start="1.2" Finish="1.4"/></GappingStyle><ConnectorStart Orthogonal="True" )"
    R"(ConnectAngle="0"><ConnectorPointRef ClientId="!DOC-71!Sheet1!Pump1!Nozzle1"/></ConnectorStart>)"
    R"(<ConnectorEnd><ConnectorPointRef ClientId="!DOC-71!Sheet1!Pump2!Nozzle1"/></ConnectorEnd>)"
    R"(<IntermediatePoints><ConnectorPoint Status="2" x="10" y="0"/><ConnectorPoint x="10" y="5"/>)"
    R"(</IntermediatePoints></Connector></SubClass></AnnotationElement></Modify></ModifyDoc>)";

// Label3 moved by the server, hung on Pump2 with two leaders, its field given a new value.
constexpr char kLabelWithLeaders[] =
    R"(<ModifyDoc DocumentId="71" Status="2"><Modify><AnnotationElement ServerReference="L3" Category="Tags">)"
    R"(<AssemblyReference ServerReference="E2"><Attach x="0" y="0"/><Leader><Point2d x="0" y="0"/><Point2d )"
    R"(x="-5" y="-5"/></Leader><Leader><Point2d x="1" y="1"/></Leader></AssemblyReference><Primitive><SmartLabel )"
    R"(SymbolReference="Labels\Flow.sym"><Transform IsReflected="False" RotationAngle="0" ScaleFactor="1" )"
    R"(ShiftX="5" ShiftY="5"/></SmartLabel></Primitive><SubClass><Label><Field Id="Flow" DataType="Real" )"
    R"(Value="12.5"/><UnitsField Id="FlowUnits" Value="m3/h"/></Label></SubClass></AnnotationElement></Modify>)"
    R"(</ModifyDoc>)";

// Arrow1 moved by the server along Connector2 and turned.
constexpr char kMovedArrow[] =
    R"(<ModifyDoc DocumentId="71" Status="2"><Modify><AnnotationElement ServerReference="F1"><AssemblyReference )"
    R"(ServerReference="C2"><Attach PrimitiveIndex="1" x="3" y="0"/></AssemblyReference><Primitive><SymbolInstance )"
    R"(SymbolReference="FlowArrow.sym"><Transform IsReflected="False" RotationAngle="0" ScaleFactor="1" ShiftX="3" )"
    R"(ShiftY="0"/></SymbolInstance></Primitive><SubClass><Arrow Orientation="Negative"/></SubClass>)"
    R"(</AnnotationElement></Modify></ModifyDoc>)";

// The user's edit of an item the server drew: the edit is the editor's, before the library counts,
// and ends in the run, which sends it.
Scenario UserEdit(const char* name, const char* item, const char* reference,
                  std::function<void(ServerDrawing&, const std::shared_ptr<EngineObject>&)> edit) {
    return {name,
            [item, edit](ServerDrawing& drawing) {
                Acknowledge(drawing);
                edit(drawing, drawing.Item(item));
            },
            SendTheEdit, reference, 0};
}

void MoveAway(ServerDrawing& drawing, const std::shared_ptr<EngineObject>& object) { MoveBy(drawing, object, 5, 5); }

// The inner vertex of a pipe moves two units east, as the user drags it.
void DragInnerVertex(ServerDrawing&, const std::shared_ptr<EngineObject>& pipe) {
    std::vector<double> coordinates;
    std::vector<int32_t> statuses;
    const auto connector = RuzAs<IRuzConnector>(pipe);
    connector->GetVertices(coordinates, statuses);
    coordinates[2] += 2;
    connector->SetVertices(static_cast<int32_t>(statuses.size()), coordinates, statuses);
}

}  // namespace

const std::vector<Scenario>& FaultScenarios() {
    static const std::vector<Scenario> scenarios = {
        {"open a drawing",
         [](ServerDrawing& drawing) {
             drawing.server.Answer(
                 "DwgAppDiagram::Open",
                 ServerAnswer{.ResponseText = R"(<Document ServerReference="D5" Status="1" Name="Unit 5" )"
                                              R"(Privileges="1"><AnnotationElement ServerReference="A51">)"
                                              R"(<SubClass><Symbol/></SubClass><Primitive><Line2d x1="0" )"
                                              R"(y1="0" x2="1" y2="1"/></Primitive></AnnotationElement>)"
                                              R"(</Document>)"});
         },
         [](ServerDrawing& drawing) {
             drawing.app->OpenDrawing(Variant(std::string("D5 1")));
             return std::string();
         },
         nullptr,
         0,
         true,
         {"A51"}},
        Sampled({"open a drawing whose items come before what they refer to",
                 [](ServerDrawing& drawing) {
                     WriteSymbol(drawing, "Pump.sym", PumpSymbol("Pump"));
                     WriteNoteSymbol(drawing);
                     drawing.server.Answer("DwgAppDiagram::Open", ServerAnswer{.ResponseText = OwnersListedLast()});
                 },
                 [](ServerDrawing& drawing) {
                     drawing.app->OpenDrawing(Variant(std::string("D5 1")));
                     return std::string();
                 },
                 nullptr, 0, true, {"1020", "1011", "1009", "1006", "1013"}}),
        {"edit, commit and apply the reply",
         [](ServerDrawing& drawing) {
             drawing.server.Answer("DwgAppDiagram::Modify", ServerAnswer{.ResponseText = ReplyToTheEdit(drawing)});
         },
         EditCommitAndApplyTheReply, "!DOC-71!Sheet1!New1", 0},
        // The user's move itself is the editor's, before the library counts: the edit ends in the run.
        {"move",
         [](ServerDrawing& drawing) {
             Acknowledge(drawing);
             MoveBy(drawing, drawing.Item("Line1"), 5, 5);
         },
         SendTheEdit, "A1", 0},
        {"delete", Acknowledge,
         [](ServerDrawing& drawing) {
             {
                 AllocationFaults::Spared editor;
                 drawing.Item("Line2")->DeleteByUser();
             }
             EndEdit(drawing);
             return Applying(drawing, [] {
                 return ServerDrawing::Modify(R"(<Delete><AnnotationElement ServerReference="C1"/></Delete>)");
             });
         },
         "A2", 0},
        {"paste", [](ServerDrawing& drawing) { ClipPump(drawing, false); }, PasteTheClipboard, "!DOC-71!Sheet1!Pump9",
         0},
        {"apply a note hung on equipment", WriteNoteSymbol,
         [](ServerDrawing& drawing) { return Applying(drawing, kHungNote); }, nullptr, 0},
        {"move a hung note",
         [](ServerDrawing& drawing) {
             WriteNoteSymbol(drawing);
             drawing.Apply(kHungNote);
             Acknowledge(drawing);
             MoveBy(drawing, DrawnItem(drawing, "A60"), 0, 5);
         },
         SendTheEdit, "A60", 0},
        Sampled({"draw a pipe between connect points",
                 [](ServerDrawing& drawing) {
                     drawing.server.Answer("DwgAppDiagram::Modify",
                                           ServerAnswer{.ResponseText = ReplyToThePipe(drawing)});
                     DrawPipe(drawing);
                 },
                 [](ServerDrawing& drawing) {
                     return Record(drawing, [&](const auto& transaction) {
                         transaction->NewObject(drawing.app->NewProxyFromObject(drawing.Item("Pipe9")));
                     });
                 },
                 "!DOC-71!Sheet1!Pipe9", 0}),
        Sampled({"split a pipe", DrawPlant, SplitPipe, "1011", 0}),
        Sampled({"free a pipe end", [](ServerDrawing&) {},
                 [](ServerDrawing& drawing) { return ApplyingAndIdle(drawing, kFreedStart); }, nullptr, 0}),
        Sampled({"swap a pump symbol under its pipe", DrawPlant,
                 [](ServerDrawing& drawing) {
                     return ApplyingAndIdle(drawing, [] {
                         return ServerDrawing::Modify("<Modify>" + PlantPump("Pump2.sym") + "</Modify>");
                     });
                 },
                 nullptr, 0}),
        Sampled({"turn the arrows of a pipe", ArrowsOnAPipe({"Negative", "Positive"}, FlowDirections::Reverse),
                 ChangeFlowTo(FlowDirections::Normal), "C1", 0}),
        Sampled({"double the arrows of a pipe", ArrowsOnAPipe({"Negative"}, FlowDirections::Reverse),
                 ChangeFlowTo(FlowDirections::Bidirectional), "C1", 0}),
        Sampled({"delete an arrow of a pipe", ArrowsOnAPipe({"Positive", "Negative"}, FlowDirections::Bidirectional),
                 ChangeFlowTo(FlowDirections::Reverse), "C1", 0}),
        Sampled({"read a label with fields",
                 [](ServerDrawing& drawing) { WriteSymbol(drawing, "TagLabel.sym", kTagLabelSymbol); },
                 [](ServerDrawing& drawing) { return ApplyingAndIdle(drawing, kTagLabel); }, nullptr, 0}),
        Sampled({"paste a pump with its pipe", [](ServerDrawing& drawing) { ClipPump(drawing, true); },
                 PasteTheClipboard, "!DOC-71!Sheet1!Pump9", 0}),
        Sampled({"build equipment with its pipe and arrow",
                 [](ServerDrawing& drawing) { WriteSymbol(drawing, "Pump.sym", PumpSymbol("Pump")); },
                 [](ServerDrawing& drawing) { return ApplyingAndIdle(drawing, BuildThePlant); }, nullptr, 0}),
        Sampled({"restyle and gap a pipe", [](ServerDrawing&) {},
                 [](ServerDrawing& drawing) { return ApplyingAndIdle(drawing, kRestyledPipe); }, nullptr, 0}),
        Sampled({"modify a label with leaders", [](ServerDrawing&) {},
                 [](ServerDrawing& drawing) { return ApplyingAndIdle(drawing, kLabelWithLeaders); }, nullptr, 0}),
        Sampled({"move an arrow", [](ServerDrawing&) {},
                 [](ServerDrawing& drawing) { return ApplyingAndIdle(drawing, kMovedArrow); }, nullptr, 0}),
        Sampled({"delete equipment under its pipes", [](ServerDrawing&) {},
                 [](ServerDrawing& drawing) {
                     return ApplyingAndIdle(drawing, [] {
                         return ServerDrawing::Modify(R"(<Delete><AnnotationElement ServerReference="E1"/></Delete>)");
                     });
                 },
                 nullptr, 0}),
        Sampled(UserEdit("move a label", "Label1", "L1", MoveAway)),
        Sampled(UserEdit("move equipment", "Pump1", "E1", MoveAway)),
        Sampled(UserEdit("drag a pipe vertex", "Connector1", "C1", DragInnerVertex)),
    };
    return scenarios;
}
