/*
 * Exercises the queue of change events kept between an edit and its sending: adding under keys
 * that ignore case, lookup and removal by key or position, sorting into sending order, dropping
 * movable items and clearing. Events are queued by path first, ResolveReferences then ties each
 * path to its drawn object, and Sort relies on those objects, so the sort tests keep that order.
 * Most checks compare the text Render makes of a queue, which covers order, keys, codes and paths
 * at once.
 */
#include <gtest/gtest.h>

#include "app/EWEventObjects.h"
#include "core/HXCnst.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TestItemProxy.h"

namespace {

// The queue as one line per event: its key ("-" for none), code and path.
std::string Render(const EWEventObjects& queue) {
    std::string out;
    for (const auto& entry : queue)
        out += (entry.Key ? *entry.Key : "-") + " " + std::to_string(entry.Value->EventType()) + " " +
               entry.Value->RUZReference() + "\n";
    return out;
}

TEST(EWEventObjectsTest, TheFirstEventQueuedUnderAKeyStandsWhateverItsCase) {
    EWEventObjects queue;
    queue.Add(EventCodes::Modified, "!D!Sheet1!Symbol2d_1");
    // Add hands back a usable event even when the key is taken, but that event is not in the
    // queue, so the reference set on it must not show up in the rendering below.
    const auto dropped = queue.Add(EventCodes::New, "!d!sheet1!symbol2d_1");
    dropped->SetRUZReference("changes nothing queued");
    EXPECT_EQ(dropped->EventType(), EventCodes::New);

    // The prefix plus "S7" gives "DeletedItemS7", so the literal key two lines down is a duplicate
    // and is dropped.
    const auto deletion = queue.Add(EventCodes::Deleted, std::string(EWEventObjects::DeletedItemKey) + "S7");
    deletion->SetDeletedItem(std::make_shared<TestItemProxy>());
    queue.Add(EventCodes::Deleted, "DeletedItemS7");
    queue.Add(EventCodes::Deleted, "");
    queue.Add(EventCodes::Deleted, "");  // without a key every event is kept

    EXPECT_EQ(Render(queue), "!D!Sheet1!Symbol2d_1 2 \nDeletedItemS7 3 \n- 3 \n- 3 \n");
    EXPECT_EQ(queue.Item(Variant("deleteditems7")), deletion);
    // A number in the Variant is a position counted from 1, a string is a key.
    EXPECT_EQ(queue.Item(Variant(1))->EventType(), EventCodes::Modified);

    queue.Remove(Variant("DELETEDITEMS7"));
    queue.Remove(Variant(1));
    EXPECT_EQ(queue.Count(), 2);
}

// Items the tests queue besides TextBox1, such as the pump, connector and label, have to come from
// EngineFixture under the same names.
class EWEventObjectsSortTest : public EngineFixture {
protected:
    EWEventObjectsSortTest() {
        HXCnst::CreateDocumentAttributeSet(document);
        // This id is the first step of the paths queued below ("!C1!Sheet1!..."); the set must
        // exist before it can be written.
        HXCnst::GetAttributeSet(document, HXCnst::kDocumentSet)->Item("ClientId")->SetValue("C1");
        textBox = sheet->Add(ruzTextBox, "TextBox1");
    }
    // The path serves as both key and reference. Deletions are added directly instead, so they
    // carry no reference.
    void Queue(int32_t code, const std::string& path) { queue.Add(code, path)->SetRUZReference(path); }

    std::shared_ptr<EngineObject> textBox;
    EWEventObjects queue;
};

TEST_F(EWEventObjectsSortTest, SortSendsDeletionsThenItemsThenConnectorsThenLabels) {
    Queue(EventCodes::New, "!C1!Sheet1!Label1");
    Queue(EventCodes::Cancelled, "!C1!Sheet1!Pump1");
    queue.Add(EventCodes::Deleted, "DeletedItemS1");
    Queue(EventCodes::Modified, "!C1!Sheet1!Line1");  // deleted before it is sent
    Queue(EventCodes::Modified, "!C1!Sheet1!Connector1");
    Queue(EventCodes::ModifiedWithUndo, "!C1!Sheet1!TextBox1");
    queue.Add(EventCodes::Deleted, "DeletedItemS2");
    line->Delete();
    // Taken before resolving and sorting, to show that neither changes the order, keys or paths of
    // the source queue.
    const std::string queued = Render(queue);

    queue.ResolveReferences(engine);
    const EWEventObjects sorted = queue.Sort();
    // Seven events go in and six come out: the deleted line resolved to nothing and is left out.
    // Deletions lose their keys here, while the pump stays ahead of the text box as queued.
    EXPECT_EQ(Render(sorted),
              "- 3 \n- 3 \n"
              "!C1!Sheet1!Pump1 0 !C1!Sheet1!Pump1\n"
              "!C1!Sheet1!TextBox1 5 !C1!Sheet1!TextBox1\n"
              "!C1!Sheet1!Connector1 2 !C1!Sheet1!Connector1\n"
              "!C1!Sheet1!Label1 1 !C1!Sheet1!Label1\n");
    EXPECT_EQ(sorted.Item(Variant("!c1!sheet1!textbox1"))->RUZobject(), textBox);
    EXPECT_EQ(Render(queue), queued);
    EXPECT_EQ(queue.Item(Variant("!C1!Sheet1!Line1"))->RUZobject(), nullptr);
    // Only the path lookup of the deleted line tells of it; the sort reports nothing.
    for (const std::string& context : ErrorContexts(platform.Trace())) EXPECT_EQ(context, "ResolveObject");

    EXPECT_EQ(EWEventObjects().Sort().Count(), 0);
}

TEST_F(EWEventObjectsSortTest, AnItemWhoseKindCannotBeReadIsReportedOnceAndLeftOut) {
    Queue(EventCodes::New, "!C1!Sheet1!Label1");
    Queue(EventCodes::Modified, "!C1!Sheet1!Pump1");
    queue.ResolveReferences(engine);
    // Armed after resolving, so that the lookups there do not use up the fault and the first
    // engine call counted is made by Sort.
    engine->Calls().FailCall(1);  // the label's Type
    EXPECT_EQ(Render(queue.Sort()), "!C1!Sheet1!Pump1 2 !C1!Sheet1!Pump1\n");
    EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{"EWEventObjects::Sort"});
}

TEST_F(EWEventObjectsSortTest, ResolvingAgainForgetsAnObjectThatIsGone) {
    Queue(EventCodes::Modified, "!C1!Sheet1!Line1");
    queue.ResolveReferences(engine);
    EXPECT_EQ(queue.Item(Variant(1))->RUZobject(), line);
    line->Delete();
    // The second pass must overwrite the object found by the first, not just fill in events that
    // have none.
    queue.ResolveReferences(engine);
    EXPECT_EQ(queue.Item(Variant(1))->RUZobject(), nullptr);
}

TEST(EWEventObjectsTest, MovedItemsAreRemovedByTheExactKindNamesInAnyStep) {
    EWEventObjects queue;
    // Matching respects case, unlike key lookup, so "symbol2d_5" stays; "LineString2d_1" stays
    // because it merely starts like a line's kind name.
    const std::pair<std::string, bool> cases[] = {
        {"!D!Sheet1!Symbol2d_1!Line2d_3", true},  // a line inside a symbol
        {"!D!Sheet1!Connector2d_1", true},
        {"!D!Sheet1!LineString2d_1", false},
        {"!D!Sheet1!symbol2d_5", false},
        {"!D!Sheet1!SmartLabel2d_2", true},
        {"!D!Sheet1!TextBox_4", true},
        {"!D!Sheet1!Point2d_1", true},
        {"!D!Sheet1!Arc2d_1", false},
    };
    std::string kept;
    for (const auto& [path, moved] : cases) {
        queue.Add(EventCodes::Modified, path)->SetRUZReference(path);
        if (!moved) kept += path + " 2 " + path + "\n";
    }
    queue.Add(EventCodes::Deleted, "DeletedItemS1");
    kept += "DeletedItemS1 3 \n";

    queue.RemoveMovableObjects();
    EXPECT_EQ(Render(queue), kept);
    // The arc moves from eighth place to third, so this lookup by key fails if positions are not
    // brought up to date after the removal.
    EXPECT_EQ(queue.Item(Variant("!d!sheet1!arc2d_1"))->RUZReference(), "!D!Sheet1!Arc2d_1");
}

TEST(EWEventObjectsTest, ClearLetsGoOfEveryEvent) {
    EWEventObjects queue;
    // Clearing an empty queue must do no harm.
    queue.Clear();
    const auto record = std::make_shared<TestItemProxy>();
    // A weak pointer adds nothing to the use count, so a count of 1 at the end proves the queue
    // gave up its share.
    std::weak_ptr<TestItemProxy> watch = record;
    queue.Add(EventCodes::Deleted, "DeletedItemS1")->SetDeletedItem(record);
    queue.Add(EventCodes::New, "!D!Sheet1!Symbol2d_1");
    queue.Clear();
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_EQ(watch.use_count(), 1);  // only the test holds it now
}

}  // namespace
