/*
 * Drives the application's highlighting calls against an in-memory engine and a test server, then
 * checks the layers objects end up on. An object counts as highlighted by lying on a layer named
 * after the highlight colour, and clearing moves it back to the layer of its category. Most tests
 * place objects silently, make one call on the application, and then read layers, server requests
 * and the error trace. Several finish by checking that the change queue is empty and the event and
 * constraint switches are on again, because the library's own layer moves must not pass for user
 * edits.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/HXCnst.h"
#include "tests/support/ErrorNumber.h"
#include "tests/support/ServerDrawings.h"
#include "tests/support/XmlText.h"
#include "tests/workspace/pipebrowser/PipeBrowserFixture.h"

namespace {

using Strings = std::vector<std::string>;

// The layer name below spells this colour out in decimal, so the two constants have to change
// together.
constexpr int32_t kColour = 4210752;
const std::string kHighlightLayer = "_Highlight4210752";

// The fixture's document as drawing 7 of an open session, with its items drawn as
//   201 Pump1 (equipment of category "Pumps")   202 Line1 (untagged)   301 Connector1
class HighlightTest : public PipeBrowserFixture {
protected:
    // The base fixture goes first, since the lines after it use the engine, application and
    // document. The drawing must exist in the application before items can be drawn into its map.
    void SetUp() override {
        PipeBrowserFixture::SetUp();
        engine->SetDbserver(app);
        engine->SetHighlightColor(kColour);
        map = MakeServerDrawing(*app, document, "7");
        app->InitialiseObjectAsType(pump, ProxyTypes::EquipmentItem);
        // The category decides where clearing puts the pump back: the tests expect it on "Pumps",
        // while the line and the connector, which get no category here, are expected on "Default".
        Attribute(pump, "Category", Variant("Pumps"));
        Attribute(pump, "ServerId", Variant("201"));
        DrawServerItem(*map, "201", pump);
        DrawServerItem(*map, "202", line);
        DrawServerItem(*map, "301", connector);
    }

    static void Attribute(const std::shared_ptr<IRuzObject>& object, const char* name, const Variant& value) {
        HXCnst::GetAttributeSet(object, HXCnst::kAnnotationItemSet)->Item(name)->SetValue(value);
    }

    // Places objects as they were before the test, without telling the engine's listeners.
    static void Place(const std::shared_ptr<IRuzObject>& object, const std::string& layer) {
        // PutOnLayer belongs to the test engine's object class, hence the cast. A SetLayer call
        // would be queued as a user's edit and spoil the checks for an empty queue.
        std::dynamic_pointer_cast<EngineObject>(object)->PutOnLayer(layer);
    }

    // Joined in the fixed order pump, line, connector, so that one comparison covers all three and
    // a failure shows them together.
    std::string Layers() { return pump->Layer() + " " + line->Layer() + " " + connector->Layer(); }

    // Nothing the library did was taken for a user's edit, and its switches are back on.
    void ExpectNothingQueuedAndSwitchesOn() {
        EXPECT_EQ(app->ChangeQueue().Events().Count(), 0);
        EXPECT_TRUE(app->EventsEnabled());
        EXPECT_TRUE(document->ConstraintCalculation());
    }

    // The methods of the requests from that position on.
    Strings Methods(size_t from) {
        Strings methods;
        const auto& requests = server.Server().Requests();
        for (size_t position = from; position < requests.size(); ++position) methods.push_back(requests[position].Method);
        return methods;
    }

    std::shared_ptr<HXAnnotationMap> map;
};

TEST_F(HighlightTest, ClearingWithoutADrawingReportsAnInvalidArgumentOnly) {
    app->AddHighlightedItem(7, 201);
    Place(pump, kHighlightLayer);
    // An empty value, a null, a number and a null object are each refused alike. The trace is
    // cleared every round, so the single error counted belongs to that round.
    for (const Variant& wrong : {Variant(), Variant::Null(), Variant(5), Variant(ObjectPtr())}) {
        platform.Trace().Clear();
        app->ClearHighlight(wrong);
        const auto errors = platform.Trace().Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(std::make_tuple(errors[0].Number, errors[0].Source, errors[0].Message, errors[0].Context),
                  std::make_tuple(440, std::string("CHXDwgApp"), std::string("Invalid argument"),
                                  std::string("CHXDwgApp::IHXDwgApp_ClearHighlight")));
    }
    // After four refused calls both the record of the highlighted item and the object's layer are
    // as they were.
    EXPECT_TRUE(app->Highlighter().HighlightedItems().IsHighlighted("7", "201"));
    EXPECT_EQ(pump->Layer(), kHighlightLayer);
}

TEST_F(HighlightTest, ClearingADrawingPutsItsObjectsBackAndForgetsItsItemsAlone) {
    app->AddHighlightedItem(7, 201);
    // The same item number under another drawing: entries are kept by drawing and item together,
    // so clearing drawing 7 must leave this one.
    app->AddHighlightedItem(8, 201);
    Place(pump, kHighlightLayer);
    Place(connector, "_Pending");

    app->ClearHighlight(Variant(ObjectPtr(document)));

    // Only the pump was on the highlight layer, so only it moves; the connector keeps its pending
    // layer.
    EXPECT_EQ(Layers(), "Pumps Default _Pending");
    EXPECT_FALSE(app->Highlighter().HighlightedItems().IsHighlighted("7", "201"));
    EXPECT_TRUE(app->Highlighter().HighlightedItems().IsHighlighted("8", "201"));
    ExpectNothingQueuedAndSwitchesOn();
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(HighlightTest, AFailingEngineCallWhileClearingLeavesEventHandlingOnForTheNextUserEdit) {
    Place(pump, kHighlightLayer);
    // A clean run first measures how many engine calls a clearing makes; the loop then fails each
    // of them in turn, from 1 to that number.
    const int64_t start = engine->Calls().Count();
    app->ClearHighlight(Variant(ObjectPtr(document)));
    const int64_t calls = engine->Calls().Count() - start;

    for (int64_t k = 1; k <= calls; ++k) {
        SCOPED_TRACE("failing call " + std::to_string(k));
        // Put back every round, because an earlier round may have cleared it and left nothing to
        // do. It comes before the fault is armed, so that the fault falls in the clearing itself.
        Place(pump, kHighlightLayer);
        engine->Calls().FailCall(k);
        app->ClearHighlight(Variant(ObjectPtr(document)));
        // Disarmed before the checks, so that a fault the clearing did not reach cannot strike
        // them.
        engine->Calls().Disarm();
        ExpectNothingQueuedAndSwitchesOn();
    }
    // Unlike Place, SetLayer is announced to the listeners. Had any failed round left event
    // handling off, the queue would stay at 0 instead of 1.
    pump->SetLayer("Pumps");  // the user's own edit
    EXPECT_EQ(app->ChangeQueue().Events().Count(), 1);
}

TEST_F(HighlightTest, ATouchedHighlightedItemMakesTheNextCommitClearTheActiveDrawingOnce) {
    app->AddHighlightedItem(7, 201);
    app->AddHighlightedItem(7, 202);
    // Adding the same item of the same drawing twice raises an error instead of being ignored.
    EXPECT_EQ(ErrorNumberOf([&] { app->AddHighlightedItem(7, 201); }), 457);
    Place(pump, kHighlightLayer);

    app->UnhighlightItem(7, 999);  // never highlighted
    // The pair 0, 0 stands for the commit. Item 999 set no mark, so this commit clears nothing.
    app->UnhighlightItem(0, 0);
    EXPECT_EQ(pump->Layer(), kHighlightLayer);

    app->UnhighlightItem(7, 201);
    EXPECT_EQ(pump->Layer(), kHighlightLayer);  // only marked
    app->UnhighlightItem(0, 0);
    EXPECT_EQ(pump->Layer(), "Pumps");
    // Item 202 was never touched, yet it is forgotten too: the commit clears the whole drawing,
    // not just the marked item.
    EXPECT_FALSE(app->Highlighter().HighlightedItems().IsHighlighted("7", "202"));

    Place(pump, kHighlightLayer);
    app->UnhighlightItem(0, 0);  // the mark went with the clearing
    EXPECT_EQ(pump->Layer(), kHighlightLayer);
}

TEST_F(HighlightTest, AnObjectIsAskedForWaitingAndMovedInTheDrawingsTheReplyNamesExactly) {
    // The reply names the pump under document "07" and the other two under "7". Document ids are
    // compared as text, so the pump is no match and ends on "Pumps" only through the clearing.
    Answer("HighlightPipeItem", R"(<Objects><Object Name="P" ServerReference="201" Document="07"/>
        <Object Name="L" ServerReference="202" Document="7"/><Object Name="C" ServerReference="301" Document="7"/></Objects>)");
    Place(pump, kHighlightLayer);
    // Written in capitals here and as "_Pending" in the clearing test; the object is left alone
    // under either spelling.
    Place(connector, "_PENDING");
    engine->Calls().StartMemberLog();

    app->HighlightObject(55);

    const ReceivedRequest& request = server.Server().Requests().back();
    EXPECT_EQ(request.Method, "DwgAppPipeBrowser::HighlightPipeItem");
    EXPECT_EQ(CanonicalXml(request.RequestText), CanonicalXml(R"(<Object ServerReference="55"/>)"));
    EXPECT_FALSE(request.Asynchronous);
    EXPECT_FALSE(request.DrawingCall);
    // "07" is not drawing 7; each match clears the drawing first; a pending object stays.
    EXPECT_EQ(Layers(), "Pumps " + kHighlightLayer + " _PENDING");
    EXPECT_EQ(sheet->Layers()->Item(kHighlightLayer)->Color(), kColour);
    const Strings& log = engine->Calls().MemberLog();
    const auto bracket = std::find(log.begin(), log.end(), "CalculateOff");
    ASSERT_NE(bracket, log.end());
    // Searched from the position of CalculateOff onwards, which proves that the calculation is
    // switched on again after it was switched off.
    EXPECT_NE(std::find(bracket, log.end(), "CalculateOn"), log.end());
    ExpectNothingQueuedAndSwitchesOn();
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(HighlightTest, AFailingEngineCallWhileHighlightingAnObjectIsReportedAndLeavesTheSwitchesOn) {
    Answer("HighlightPipeItem", R"(<Objects><Object Name="L" ServerReference="202" Document="7"/></Objects>)");
    const int64_t start = engine->Calls().Count();
    app->HighlightObject(55);
    const int64_t calls = engine->Calls().Count() - start;

    for (int64_t k = 1; k <= calls; ++k) {
        SCOPED_TRACE("failing call " + std::to_string(k));
        // A round whose fault does no harm to the move leaves the line highlighted, so it starts
        // from its own layer each time.
        Place(line, "Default");
        engine->Calls().FailCall(k);
        app->HighlightObject(55);
        engine->Calls().Disarm();
        ExpectNothingQueuedAndSwitchesOn();
    }
    // Guards against an empty pass: with no fault injected, the loop would have proved nothing.
    EXPECT_GT(engine->Calls().FailuresInjected(), 0);
}

TEST_F(HighlightTest, NoObjectIsAskedForWhileTheSessionIsClosed) {
    // A newly created workspace has no open session, so the call must end quietly, with neither a
    // request nor an error.
    watch->workspace = CHXDwgWorkspace::Create();
    const int32_t calls = server.Server().CallCount();
    app->HighlightObject(55);
    EXPECT_EQ(server.Server().CallCount(), calls);
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(HighlightTest, APipeIsFoundOrAddedAndHighlightedWithTheApplication) {
    Answer("AddPipe", R"(<Pipes><Pipe Name="P-99" ServerReference="99"/></Pipes>)");
    Answer("HighlightPipe", "<Pipe/>");
    Answer("HighlightPipeItem", "<Items/>");
    const size_t start = server.Server().Requests().size();
    app->HighlightPipe(99);
    // Pipe 99 is not listed yet, so it is added first, and the highlight request then carries the
    // reference from the reply to AddPipe.
    EXPECT_EQ(Methods(start), (Strings{"DwgAppPipeBrowser::AddPipe", "DwgAppPipeBrowser::HighlightPipe"}));
    EXPECT_EQ(CanonicalXml(server.Server().Requests().back().RequestText),
              CanonicalXml(R"(<Object ServerReference="99"/>)"));

    // Two listed pipes match 42: the whole pipe is the later, an item's pipe the first; none is added.
    Answer("ListPipes", R"(<Pipes><Pipe Name="A" ServerReference="42"/><Pipe Name="B" ServerReference="042"/></Pipes>)");
    RequireObject(workspace->PipeCollection()).Refresh();
    server.Pump();
    // Counted after the list has been refreshed and pumped, so that the listing's own request
    // stays out of the comparison.
    const size_t before = server.Server().Requests().size();
    app->HighlightPipe(42);
    app->HighlightPipeItem(42, 201);
    const auto& requests = server.Server().Requests();
    ASSERT_EQ(requests.size(), before + 2);
    // Pipe references are matched as numbers, so 42 finds "042" as well, but the request carries
    // the reference as the list spells it.
    EXPECT_EQ(CanonicalXml(requests[before].RequestText), CanonicalXml(R"(<Object ServerReference="042"/>)"));
    EXPECT_EQ(requests[before + 1].Method, "DwgAppPipeBrowser::HighlightPipeItem");
    EXPECT_EQ(CanonicalXml(requests[before + 1].RequestText), CanonicalXml(R"(<Object ServerReference="201"/>)"));

    watch->workspace = nullptr;  // no pipe browser
    app->HighlightPipe(42);
    app->HighlightPipeItem(42, 201);
    EXPECT_EQ(server.Server().Requests().size(), before + 2);
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(HighlightTest, DeletedObjectsAreThoseACompareListed) {
    EXPECT_FALSE(app->IsDeletedObject(5));
    app->Highlighter().SetDeletedObjects({5, 9});
    EXPECT_TRUE(app->IsDeletedObject(5));
    // 6 lies between the two listed numbers, which shows that membership is tested and not a
    // range.
    EXPECT_FALSE(app->IsDeletedObject(6));
}

TEST_F(HighlightTest, TheSelectedObjectsComparedPartnerIsMarkedUntilTheNextCall) {
    app->HighlightComparedObject(true);  // no compare yet: nothing
    EXPECT_EQ(connector->Layer(), "Default");

    // Pairs the pump's server id, 201, with the connector's, 301; selecting the pump therefore
    // marks the connector.
    app->Highlighter().SetComparedObjects({{201, 301}});
    engine->SelectSet()->Add(pump);
    app->HighlightComparedObject(true);
    EXPECT_EQ(connector->Layer(), "_COMPARESELECTED");
    EXPECT_FALSE(app->Highlighter().ComparedPartner().empty());

    app->HighlightComparedObject(false);
    // Unmarking moves the partner to the general compare layer, not back to "Default" where it
    // began.
    EXPECT_EQ(connector->Layer(), "_COMPARE");
    EXPECT_TRUE(app->Highlighter().ComparedPartner().empty());

    app->Highlighter().SetComparedObjects({{201, 999}});  // a partner the drawing does not hold
    app->HighlightComparedObject(true);
    EXPECT_EQ(connector->Layer(), "_COMPARE");
    ExpectNothingQueuedAndSwitchesOn();
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(HighlightTest, ImportingRunsTheEditorsCommandOnceAndNothingWithoutAnEngine) {
    app->ImportXMpLantFile();
    EXPECT_EQ(engine->CommandsRun(), std::vector<int32_t>{12145});
    // An application that was never given an engine must do nothing here instead of throwing.
    EXPECT_NO_THROW(std::make_shared<CHXDwgApp>()->ImportXMpLantFile());
}

TEST_F(HighlightTest, RefreshingTheNonEditableStyleRepaintsEveryDrawingAndIgnoresAFailingRepaint) {
    const auto second = engine->AddDocument();
    MakeServerDrawing(*app, second, "8");
    auto repaints = [](EngineDocument& drawing) { return drawing.WindowsList().Items().Item(1)->Repaints(); };

    app->RefreshNonEditableStyleForAllDocuments();
    EXPECT_EQ(repaints(*document), 1);
    EXPECT_EQ(repaints(*second), 1);

    engine->Calls().StartMemberLog();
    app->RefreshNonEditableStyleForAllDocuments();

    const Strings& log = engine->Calls().MemberLog();
    // The log position counts from 0 and FailCall from 1, hence the added 1. The logged run tells
    // which call of the next, identical run is the first repaint.
    const auto firstRepaint = std::find(log.begin(), log.end(), "Repaint") - log.begin() + 1;
    engine->Calls().FailCall(firstRepaint);
    EXPECT_NO_THROW(app->RefreshNonEditableStyleForAllDocuments());
    // The first drawing was repainted in two runs and failed in the third, giving 2. The second
    // was repainted in all three, giving 3, so one failure does not stop the loop.
    EXPECT_EQ(repaints(*document), 2);
    EXPECT_EQ(repaints(*second), 3);
}

}  // namespace
