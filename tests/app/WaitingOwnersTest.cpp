// Items the server lists before the item they hang on: within one message, and over the batches of
// one load, they are hung once it is drawn; one whose item never comes stays loose, named.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "UserServiceInclude/library/IHXConnector.h"
#include "annotations/AttachData.h"
#include "annotations/MHXAttachData.h"
#include "core/EventHandlerSuspension.h"
#include "core/ProxyUtilities.h"
#include "core/SymbolUtilities.h"
#include "tests/app/FaultScenarios.h"
#include "tests/support/ServerDrawing.h"
#include "xml/XmlDom.h"
#include "xml/XmlProxyState.h"

namespace {

// A valve the server draws as equipment at (40, 40), hung on the item of `owner` when one is named.
std::string Valve(const std::string& reference, const std::string& owner = "") {
    const std::string hung =
        owner.empty() ? "" : R"(<AssemblyReference ServerReference=")" + owner + R"("><Attach x="40" y="40"/></AssemblyReference>)";
    return R"(<AnnotationElement ServerReference=")" + reference + R"(" Category="Equipment" Type="Valve">)" + hung +
           R"(<Primitive><SymbolInstance SymbolReference="Valve.sym">)"
           R"(<Transform IsReflected="False" RotationAngle="0" ScaleFactor="1" ShiftX="40" ShiftY="40"/>)"
           R"(</SymbolInstance></Primitive><SubClass><EquipmentAnnotation/></SubClass></AnnotationElement>)";
}

// A flow label hung on the item of `owner`.
std::string LabelOn(const std::string& reference, const std::string& owner) {
    return R"(<AnnotationElement ServerReference=")" + reference + R"(" Category="Tags"><AssemblyReference ServerReference=")" +
           owner + R"("/><Primitive><SmartLabel SymbolReference="Labels\Flow.sym"><Transform IsReflected="False" )"
           R"(RotationAngle="0" ScaleFactor="1" ShiftX="5" ShiftY="5"/></SmartLabel></Primitive><SubClass><Label>)"
           R"(<Field Id="Flow" DataType="Real" Value="2"/></Label></SubClass></AnnotationElement>)";
}

// A symbol (an annotation item) hung on the item of `owner`, at its origin.
std::string SymbolOn(const std::string& reference, const std::string& owner) {
    return R"(<AnnotationElement ServerReference=")" + reference + R"(" Category="Process"><AssemblyReference ServerReference=")" +
           owner + R"("><Attach x="40" y="40"/></AssemblyReference><Primitive><SymbolInstance SymbolReference="FlowArrow.sym">)"
           R"(<Transform IsReflected="False" RotationAngle="0" ScaleFactor="1" ShiftX="30" ShiftY="30"/></SymbolInstance>)"
           R"(</Primitive><SubClass><Symbol/></SubClass></AnnotationElement>)";
}

std::string Constructs(const std::string& elements) { return "<Construct>" + elements + "</Construct>"; }

std::string Batch(const std::string& elements, bool last, const std::string& drawing = "71") {
    return R"(<Document ServerReference=")" + drawing + R"(" Status="2" Incremental="1" Last=")" +
           std::string(last ? "1" : "0") + R"(" Privileges="1">)" + elements + "</Document>";
}

// Pipe 1011 from (40, 12) to the connect point of `point`, which the message places at (60, 12).
std::string PipeTo(const std::string& point) {
    std::string pipe = kPlantPipe;
    const std::string inlet = R"(ServerReference="1013")";
    return pipe.replace(pipe.find(inlet), inlet.size(), R"(ServerReference=")" + point + R"(")");
}

class WaitingOwnersTest : public ::testing::Test {
protected:
    std::shared_ptr<IRuzObject> Drawn(const std::string& reference) {
        const auto entry = drawing.map->Item(reference);
        return entry ? ProxyUtilities::FindRUZObject(drawing.engine, entry->ClientId()) : nullptr;
    }
    // The server reference of what the item hangs on, as it would be written back; "" when loose.
    std::string HungOn(const std::string& reference) {
        const auto object = Drawn(reference);
        if (!object) return "(not drawn)";
        AttachData record;
        MHXAttachData::NewAttachData(record);
        return MHXAttachData::GetAssemblyRef(object, record) ? record.ServerReference : "";
    }
    // What the pipe's end is on, by server reference; "" when free.
    std::string EndOn(const std::string& pipe, int32_t end) {
        std::shared_ptr<IRuzObject> point, carrier;
        int32_t ignored = 0;
        RuzAs<IRuzConnector>(Drawn(pipe))->GetEnd(end, point, ignored, carrier);
        if (!point) return "";
        const auto item = QueryInterface<IHXAnnotationItem>(drawing.app->NewProxyFromObject(point));
        return item ? item->ServerId() : "(no item)";
    }
    std::vector<std::string> Warnings() {
        std::vector<std::string> texts;
        for (const auto& warning : drawing.platform.Trace().Warnings()) texts.push_back(warning.Text);
        return texts;
    }

    ServerDrawing drawing;
};

TEST_F(WaitingOwnersTest, ItemsListedBeforeTheirOwnerInOneMessageHangOnItOnceItIsDrawn) {
    drawing.Apply(ServerDrawing::Modify(Constructs(SymbolOn("A90", "E9")) + Constructs(LabelOn("L90", "E9")) +
                                        Constructs(Valve("E90", "E9")) + Constructs(Valve("E9"))));

    EXPECT_EQ(HungOn("A90"), "E9");
    EXPECT_EQ(HungOn("L90"), "E9");
    EXPECT_EQ(HungOn("E90"), "E9");
    EXPECT_TRUE(drawing.platform.Trace().Errors().empty());
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(WaitingOwnersTest, AnItemWaitsOverTheBatchesOfALoadAndOnlyTheLastLeavesItLooseNamingBoth) {
    drawing.Apply(Batch(SymbolOn("A91", "E9") + LabelOn("L91", "E404"), false));
    EXPECT_EQ(HungOn("A91"), "");
    EXPECT_TRUE(Warnings().empty());

    drawing.Apply(Batch(Valve("E9"), false));
    EXPECT_EQ(HungOn("A91"), "E9");
    EXPECT_TRUE(Warnings().empty());

    drawing.Apply(Batch("", true));
    EXPECT_EQ(HungOn("L91"), "");
    EXPECT_EQ(Warnings(), std::vector<std::string>{
                              "HXLabelProxy::ReadState: the item L91 hangs on E404, which is not drawn: it stays loose"});
    EXPECT_TRUE(drawing.platform.Trace().Errors().empty());
}

// A later change of the waiting item is what the server wants: the earlier element is not read
// over it once the owner comes, and an item deleted meanwhile is not looked for.
TEST_F(WaitingOwnersTest, AWaitingItemChangedOrDeletedBeforeItsOwnerComesIsNotReadAgain) {
    drawing.Apply(ServerDrawing::Modify(Constructs(SymbolOn("A92", "E9")) + Constructs(SymbolOn("A93", "E9")) +
                                        "<Modify>" + SymbolOn("A92", "E1") + "</Modify>" +
                                        R"(<Delete><AnnotationElement ServerReference="A93"/></Delete>)" +
                                        Constructs(Valve("E9"))));

    EXPECT_EQ(HungOn("A92"), "E1");
    EXPECT_EQ(Drawn("A93"), nullptr);
    EXPECT_TRUE(drawing.platform.Trace().Errors().empty());
    EXPECT_TRUE(Warnings().empty());
}

// A pipe listed before the pump it ends on is drawn with that end free, where the message puts it,
// and read again once the pump's connect point is drawn; an arrow listed before the pipe lies on it.
TEST_F(WaitingOwnersTest, APipeListedBeforeThePointItEndsOnIsConnectedOnceThePointIsDrawn) {
    WriteSymbol(drawing, "Pump.sym", PumpSymbol("Pump"));
    drawing.Apply(ServerDrawing::Modify(Constructs(SymbolOn("A94", "1011")) + Constructs(kPlantPipe) +
                                        Constructs(PlantPump("Pump.sym"))));

    EXPECT_EQ(EndOn("1011", 1), "1013");
    EXPECT_EQ(EndOn("1011", 0), "");
    EXPECT_EQ(HungOn("A94"), "1011");
    EXPECT_TRUE(drawing.platform.Trace().Errors().empty());
    EXPECT_TRUE(Warnings().empty());
}

// The user deletes a pipe while the open has still to bring the pump it ends on: the connect point,
// which would have gone with the pipe had it been drawn, goes when it comes; the server is told and
// nothing of the pipe is left waiting.
TEST_F(WaitingOwnersTest, APipeDeletedBeforeItsConnectPointComesTakesItWhenItComes) {
    WriteSymbol(drawing, "Pump.sym", PumpSymbol("Pump"));
    drawing.server.Server().Answer(TestServer::Component, "DwgAppDiagram::Modify", [](const ReceivedRequest& request) {
        return ServerAnswer{.ResponseText = request.RequestText};
    });
    drawing.Apply(Batch(kPlantPipe, false));
    ASSERT_NE(Drawn("1011"), nullptr);
    Drawn("1011")->Delete();
    EndEdit(drawing);
    const size_t requests = drawing.server.Server().Requests().size();

    drawing.Apply(Batch(PlantPump("Pump.sym"), true));

    EXPECT_NE(Drawn("1006"), nullptr);
    EXPECT_EQ(Drawn("1013"), nullptr);
    ASSERT_EQ(drawing.server.Server().Requests().size(), requests + 1);
    EXPECT_NE(drawing.server.Server().Requests().back().RequestText.find(R"(<Delete><AnnotationElement ServerReference="1013")"),
              std::string::npos)
        << drawing.server.Server().Requests().back().RequestText;
    EXPECT_TRUE(drawing.platform.Trace().Errors().empty());
    EXPECT_EQ(Warnings(), std::vector<std::string>{});
}

// The point never comes: the pipe stays drawn, its end free where the message put it, and the user
// is told which pipe and which point; nothing goes to the server for it.
TEST_F(WaitingOwnersTest, APipeEndOnAPointThatNeverComesStaysFreeNamingBothAndNothingIsSent) {
    const size_t requests = drawing.server.Server().Requests().size();
    drawing.Apply(ServerDrawing::Modify(Constructs(PipeTo("999999"))));

    ASSERT_NE(Drawn("1011"), nullptr);
    EXPECT_EQ(EndOn("1011", 1), "");
    std::vector<double> vertices;
    std::vector<int32_t> statuses;
    RuzAs<IRuzConnector>(Drawn("1011"))->GetVertices(vertices, statuses);
    EXPECT_EQ(vertices, (std::vector<double>{40, 12, 60, 12}));
    EXPECT_EQ(Warnings(), std::vector<std::string>{"HXConnectorProxy::ReadState: connector 1011 ends on connect point "
                                                   "999999, which is not drawn: that end stays free"});
    EXPECT_TRUE(drawing.platform.Trace().Errors().empty());
    EXPECT_EQ(drawing.server.Server().Requests().size(), requests);
}

// The halves of a split are new objects: the one that keeps the free end still names the point
// the server put it on, where that end is now; the other names none.
TEST_F(WaitingOwnersTest, TheHalvesOfASplitPipeKeepTheEndThatCouldNotBeConnected) {
    drawing.Apply(ServerDrawing::Modify(Constructs(PipeTo("999999"))));
    const auto pipe = QueryInterface<IHXConnector>(drawing.app->NewProxyFromObject(Drawn("1011")));
    ASSERT_TRUE(pipe);
    std::shared_ptr<IHXConnector> left, right;
    {
        EventHandlerSuspension splitting(*drawing.app->EventManager());
        ASSERT_TRUE(pipe->DoSplit(50, 12, left, right));
    }
    const auto endOf = [](const std::shared_ptr<IHXConnector>& half, const char* end) {
        const XmlDocumentPtr document = NewXmlDocument();
        Variant target(std::make_shared<XmlNodeObject>(document, document->root()));
        QueryInterface<IHXObject>(half)->WriteState(target, false);
        return XmlText(document->document_element().child("SubClass").child("Connector").child(end).first_child());
    };
    EXPECT_EQ(endOf(right, "ConnectorEnd"), R"(<ConnectorPointRef ServerReference="999999" x="60" y="12"/>)");
    EXPECT_EQ(endOf(left, "ConnectorStart"), R"(<Point2d x="40" y="12"/>)");
    EXPECT_TRUE(drawing.platform.Trace().Errors().empty());
}

// The note is hung on the valve once the valve's last element of the message is done, as that
// element leaves it: there the valve hangs on the note, so the note's hang would close a ring and is
// the one refused.
TEST_F(WaitingOwnersTest, AWaitingItemIsHungOnItsOwnerAsTheMessageLeavesIt) {
    drawing.Apply(ServerDrawing::Modify(Constructs(SymbolOn("A95", "E95")) + Constructs(Valve("E95")) + "<Modify>" +
                                        Valve("E95", "A95") + "</Modify>"));

    EXPECT_EQ(HungOn("A95"), "");
    EXPECT_EQ(HungOn("E95"), "A95");
    const auto errors = drawing.platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Message, "The item A95 cannot hang on itself or on one of its own parts");
}

// The messages between the batches of a load belong to its waiting: an owner one of them draws
// hangs the item, and a change one of them makes replaces the element read again later.
TEST_F(WaitingOwnersTest, TheMessagesBetweenTheBatchesOfALoadShareItsWaiting) {
    drawing.Apply(Batch(SymbolOn("A96", "E96") + SymbolOn("A97", "E97"), false));
    drawing.Apply(ServerDrawing::Modify(Constructs(Valve("E96"))));
    EXPECT_EQ(HungOn("A96"), "E96");
    drawing.Apply(ServerDrawing::Modify("<Modify>" + SymbolOn("A97", "E1") + "</Modify>"));
    EXPECT_EQ(HungOn("A97"), "E1");

    drawing.Apply(Batch(Valve("E97"), true));

    EXPECT_EQ(HungOn("A97"), "E1");
    EXPECT_TRUE(drawing.platform.Trace().Errors().empty());
    EXPECT_TRUE(Warnings().empty());
}

// A comparison arriving while the drawing loads in batches opens a copy of its own: the load goes on,
// the item of its first batch hangs on the owner its last brings, and the screen updates again.
TEST_F(WaitingOwnersTest, AComparisonDuringALoadInBatchesLeavesThatLoadWhole) {
    drawing.Apply(Batch(SymbolOn("A96", "E96"), false));
    drawing.Apply(R"(<Document ServerReference="71" Status="2" ContentsDoc="72" Privileges="1">)" + Valve("E95") +
                  "</Document>");
    drawing.platform.Trace().Clear();  // the copy's own reading is not this test's
    drawing.Apply(Batch(Valve("E96"), true));

    EXPECT_EQ(HungOn("A96"), "E96");
    EXPECT_TRUE(drawing.engine->ScreenUpdating());
    EXPECT_TRUE(Warnings().empty()) << ::testing::PrintToString(Warnings());
}

// The first batch of a drawing not open yet begins the load's waiting; a drawing closed before its
// last batch ends it, naming what still waited.
TEST_F(WaitingOwnersTest, ALoadWaitsFromItsFirstBatchAndAClosedOneWarnsOfWhatStillWaits) {
    drawing.Apply(Batch(SymbolOn("A98", "E98") + SymbolOn("A99", "E404"), false, "81"));
    const auto opened = drawing.app->GetDocumentAnnotationMap("81", "2");
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(Warnings().empty());
    drawing.Apply(Batch(Valve("E98"), false, "81"));
    EXPECT_TRUE(Warnings().empty());

    RuzAs<IRuzDocument>(ProxyUtilities::FindRUZObject(drawing.engine, opened->ClientId()))->Close(false);

    EXPECT_EQ(Warnings(), std::vector<std::string>{
                              "HXAnnotationItem::ReadState: the item A99 hangs on E404, which is not drawn: it stays loose"});
}

// A reference constructed twice is one item, waiting for what the later element names; and an item
// whose record names no owner at all.
TEST_F(WaitingOwnersTest, EachWaitingItemIsWarnedOfAndARecordWithoutAReferenceIsRefused) {
    drawing.Apply(ServerDrawing::Modify(Constructs(SymbolOn("A100", "E404")) + Constructs(SymbolOn("A100", "E405"))));
    EXPECT_EQ(Warnings(), (std::vector<std::string>{
                              "XML_IO::OnConstruct(ServerId = A100 is drawn already: the element changes it)",
                              "HXAnnotationItem::ReadState: the item A100 hangs on E405, which is not drawn: it stays loose"}));

    drawing.platform.Trace().Clear();
    std::string label = LabelOn("L100", "");
    label.replace(label.find(R"(<AssemblyReference ServerReference=""/>)"), 39, "<AssemblyReference/>");
    drawing.Apply(ServerDrawing::Modify(Constructs(label)));
    EXPECT_EQ(Warnings(), std::vector<std::string>{"XML_IO::OnConstruct(not applied: ServerId = L100, ClientId = )"});
    EXPECT_EQ(Drawn("L100"), nullptr);
    const auto errors = drawing.platform.Trace().Errors();
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0].Message, "Assembly reference has no parent");
}

// A pipe that cannot be read is not left half drawn: no object, no entry in the drawing's map; the
// arrow on it waits for it as for a pipe not drawn yet, and is then named.
TEST_F(WaitingOwnersTest, AConstructNotAppliedLeavesNothingAndWhatHangsOnItIsNamed) {
    std::string pipe = kPlantPipe;
    pipe.replace(pipe.find(R"(x="40")"), 6, R"(x="nan")");
    const auto drawn = drawing.sheet->HeldObjects().Count();
    drawing.Apply(ServerDrawing::Modify(Constructs(pipe) + Constructs(SymbolOn("A101", "1011"))));

    EXPECT_EQ(drawing.map->Item("1011"), nullptr);
    EXPECT_EQ(drawing.sheet->HeldObjects().Count(), drawn + 1);  // the arrow's label alone
    EXPECT_EQ(HungOn("A101"), "");
    EXPECT_EQ(Warnings(), (std::vector<std::string>{
                              "XML_IO::OnConstruct(not applied: ServerId = 1011, ClientId = )",
                              "HXAnnotationItem::ReadState: the item A101 hangs on 1011, which is not drawn: it stays loose"}));
}

// An item whose reference cannot be put on the drawing's map (the engine refuses its path) could
// never be reached by the server again: its construct is not applied and leaves nothing drawn, not
// even the label a hung item was glued into.
TEST_F(WaitingOwnersTest, AConstructWhoseItemCannotTakeItsReferenceLeavesNothing) {
    const struct {
        const char* Name;
        std::string (*Element)(const std::string& reference);
    } cases[] = {
        {"a line",
         [](const std::string& reference) {
             return R"(<AnnotationElement ServerReference=")" + reference +
                    R"(" Category="Process"><Primitive><Line2d x1="0" y1="0" x2="1" )"
                    R"(y2="1"/></Primitive><SubClass/></AnnotationElement>)";
         }},
        {"a symbol hung on a pump", [](const std::string& reference) { return SymbolOn(reference, "E1"); }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Name);
        ServerDrawing fresh;
        const auto message = [&](const std::string& reference) {
            return ServerDrawing::Modify(Constructs(each.Element(reference)));
        };
        // The same message, logged: the first name the engine is asked for is the new item's path.
        fresh.engine->Calls().StartMemberLog();
        fresh.Apply(message("A104"));
        const auto& members = fresh.engine->Calls().MemberLog();
        const auto first = std::find(members.begin(), members.end(), "name");
        ASSERT_NE(first, members.end());
        const auto drawn = fresh.sheet->HeldObjects().Count();

        fresh.engine->Calls().FailCall(first - members.begin() + 1);
        fresh.Apply(message("A105"));

        EXPECT_EQ(fresh.engine->Calls().FailuresInjected(), 1);
        EXPECT_EQ(fresh.map->Item("A105"), nullptr);
        EXPECT_EQ(fresh.sheet->HeldObjects().Count(), drawn);
        std::vector<std::string> warnings;
        for (const auto& warning : fresh.platform.Trace().Warnings()) warnings.push_back(warning.Text);
        EXPECT_NE(std::find(warnings.begin(), warnings.end(), "XML_IO::OnConstruct(not applied: ServerId = A105, ClientId = )"),
                  warnings.end());
    }
}

// The server deletes pump 1006, which carries inlet 1013, the end of pipe 1011: the inlet goes with
// the pump, as the user's delete takes it, and the pipe's end is freed where it lies, named with the
// point, unless the same message draws the point again, which the end then takes. The freed end
// keeps the point it lost, as an end read loose does: the user's next edit of the pipe names it, as
// the server's copy still does, and a point drawn again under it takes the end back.
TEST_F(WaitingOwnersTest, AServerDeleteTakesTheConnectPointsOfItsItemAndNamesEachPipeEndItFrees) {
    const std::string freed = "HXConnectorProxy::ReadState: connector 1011 ends on connect point 1013, which is not "
                              "drawn: that end stays free";
    const struct {
        const char* Name;
        std::string Operations;
        const char* EndOn;  // what the pipe's end is on afterwards
        std::vector<std::string> Warnings;
    } cases[] = {
        {"pump deleted", R"(<Delete><AnnotationElement ServerReference="1006"/></Delete>)", "", {freed}},
        {"its connect point deleted", R"(<Delete><AnnotationElement ServerReference="1013"/></Delete>)", "", {freed}},
        {"pump deleted and drawn again",
         R"(<Delete><AnnotationElement ServerReference="1006"/></Delete>)" + Constructs(PlantPump("Pump.sym")), "1013", {}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Name);
        ServerDrawing fresh;
        WriteSymbol(fresh, "Pump.sym", PumpSymbol("Pump"));
        fresh.Apply(ServerDrawing::Modify(Constructs(PlantPump("Pump.sym")) + Constructs(kPlantPipe)));
        const auto drawn = [&](const char* reference) {
            const auto entry = fresh.map->Item(reference);
            return entry ? ProxyUtilities::FindRUZObject(fresh.engine, entry->ClientId()) : nullptr;
        };
        const auto original = drawn("1013");
        ASSERT_NE(original, nullptr);

        fresh.Apply(ServerDrawing::Modify(each.Operations));

        ASSERT_NE(drawn("1011"), nullptr);
        const auto pipe = RuzAs<IRuzConnector>(drawn("1011"));
        std::shared_ptr<IRuzObject> point, carrier;
        int32_t ignored = 0;
        pipe->GetEnd(1, point, ignored, carrier);
        EXPECT_EQ(point, std::string(each.EndOn).empty() ? nullptr : drawn("1013"));
        if (std::string(each.EndOn).empty()) {
            EXPECT_EQ(drawn("1013"), nullptr) << "the deleted point is still mapped";
            EXPECT_TRUE(std::dynamic_pointer_cast<EngineObject>(original)->IsDetached()) << "the deleted point is still drawn";
        }
        std::vector<std::string> warnings;
        for (const auto& warning : fresh.platform.Trace().Warnings()) warnings.push_back(warning.Text);
        EXPECT_EQ(warnings, each.Warnings);
        for (const auto& error : fresh.platform.Trace().Errors()) ADD_FAILURE() << error.Context << ": " << error.Message;
        const auto written = XML_IO::WrittenAlone(fresh.app->NewProxyFromObject(pipe), false);
        ASSERT_TRUE(written);
        const std::string text = XmlText(written->Node);
        EXPECT_NE(text.find(R"(<ConnectorPointRef ServerReference="1013")"), std::string::npos) << text;
    }
}

// Handling the message fails after its elements (the status bar refuses "Done."): what still waits
// is named all the same.
TEST_F(WaitingOwnersTest, WhatStillWaitsIsNamedWhenHandlingTheMessageFails) {
    const auto message = [](const std::string& reference) {
        return ServerDrawing::Modify(Constructs(
            R"(<AnnotationElement ServerReference=")" + reference + R"(" Category="Process"><AssemblyReference )"
            R"(ServerReference="E404"><Attach x="0" y="0"/></AssemblyReference><Primitive><Line2d x1="0" y1="0" )"
            R"(x2="1" y2="1"/></Primitive><SubClass/></AnnotationElement>)"));
    };
    // The same message twice, the second time with the engine's calls logged: its last status-bar
    // call is "Done.".
    drawing.Apply(message("A103"));
    drawing.engine->Calls().StartMemberLog();
    drawing.Apply(message("A104"));
    const auto& members = drawing.engine->Calls().MemberLog();
    const auto last = std::find(members.rbegin(), members.rend(), "StatusBar");
    ASSERT_NE(last, members.rend());
    drawing.platform.Trace().Clear();

    drawing.engine->Calls().FailCall(static_cast<int64_t>(members.rend() - last));
    drawing.Apply(message("A102"));

    EXPECT_EQ(drawing.engine->Calls().FailuresInjected(), 1);
    const auto& shown = drawing.engine->StatusBarHistory();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "Done."), 2);  // the two messages before
    EXPECT_EQ(Warnings(), std::vector<std::string>{
                              "HXAnnotationItem::ReadState: the item A102 hangs on E404, which is not drawn: it stays loose"});
}

}  // namespace

namespace {

// An owner and an item hung on it, as first drawn and as one message changes them both.
struct OwnerAndHung {
    const char* Label;
    std::string Owner, OwnerChanged, Hung, HungChanged;
};

std::string PipeBetween(const std::string& reference, double y) {
    const std::string at = std::to_string(static_cast<int>(y));
    return R"(<AnnotationElement ServerReference=")" + reference + R"(" Category="Process"><SubClass><Connector )"
           R"(FlowDirection="Normal"><ConnectorStart Orthogonal="True" ConnectAngle="0"><Point2d x="40" y=")" + at +
           R"("/></ConnectorStart><ConnectorEnd Orthogonal="True" ConnectAngle="0"><Point2d x="60" y=")" + at +
           R"("/></ConnectorEnd></Connector></SubClass></AnnotationElement>)";
}

std::string LineAt(const std::string& reference, double y) {
    const std::string at = std::to_string(static_cast<int>(y));
    return R"(<AnnotationElement ServerReference=")" + reference + R"(" Category="Process"><Primitive><Line2d x1="0" y1=")" +
           at + R"(" x2="40" y2=")" + at + R"("/></Primitive><SubClass/></AnnotationElement>)";
}

// A flow label on the item of `owner`, attached at (x, y) and placed 3 above it.
std::string LabelAt(const std::string& reference, const std::string& owner, double x, double y) {
    const auto text = [](double value) { return std::to_string(static_cast<int>(value)); };
    return R"(<AnnotationElement ServerReference=")" + reference + R"(" Category="Tags"><AssemblyReference ServerReference=")" +
           owner + R"("><Attach x=")" + text(x) + R"(" y=")" + text(y) + R"("/></AssemblyReference><Primitive><SmartLabel )"
           R"(SymbolReference="Labels\Flow.sym"><Transform IsReflected="False" RotationAngle="0" ScaleFactor="1" ShiftX=")" +
           text(x) + R"(" ShiftY=")" + text(y + 3) + R"("/></SmartLabel></Primitive><SubClass><Label><Field Id="Flow" )"
           R"(DataType="Real" Value="2"/></Label></SubClass></AnnotationElement>)";
}

// A symbol on the item of `owner`, attached at (x, y) and placed 10 to its left.
std::string SymbolAt(const std::string& reference, const std::string& owner, double x, double y) {
    std::string symbol = SymbolOn(reference, owner);
    const auto text = [](double value) { return std::to_string(static_cast<int>(value)); };
    symbol.replace(symbol.find(R"(<Attach x="40" y="40"/>)"), 23, R"(<Attach x=")" + text(x) + R"(" y=")" + text(y) + R"("/>)");
    symbol.replace(symbol.find(R"(ShiftX="30" ShiftY="30")"), 23, R"(ShiftX=")" + text(x - 10) + R"(" ShiftY=")" + text(y) + R"(")");
    return symbol;
}

std::string MovedValve(const std::string& reference) {
    std::string valve = Valve(reference);
    return valve.replace(valve.find(R"(ShiftX="40")"), 11, R"(ShiftX="60")");
}

// Each item of the drawing by reference, as it would be written to the server.
std::string WrittenStates(ServerDrawing& drawing, const std::vector<std::string>& references) {
    std::string states;
    for (const std::string& reference : references) {
        const auto entry = drawing.map->Item(reference);
        const auto object = entry ? ProxyUtilities::FindRUZObject(drawing.engine, entry->ClientId()) : nullptr;
        const auto written = object ? XML_IO::WrittenAlone(drawing.app->NewProxyFromObject(object), false) : nullptr;
        states += (written ? XmlText(written->Node) : reference + " (not written)") + "\n";
    }
    return states;
}

}  // namespace

// Whichever of an owner and what hangs on it a message lists first, both end where the message puts
// them: the item is placed against its owner as the message leaves it, not dragged by the owner's
// change after it.
TEST(MessageOrderTest, AnOwnerAndWhatHangsOnItChangedInOneMessageEndTheSameInEitherOrder) {
    const OwnerAndHung cases[] = {
        {"a label on a line", LineAt("A70", 0), LineAt("A70", 5), LabelAt("L70", "A70", 10, 0), LabelAt("L70", "A70", 10, 5)},
        {"a note on equipment", Valve("E70"), MovedValve("E70"), SymbolAt("N70", "E70", 40, 40), SymbolAt("N70", "E70", 60, 40)},
        {"a note on a pipe", PipeBetween("P70", 12), PipeBetween("P70", 22), SymbolAt("N71", "P70", 46, 12),
         SymbolAt("N71", "P70", 46, 22)},
    };
    for (const OwnerAndHung& c : cases) {
        SCOPED_TRACE(c.Label);
        const std::string owner = ParseXml(c.Owner)->document_element().attribute("ServerReference").value();
        const std::string hung = ParseXml(c.Hung)->document_element().attribute("ServerReference").value();
        std::string written[2];
        for (const bool ownerFirst : {true, false}) {
            ServerDrawing drawing;
            drawing.Apply(ServerDrawing::Modify(Constructs(c.Owner) + Constructs(c.Hung)));
            const std::string changeOwner = "<Modify>" + c.OwnerChanged + "</Modify>";
            const std::string changeHung = "<Modify>" + c.HungChanged + "</Modify>";
            drawing.Apply(ServerDrawing::Modify(ownerFirst ? changeOwner + changeHung : changeHung + changeOwner));
            written[ownerFirst] = WrittenStates(drawing, {owner, hung});
            EXPECT_TRUE(drawing.platform.Trace().Errors().empty()) << (ownerFirst ? "owner first" : "hung first");
        }
        EXPECT_EQ(written[false], written[true]);
        EXPECT_NE(written[true].find(R"(<AssemblyReference ServerReference=")" + owner + R"(")"), std::string::npos);
    }
}

namespace {

std::string Replaced(std::string text, const std::vector<std::pair<std::string, std::string>>& changes) {
    for (const auto& [from, to] : changes)
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    return text;
}

// Pump 2006 at (30, 12), its inlet 2013 at (20, 12) the start of pipe 1011.
std::string SecondPump() {
    return Replaced(PlantPump("Pump.sym"), {{"1006", "2006"}, {"1013", "2013"}, {R"(ShiftX="70")", R"(ShiftX="30")"},
                                            {R"(x="60")", R"(x="20")"}, {R"(Side="End")", R"(Side="Start")"}});
}

// Pipe 1011 from inlet 2013 of pump 2006 to inlet 1013 of pump 1006.
std::string PipeBetweenPumps() {
    return Replaced(kPlantPipe, {{R"(<Point2d x="40" y="12"/>)", R"(<ConnectorPointRef ServerReference="2013" x="20" y="12"/>)"}});
}

}  // namespace

// A message brings a pipe ending on two pumps' connect points, and a label and a note hung on a
// line; a later message brings the pumps and the line. Then the pipe is connected and the label and
// note hang, each named in the trace, as if one message had brought them all: the engine holds them
// so, and the user's next edit sends them so.
TEST(EarlierMessageTest, ItemsLeftLooseByAnEarlierMessageHangOnceALaterOneDrawsTheirOwners) {
    const std::string items = Constructs(PipeBetweenPumps()) + Constructs(LabelAt("L80", "A80", 10, 0)) +
                              Constructs(SymbolAt("N80", "A80", 20, 0));
    const std::string owners = Constructs(PlantPump("Pump.sym")) + Constructs(SecondPump()) + Constructs(LineAt("A80", 0));
    const std::vector<std::string> references{"1011", "L80", "N80"};
    std::string asOneMessage;
    {
        ServerDrawing once;
        WriteSymbol(once, "Pump.sym", PumpSymbol("Pump"));
        once.Apply(ServerDrawing::Modify(owners + items));
        asOneMessage = WrittenStates(once, references);
    }
    ServerDrawing drawing;
    WriteSymbol(drawing, "Pump.sym", PumpSymbol("Pump"));
    const auto drawn = [&](const std::string& reference) {
        const auto entry = drawing.map->Item(reference);
        return entry ? ProxyUtilities::FindRUZObject(drawing.engine, entry->ClientId()) : nullptr;
    };
    const auto hungOn = [&](const std::string& reference) {
        AttachData record;
        MHXAttachData::NewAttachData(record);
        return MHXAttachData::GetAssemblyRef(drawn(reference), record) ? record.ServerReference : "";
    };
    const auto endOn = [&](int32_t end) {
        std::shared_ptr<IRuzObject> point, carrier;
        int32_t ignored = 0;
        RuzAs<IRuzConnector>(drawn("1011"))->GetEnd(end, point, ignored, carrier);
        const auto item = point ? QueryInterface<IHXAnnotationItem>(drawing.app->NewProxyFromObject(point)) : nullptr;
        return item ? item->ServerId() : "";
    };

    drawing.Apply(ServerDrawing::Modify(items));
    ASSERT_EQ(drawing.platform.Trace().Warnings().size(), 4u);  // both ends, the label, the note
    EXPECT_EQ(hungOn("L80"), "");
    drawing.platform.Trace().Clear();
    drawing.Apply(ServerDrawing::Modify(owners));

    EXPECT_EQ(endOn(0), "2013");
    EXPECT_EQ(endOn(1), "1013");
    EXPECT_EQ(hungOn("L80"), "A80");
    EXPECT_EQ(hungOn("N80"), "A80");
    EXPECT_EQ(WrittenStates(drawing, references), asOneMessage);
    std::vector<std::string> traced;
    for (const auto& line : drawing.platform.Trace().Traces())
        if (line.Text.find("left loose by an earlier message") != std::string::npos) traced.push_back(line.Text);
    const std::string read = "XML_IO::HangItemsWhoseOwnersCame: ";
    // The pipe is read again once, as soon as one of its points is drawn: its other end then waits
    // in this message.
    EXPECT_EQ(traced, (std::vector<std::string>{read + "1011, left loose by an earlier message, is read again: 1013 is drawn now",
                                                read + "L80, left loose by an earlier message, is read again: A80 is drawn now",
                                                read + "N80, left loose by an earlier message, is read again: A80 is drawn now"}));
    EXPECT_TRUE(drawing.platform.Trace().Warnings().empty());
    EXPECT_TRUE(drawing.platform.Trace().Errors().empty());
}

// What an earlier message left loose is read again only while it still names the owner: not once
// a later element of the server has it loose by its own word. (One left loose by the server's
// delete of its owner still names it, and hangs again: NewestWordTest.)
TEST(EarlierMessageTest, AnItemNoLongerNamingItsOwnerIsNotHungWhenAnItemIsDrawnUnderThatReference) {
    const struct {
        const char* Name;
        std::string First, Second;
    } cases[] = {
        {"loose by the server's later element", Constructs(LabelAt("L81", "A81", 10, 0)),
         "<Modify>" + Replaced(LabelAt("L81", "A81", 10, 0), {{R"(<AssemblyReference ServerReference="A81"><Attach x="10" y="0"/></AssemblyReference>)", ""}}) + "</Modify>"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Name);
        ServerDrawing drawing;
        drawing.Apply(ServerDrawing::Modify(each.First));
        drawing.Apply(ServerDrawing::Modify(each.Second));
        drawing.Apply(ServerDrawing::Modify(Constructs(LineAt("A81", 0))));

        const auto entry = drawing.map->Item("L81");
        ASSERT_NE(entry, nullptr);
        AttachData record;
        MHXAttachData::NewAttachData(record);
        EXPECT_FALSE(MHXAttachData::GetAssemblyRef(ProxyUtilities::FindRUZObject(drawing.engine, entry->ClientId()), record));
        EXPECT_TRUE(drawing.platform.Trace().Errors().empty());
    }
}

// A construct of the owner that is not applied leaves what waits for its reference waiting, not
// loose: the next construct of that reference in the message serves it.
TEST_F(WaitingOwnersTest, AConstructNotAppliedKeepsWhatWaitsForItsReferenceForTheNextConstructOfIt) {
    std::string broken = PipeBetween("P106", 12);
    broken.replace(broken.find(R"(x="40")"), 6, R"(x="nan")");
    drawing.Apply(ServerDrawing::Modify(Constructs(SymbolAt("A106", "P106", 46, 12)) + Constructs(broken) +
                                        Constructs(PipeBetween("P106", 12))));

    EXPECT_EQ(HungOn("A106"), "P106");
    EXPECT_EQ(Warnings(), std::vector<std::string>{"XML_IO::OnConstruct(not applied: ServerId = P106, ClientId = )"});
    EXPECT_EQ(drawing.platform.Trace().Errors().size(), 1u);  // the broken pipe's
}

// The server changes an item it left loose before its owner comes: the owner's later message hangs
// the item as the latest element puts it.
TEST(EarlierMessageTest, AnItemLeftLooseTwiceHangsAsTheLatestElementPutsIt) {
    ServerDrawing drawing;
    drawing.Apply(ServerDrawing::Modify(Constructs(LabelAt("L82", "A82", 10, 0))));
    drawing.Apply(ServerDrawing::Modify("<Modify>" + LabelAt("L82", "A82", 30, 0) + "</Modify>"));
    drawing.Apply(ServerDrawing::Modify(Constructs(LineAt("A82", 0))));

    const std::string written = WrittenStates(drawing, {"L82"});
    EXPECT_NE(written.find(R"(<AssemblyReference ServerReference="A82"><Attach Parameter="0.75" x="30" y="0"/>)"),
              std::string::npos)
        << written;
    EXPECT_TRUE(drawing.platform.Trace().Errors().empty());
}
