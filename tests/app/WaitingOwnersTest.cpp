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

// The note is hung on the valve as soon as the valve's element is done: the element after it sees a
// ring when it hangs the valve on the note, and that element is the one refused.
TEST_F(WaitingOwnersTest, AnElementAfterTheOwnerInTheSameMessageSeesTheWaitingItemHung) {
    drawing.Apply(ServerDrawing::Modify(Constructs(SymbolOn("A95", "E95")) + Constructs(Valve("E95")) + "<Modify>" +
                                        Valve("E95", "A95") + "</Modify>"));

    EXPECT_EQ(HungOn("A95"), "E95");
    EXPECT_EQ(HungOn("E95"), "");
    const auto errors = drawing.platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Message, "The item E95 cannot hang on itself or on one of its own parts");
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
    EXPECT_TRUE(Warnings().empty());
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
