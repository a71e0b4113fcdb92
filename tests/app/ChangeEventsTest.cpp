/*
 * Checks which engine notifications become entries of the change queue, with which code and key,
 * and which are passed over or reported. A test changes objects in the test engine or raises a
 * notification itself; the application's handlers classify it, and the queue, rendered as one
 * text, is compared whole. Preparing objects can queue entries too, so many tests clear the queue
 * just before the step they judge. The connector tests also follow a second list, the connect
 * points waiting to be deleted, which is kept apart from the events and emptied by a later pass.
 */
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/HXContext.h"
#include "tests/app/ChangeQueueFixture.h"

namespace {

// Key prefix of objects lying directly on the sheet: "!", the client id, "!", the sheet name, "!".
// With the object's name appended, Pump1 has the key "!DOC-77!Sheet1!Pump1".
constexpr const char* kSheet = "!DOC-77!Sheet1!";

class ChangeEventsTest : public ChangeQueueTest {
protected:
    /// The queue after the engine reported one change, starting from an empty queue.
    std::string QueueAfter(const std::shared_ptr<IRuzObject>& object, bool isNew) {
        // The caller's Add may have queued the object already, and an item's first event stands,
        // so a leftover entry would hide the code this notification gets.
        app->ChangeQueue().Events().Clear();
        Notify(object, isNew);
        return Queue();
    }
};

TEST_F(ChangeEventsTest, NothingIsQueuedWhileHandlingIsOffDuringAServerMessageOrOutsideAManagedDrawing) {
    // A change made while handling is off is not caught up on: the queue is still empty after
    // handling is back on.
    app->EnableEventHandler(false);
    sheet->Add(ruzLine2d);
    app->EnableEventHandler(true);
    EXPECT_EQ(Queue(), "");

    Tag(pump, ProxyTypes::EquipmentItem, "P1");
    // The flag holds back what the engine reports, here an added line and a layer change on a
    // tagged pump. ObjectModified called through a context still queues the pump, with code 2,
    // while the flag is set.
    app->Pump().SetInServerMessage(true);
    sheet->Add(ruzLine2d);
    pump->SetLayer("Equipment");
    EXPECT_EQ(Queue(), "");
    auto context = std::make_shared<HXContext>();
    context->SetIHXApplication(app);
    context->ObjectModified(pump);
    app->Pump().SetInServerMessage(false);
    EXPECT_EQ(Queue(), std::string("2 ") + kSheet + "Pump1; ");

    app->ChangeQueue().Events().Clear();
    const auto unmanaged = engine->AddDocument();
    std::static_pointer_cast<EngineSheet>(unmanaged->HeldObjects().Item(1))->Add(ruzLine2d);
    EXPECT_EQ(Queue(), "");
}

// A change the handlers fail to classify is lost to the server, so the failure is reported rather
// than passed over: the first engine call of each handler fails here.
TEST_F(ChangeEventsTest, AChangeThatCannotBeClassifiedIsReportedNotPassedOver) {
    engine->Calls().FailCall(1);
    sheet->Add(ruzLine2d, "New1");
    EXPECT_EQ(Queue(), "");
    EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{"CHXDwgApp::OnNotifyModify"});

    platform.Trace().Clear();
    // With the reference A1 this deletion would otherwise queue "3 DeletedItemA1", so the empty
    // queue below is the work of the failing call.
    Tag(line, ProxyTypes::AnnotationItem, "A1");
    engine->Calls().FailCall(1);
    NotifyDelete({line});
    EXPECT_EQ(Queue(), "");
    EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{"CHXDwgApp::OnNotifyDelete"});
}

TEST_F(ChangeEventsTest, EachKindOfChangeGetsItsCode) {
    // A std::string is needed here because "1 " + kSheet would add two pointers and not compile.
    const std::string path = kSheet;
    EXPECT_EQ(QueueAfter(line, true), "1 " + path + "Line1; ");
    EXPECT_EQ(QueueAfter(body, true), "") << "a line inside a symbol";
    EXPECT_EQ(QueueAfter(text, false), "") << "a text box inside a label";
    EXPECT_EQ(QueueAfter(label, true), "") << "a label without proxy";
    EXPECT_EQ(QueueAfter(label, false), "");
    const auto box = sheet->Add(ruzTextBox, "Box");
    // An untagged text box reported as modified is queued like a new item, with code 1; an
    // untagged line reported the same way is an error, as shown further down.
    EXPECT_EQ(QueueAfter(box, false), "1 " + path + "Box; ") << "a text box without proxy";
    EXPECT_EQ(QueueAfter(sheet->Add(ruzLineString2d, "Path"), true), "") << "line strings are not items";

    Tag(pump, ProxyTypes::EquipmentItem, "P1");
    EXPECT_EQ(QueueAfter(pump, true), "4 " + path + "Pump1; ") << "a new item that carries a tag";
    EXPECT_EQ(QueueAfter(pump, false), "2 " + path + "Pump1; ");
    Attribute(pump, "UndoModify", Variant(true));
    EXPECT_EQ(QueueAfter(pump, false), "5 " + path + "Pump1; ");
    // UndoModify is still set from the step before, so the empty result shows that IgnoreModify
    // outranks it.
    Attribute(pump, "IgnoreModify", Variant(true));
    EXPECT_EQ(QueueAfter(pump, false), "");
    // No error up to here means that the single one asserted below belongs to the modified line.
    EXPECT_TRUE(platform.Trace().Errors().empty());

    EXPECT_EQ(QueueAfter(line, false), "") << "a modified line without proxy";
    ASSERT_EQ(platform.Trace().Errors().size(), 1u);
    const TraceRecord report = platform.Trace().Errors()[0];
    EXPECT_EQ(report.Source, "HXPFDApp.cls");
    EXPECT_EQ(report.Message, "Object " + path + "Line1 is marked as modified but has no IHXAnnotationItem interface");
    EXPECT_EQ(report.Number, 9999);
    EXPECT_EQ(report.Context, "CHXDwgApp::OnObjectModified");

    // A drawing without client id: its paths begin "!!"; new items are queued, changes are not.
    Attribute(pump, "IgnoreModify", Variant(false));
    // IgnoreModify was switched off again first, so the pump's missing entry comes from the empty
    // client id and not from that flag.
    HXCnst::GetAttributeSet(document, HXCnst::kDocumentSet)->Item("ClientId")->SetValue("");
    EXPECT_EQ(QueueAfter(line, true), "1 !!Sheet1!Line1; ");
    EXPECT_EQ(QueueAfter(pump, false), "");
}

TEST_F(ChangeEventsTest, TheFirstEventOfAnItemStands) {
    const auto added = sheet->Add(ruzLine2d, "Added");
    // Both changes have the same key, so the layer change finds the entry of the addition and
    // leaves its code at 1.
    added->SetLayer("Other");
    EXPECT_EQ(Queue(), std::string("1 ") + kSheet + "Added; ");
}

TEST_F(ChangeEventsTest, DeletionsOfItemsOnTheServerAreQueuedUnderTheirServerReference) {
    std::vector<std::shared_ptr<IRuzObject>> items;
    for (int i = 1; i <= 6; ++i) {
        items.push_back(sheet->Add(ruzLine2d, "Gone" + std::to_string(i)));
        Tag(items.back(), ProxyTypes::AnnotationItem, "L" + std::to_string(i));
    }
    items.push_back(sheet->Add(ruzLine2d, "NeverSent"));
    // Tagged but without a server id: the item counts among the seven being deleted, yet queues no
    // deletion.
    Tag(items.back(), ProxyTypes::AnnotationItem);
    app->ChangeQueue().Events().Clear();

    NotifyDelete(items);
    EXPECT_EQ(Queue(),
              "3 DeletedItemL1; 3 DeletedItemL2; 3 DeletedItemL3; 3 DeletedItemL4; 3 DeletedItemL5; "
              "3 DeletedItemL6; ");
    EXPECT_EQ(map->Count(), 0) << "the items left the drawing's id map";
    // Seven items give one progress text, at the fifth, and then an empty text that takes it off
    // the status bar.
    EXPECT_EQ(engine->StatusBarHistory(), (std::vector<std::string>{"Deleting 5 of 7", ""}));
    // The key is "DeletedItem" plus the server reference instead of the path. The entry itself
    // holds the reference and the drawing, which is what a deletion request has to name.
    const auto deleted = app->ChangeQueue().Events().Item(Variant("DeletedItemL1"));
    EXPECT_EQ(deleted->DeletedItem()->ServerId(), "L1");
    EXPECT_EQ(deleted->DeletedItemDoc()->RUZobject(), document);
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

// The user deletes the glue that holds an arrow or a note: the item goes to the server as deleted
// under its reference, not left there while the drawing has lost it.
TEST_F(ChangeEventsTest, AnItemGoesWithTheGlueHoldingIt) {
    const auto glue = sheet->Add(ruzSmartLabel2d, "Glue");
    const auto arrow = sheet->Add(ruzSymbol2d, "Arrow");
    Tag(arrow, ProxyTypes::Arrow, "F9");
    RuzAs<IRuzSmartLabel>(glue)->AddDrawingObject(arrow);
    app->ChangeQueue().Events().Clear();

    // Only the glue is deleted here; the arrow's entry follows from its being held by the glue,
    // which has no tag and gets no entry of its own.
    glue->Delete();

    EXPECT_EQ(Queue(), "3 DeletedItemF9; ");
    EXPECT_EQ(map->Count(), 0);
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

// A connector known to the server as 501 whose two ends sit on connect points of the pump. The
// points differ on purpose: only the inlet has a server reference, so only it can be queued as a
// deletion, while both have to leave the drawing.
class ConnectorDeletionTest : public ChangeEventsTest {
protected:
    ConnectorDeletionTest() {
        Tag(connector, ProxyTypes::Connector, "501");
        first = pump->Add(ruzPoint2d, "Inlet");
        Tag(first, ProxyTypes::ConnectorFeature, "601");
        second = pump->Add(ruzPoint2d, "Outlet");
        Tag(second, ProxyTypes::ConnectorFeature);
        const auto ends = std::static_pointer_cast<EngineConnector>(connector);
        ends->ConnectEnd(0, std::static_pointer_cast<EngineGraphic>(first), pump);
        ends->ConnectEnd(1, std::static_pointer_cast<EngineGraphic>(second), pump);
        // Has to come last, so that the tests see only what deleting the connector queues.
        app->ChangeQueue().Events().Clear();
    }

    std::shared_ptr<EngineObject> first;
    std::shared_ptr<EngineObject> second;
};

TEST_F(ConnectorDeletionTest, TheConnectPointsGoFirstAndAreDeletedWhenTheEditEnds) {
    connector->Delete();
    // The inlet's 601 comes before the connector's 501; the outlet has no reference and so no
    // entry.
    EXPECT_EQ(Queue(), "3 DeletedItem601; 3 DeletedItem501; ");
    EXPECT_EQ(app->ChangeQueue().DeleteQueue(), (std::vector<std::string>{"!DOC-77!Sheet1!Pump1!Inlet", "!DOC-77!Sheet1!Pump1!Outlet"}));
    // The pair is the drawing's id and the connector's reference, both as numbers.
    EXPECT_EQ(watch->unhighlightRequests.front(), std::make_pair(77, 501));

    // The connect points are still in the drawing until this pass, which sends the events, deletes
    // the listed points and empties both lists.
    EndSelectToolEdit();
    EXPECT_TRUE(first->IsDetached());
    EXPECT_TRUE(second->IsDetached());
    EXPECT_TRUE(app->ChangeQueue().DeleteQueue().empty());
    EXPECT_EQ(Queue(), "");
}

TEST_F(ConnectorDeletionTest, AnAbortedCommandDeletesTheConnectPointsEvenWithNothingQueued) {
    connector->Delete();
    // Clearing the events leaves the list of points untouched, which sets up the case of points to
    // delete with no event queued.
    app->ChangeQueue().Events().Clear();
    EndSelectToolEdit();
    EXPECT_EQ(app->ChangeQueue().DeleteQueue().size(), 2u) << "the select tool leaves the list to a later edit";
    AbortCommand();
    EXPECT_TRUE(app->ChangeQueue().DeleteQueue().empty());
    EXPECT_TRUE(first->IsDetached());
    EXPECT_EQ(engine->Text117(), "");
}

// Whatever the connector's reference, its deletion and its connect points' go, and only a reference
// that reads as a number (as a highlight keys it) asks to unhighlight it.
struct ConnectorReferenceCase {
    const char* name;
    // Empty stands for a connector that the server does not know.
    const char* reference;
    const char* queue;
    std::vector<std::pair<int32_t, int32_t>> unhighlighted;
};

// GoogleTest finds this by its name and argument type and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const ConnectorReferenceCase& cell, std::ostream* out) { *out << cell.name; }

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ConnectorReferenceTest : public ConnectorDeletionTest,
                               public ::testing::WithParamInterface<ConnectorReferenceCase> {};

TEST_P(ConnectorReferenceTest, TheConnectorAndItsPointsGoWhateverItsReference) {
    const ConnectorReferenceCase& cell = GetParam();
    // Replaces the 501 that the base fixture's constructor gave the connector.
    Attribute(connector, "ServerId", Variant(std::string(cell.reference)));
    if (*cell.reference) DrawServerItem(*map, cell.reference, connector);
    connector->Delete();
    EXPECT_EQ(Queue(), cell.queue);
    EXPECT_EQ(app->ChangeQueue().DeleteQueue(),
              (std::vector<std::string>{"!DOC-77!Sheet1!Pump1!Inlet", "!DOC-77!Sheet1!Pump1!Outlet"}));
    EXPECT_EQ(watch->unhighlightRequests, cell.unhighlighted);
    // A reference such as "C-1" that does not read as a number is an ordinary case and leaves no
    // error report.
    EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{});
    EndSelectToolEdit();
    EXPECT_TRUE(first->IsDetached());
    EXPECT_TRUE(second->IsDetached());
}

// In the empty case the connector queues nothing, but its inlet still goes as 601 and both points
// are still deleted. GoogleTest builds test names from the case names, so these must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    References, ConnectorReferenceTest,
    ::testing::Values(ConnectorReferenceCase{"Numeric", "502", "3 DeletedItem601; 3 DeletedItem502; ", {{77, 502}}},
                      ConnectorReferenceCase{"NotANumber", "C-1", "3 DeletedItem601; 3 DeletedItemC-1; ", {}},
                      ConnectorReferenceCase{"Empty", "", "3 DeletedItem601; ", {}}),
    [](const ::testing::TestParamInfo<ConnectorReferenceCase>& info) { return std::string(info.param.name); });

TEST_F(ChangeEventsTest, ASelectToolMoveOfEquipmentDropsTheItemsItDragsAlong) {
    Tag(pump, ProxyTypes::EquipmentItem, "P1");
    const auto tank = sheet->Add(ruzSymbol2d, "Tank1");
    Tag(tank, ProxyTypes::EquipmentItem, "P2");
    document->Selection().Add(pump);
    document->Selection().Add(tank);
    app->ChangeQueue().Events().Clear();
    std::string queued;
    // Takes the queue's text as the pass starts: late enough to see what the end of the edit
    // dropped, early enough that sending has not emptied it.
    passes->beforePass = [&] { queued = Queue(); };

    sheet->Add(ruzLine2d, "Line2dA");
    sheet->Add(ruzRectangle2d, "FrameA");
    EndSelectToolEdit();
    // With only equipment selected, the new line's entry is dropped and the new rectangle's is
    // kept.
    EXPECT_EQ(queued, std::string("1 ") + kSheet + "FrameA; ");
    EXPECT_EQ(engine->CommandsRun(), std::vector<int32_t>{12137});

    const auto note = sheet->Add(ruzSymbol2d, "Note");
    Tag(note, ProxyTypes::AnnotationItem);
    // One selected item that is not equipment is enough to change the outcome: the line's entry
    // stays, and no second command is run.
    document->Selection().Add(note);
    app->ChangeQueue().Events().Clear();
    sheet->Add(ruzLine2d, "Line2dB");
    sheet->Add(ruzRectangle2d, "FrameB");
    EndSelectToolEdit();
    EXPECT_EQ(queued, std::string("1 ") + kSheet + "Line2dB; 1 " + kSheet + "FrameB; ");
    EXPECT_EQ(engine->CommandsRun().size(), 1u);
}

}  // namespace
