/*
 * Tests the application calls that bring items, pending work and the main window to the user's
 * attention, together with pipe compaction. Items to bring forward are kept under keys made of the
 * active drawing's id and the item's server reference, and several tests work by reading those
 * keys back. The fixture installs its own change queue, which notes when it is sent, so that the
 * order of sending and compacting can be checked. Another test fails each engine call in turn to
 * show that event handling and constraint calculation are put back.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/HXCnst.h"
#include "platform/engine/EngineGraphic.h"
#include "tests/support/ServerDrawings.h"
#include "tests/support/TestItemProxy.h"
#include "tests/workspace/pipebrowser/PipeBrowserFixture.h"

namespace {

using Strings = std::vector<std::string>;

// How many diagram hooks had run each time the change queue was processed.
struct CompactingWatch {
    // Empty until a test fills it in; a sending before that is noted as 0 hooks.
    std::function<size_t()> hookRuns;
    std::vector<size_t> hookRunsAtProcessing;
};

// The application's change queue, noting in `watch` how many hooks had run before each sending.
class CompactingQueue : public EngineChangeQueue {
public:
    CompactingQueue(CHXDwgApp& application, std::shared_ptr<CompactingWatch> watch)
        : EngineChangeQueue(application, application, application, application), watch_(std::move(watch)) {}
    void Send() override {
        // Noted before the base class sends, so the number is what had already run when processing
        // began.
        watch_->hookRunsAtProcessing.push_back(watch_->hookRuns ? watch_->hookRuns() : 0);
        EngineChangeQueue::Send();
    }

private:
    // Shared with the fixture, because the application owns the queue while the test still has to
    // read the notes.
    std::shared_ptr<CompactingWatch> watch_;
};

// The fixture's document as the active drawing 40, Pump1 an equipment item of category "Pumps"
// (server reference 7001) and Line1 an item 7002; a hidden second drawing 41 with its own line 7101.
class BringToFrontTest : public PipeBrowserFixture {
protected:
    void SetUp() override {
        // Installed before the base set-up, so that whatever is queued there already goes through
        // this queue.
        app->SetChangeQueue(std::make_unique<CompactingQueue>(*app, compacting));
        PipeBrowserFixture::SetUp();
        engine->SetDbserver(app);
        MakeServerDrawing(*app, document, "40");
        app->InitialiseObjectAsType(pump, ProxyTypes::EquipmentItem);
        // The pending-items test expects the pump to return to a layer of this name.
        HXCnst::GetAttributeSet(pump, HXCnst::kAnnotationItemSet)->Item("Category")->SetValue(Variant("Pumps"));
        TestItemProxy::Tag(pump, ProxyTypes::EquipmentItem, "7001");
        TestItemProxy::Tag(line, ProxyTypes::EquipmentItem, "7002");
        other = engine->Documents()->AddHidden();
        MakeServerDrawing(*app, other, "41");
        otherLine = std::dynamic_pointer_cast<EngineObject>(other->ActiveSheet())->Add(ruzLine2d);
        TestItemProxy::Tag(otherLine, ProxyTypes::EquipmentItem, "7101");
    }

    static int64_t Order(const std::shared_ptr<IRuzObject>& object) {
        return std::dynamic_pointer_cast<EngineGraphic>(object)->DrawOrder();
    }

    Strings Keys() {
        Strings keys;
        // The keys come in text order, not by number: "112|5004" stands before "40|7001", and that
        // before "5|12".
        for (const auto& entry : app->FrontList().ObjectsToFront()) keys.push_back(entry.first);
        return keys;
    }

    std::shared_ptr<CompactingWatch> compacting = std::make_shared<CompactingWatch>();
    std::shared_ptr<IRuzDocument> other;
    std::shared_ptr<EngineObject> otherLine;
};

TEST_F(BringToFrontTest, ItemsAreListedOncePerActiveDrawingAndOnlyTheActiveDrawingsComeForward) {
    const auto pumpProxy = TestItemProxy::On(pump);
    app->AddSelectedObjectToFront(pumpProxy);
    app->AddSelectedObjectToFront(TestItemProxy::On(pump));  // listed already: the first stays
    app->AddSelectedObjectToFront(TestItemProxy::On(otherLine));  // listed under the active drawing
    EXPECT_EQ(Keys(), (Strings{"40|7001", "40|7101"}));
    EXPECT_EQ(app->FrontList().ObjectsToFront().at("40|7001"), pumpProxy);

    app->BringSelectedObjectsToFront();
    EXPECT_GT(Order(pump), 0);
    EXPECT_EQ(Order(line), 0);
    // The line was listed under the key "40|7101", but it lives in drawing 41, so being listed is
    // not enough to be raised. The list itself is kept afterwards.
    EXPECT_EQ(Order(otherLine), 0);
    EXPECT_EQ(Keys(), (Strings{"40|7001", "40|7101"}));
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(BringToFrontTest, ClearingADrawingRemovesExactlyTheKeysOfItsId) {
    app->AddSelectedObjectToFront(TestItemProxy::On(pump));
    const auto add = [&](const std::string& diagramId, const std::string& serverId) {
        HXCnst::GetAttributeSet(document, HXCnst::kDocumentSet)->Item("DiagramId")->SetValue(diagramId);
        TestItemProxy::Tag(line, ProxyTypes::EquipmentItem, serverId);
        app->AddSelectedObjectToFront(TestItemProxy::On(line));
    };
    add("12", "5004");
    add("12", "5005");
    add("112", "5004");
    add("5", "12");
    add("5", "1212");

    // Only the whole id before the bar counts. Of six keys "12|5004" and "12|5005" go; "112|5004"
    // contains "12|" but does not start with it, and "5|12" and "5|1212" have the number on the
    // wrong side of the bar.
    app->ClearSelectedObjectsToFront(12);
    EXPECT_EQ(Keys(), (Strings{"112|5004", "40|7001", "5|12", "5|1212"}));
    app->ClearSelectedObjectsToFront(99);
    EXPECT_EQ(Keys().size(), 4u);
}

TEST_F(BringToFrontTest, PendingItemsGoBackToTheirCategoryLayersWithoutBeingQueued) {
    std::dynamic_pointer_cast<EngineObject>(pump)->PutOnLayer("_Pending");
    std::dynamic_pointer_cast<EngineObject>(connector)->PutOnLayer("_Pending");
    const int32_t queued = app->ChangeQueue().Events().Count();
    app->ClearPendingObjects();
    EXPECT_EQ(pump->Layer(), "Pumps");
    // The layer change must not look like a user's edit, so the queue stays the same length
    // although the pump has moved.
    EXPECT_EQ(app->ChangeQueue().Events().Count(), queued);
    EXPECT_TRUE(app->EventsEnabled());
    EXPECT_TRUE(document->ConstraintCalculation());
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(BringToFrontTest, AFailingEngineCallLeavesEventHandlingAndCalculationAsBefore) {
    std::dynamic_pointer_cast<EngineObject>(pump)->PutOnLayer("_Pending");
    // A run without failures measures how many engine calls the clearing makes; the loop then
    // fails each of them once, from 1 to that count.
    const int64_t start = engine->Calls().Count();
    app->ClearPendingObjects();
    const int64_t calls = engine->Calls().Count() - start;

    for (int64_t k = 1; k <= calls; ++k) {
        SCOPED_TRACE("failing call " + std::to_string(k));
        // Put back on the pending layer each round, since the round before may have moved it and
        // left nothing to clear.
        std::dynamic_pointer_cast<EngineObject>(pump)->PutOnLayer("_Pending");
        engine->Calls().FailCall(k);
        app->ClearPendingObjects();
        // Disarmed before the checks, so that a failure not yet used up cannot strike the
        // expectations.
        engine->Calls().Disarm();
        EXPECT_TRUE(document->ConstraintCalculation());
        EXPECT_TRUE(app->EventsEnabled());
    }
    const int32_t queued = app->ChangeQueue().Events().Count();
    // Shows that events really work again after all those failures: the same kind of change, made
    // outside the clearing, adds exactly one entry.
    pump->SetLayer("Pumps");  // the user's own edit
    EXPECT_EQ(app->ChangeQueue().Events().Count(), queued + 1);
}

TEST_F(BringToFrontTest, CompactingSendsTheQueueFirstAndAddsAPipeNotListed) {
    compacting->hookRuns = [&] { return platform.Components().HookRuns().size(); };
    Answer("ListPipes", R"(<Pipes><Pipe Name="P-1" ServerReference="101"/></Pipes>)");
    RequireObject(workspace->PipeCollection()).Refresh();
    server.Pump();
    // Pipe 9 is not in the listing above, so compacting it has to add it first, and this answer
    // must be waiting by then.
    Answer("AddPipe", R"(<Pipes><Pipe Name="P-9" ServerReference="9"/></Pipes>)");

    app->CompactPipe(101);
    app->CompactPipe(9);

    const auto& runs = platform.Components().HookRuns();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].Id, 101);
    EXPECT_EQ(runs[1].Id, 9);
    EXPECT_EQ(runs[1].Operation, "Compact");
    // One sending per compaction, each ahead of its hook: none had run at the first, one at the
    // second. Sending afterwards would give 1 and 2.
    EXPECT_EQ(compacting->hookRunsAtProcessing, (std::vector<size_t>{0, 1}));
}

TEST_F(BringToFrontTest, TheMainWindowIsRestoredFromMinimisedRaisedAndActivated) {
    const std::string window = std::to_string(EngineApplication::kMainWindowHandle);
    // In the Win32 call -1 makes a window topmost and -2 takes that away again, so it is lifted
    // above the others without staying there; 3 keeps its size and position.
    const Strings raised{"SetWindowPos " + window + " -1 3", "SetWindowPos " + window + " -2 3",
                         "SetActiveWindow " + window};
    // Only state 1, minimised, is changed, to 3; states 2 and 0 stay, but the window is raised and
    // activated in every case.
    for (const auto& [state, after] : {std::pair{1, 3}, std::pair{2, 2}, std::pair{0, 0}}) {
        SCOPED_TRACE(state);
        engine->SetWindowState(state);
        // The call log grows from round to round, so only the entries after this mark are
        // compared.
        const size_t before = platform.UserInterface().WindowCalls().size();
        app->BringToFront();
        EXPECT_EQ(engine->WindowState(), after);
        const auto& calls = platform.UserInterface().WindowCalls();
        EXPECT_EQ(Strings(calls.begin() + static_cast<std::ptrdiff_t>(before), calls.end()), raised);
    }
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

}  // namespace
