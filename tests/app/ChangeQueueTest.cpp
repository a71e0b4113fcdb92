/*
 * Checks what a pass over the change queue sends to the server and what state it leaves behind.
 * Changes are queued through engine notifications; the end of a select tool edit, an aborted
 * command or a direct ProcessEvents call then starts the pass. The pass gathers the entries into
 * one request per drawing, and new items are tagged and moved to the pending layer. The tests
 * compare the requests as canonical XML, then look at the queue, the event handling and constraint
 * switches and the error trace.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ProxyKinds.h"
#include "tests/app/ChangeQueueFixture.h"
#include "tests/support/XmlText.h"

namespace {

// Notes, for each object that reaches the pending layer, whether its drawing was recalculating
// constraints at that moment.
class PendingWatch : public IRuzApplicationEvents {
public:
    explicit PendingWatch(std::shared_ptr<EngineDocument> document) : document_(std::move(document)) {}
    void NotifyModify(const std::vector<RuzModifiedElement>& elements) override {
        // The layer is read at the moment of the notification, so the flag recorded is the one in
        // force while the object is being moved, not the one after the pass.
        for (const auto& element : elements)
            if (element.Object->Layer() == "_Pending") calculating.push_back(document_->ConstraintCalculation());
    }
    // Holds one value per notified element found on that layer, so a second notification for the
    // same object would add a second value.
    std::vector<bool> calculating;

private:
    std::shared_ptr<EngineDocument> document_;
};

// Adds a second server drawing to the fixture, for passes that have to keep the changes of two
// drawings apart.
class ChangeQueuePassTest : public ChangeQueueTest {
protected:
    /// A second drawing on the server, "88" in status "1" (client id "DOC-88"), now the active one.
    std::shared_ptr<EngineSheet> SecondDrawing() {
        other = engine->AddDocument();
        MakeServerDrawing(*app, other, "88", "1");
        return std::static_pointer_cast<EngineSheet>(other->HeldObjects().Item(1));
    }
    // Leaves out reports from NonEditableStyle, so that a test can demand that there are no
    // others.
    std::vector<std::string> ErrorsBesideTheLayerStyle() {
        std::vector<std::string> contexts;
        for (const auto& context : ErrorContexts(platform.Trace()))
            if (context != "CHXDwgApp::NonEditableStyle") contexts.push_back(context);
        return contexts;
    }

    std::shared_ptr<EngineDocument> other;
};

TEST_F(ChangeQueuePassTest, ANewLineIsTaggedSentAsConstructAndWaitsOnThePendingLayer) {
    // This local hides the fixture's member of the same name, the application watch.
    const auto watch = std::make_shared<PendingWatch>(document);
    engine->Advise(watch);
    const auto added = sheet->Add(ruzLine2d, "New1");
    EndSelectToolEdit();

    EXPECT_EQ(ProxyTypeOfObject(added), ProxyTypes::AnnotationItem);
    // The server has no reference for the line yet, so the request names it by its client path.
    EXPECT_EQ(Requests(), std::vector<std::string>{ModifyDoc(
                              R"(<Construct><AnnotationElement ClientId="!DOC-77!Sheet1!New1"/></Construct>)")});
    EXPECT_EQ(added->Layer(), "_Pending");
    // A single false: constraint calculation was off during the one move to the pending layer. The
    // next check shows it back on.
    EXPECT_EQ(watch->calculating, std::vector<bool>{false});
    EXPECT_TRUE(document->ConstraintCalculation());
    EXPECT_EQ(document->Selection().HandedOver(), std::vector<std::shared_ptr<IRuzObject>>{added});
    EXPECT_EQ(Queue(), "");
    EXPECT_TRUE(app->EventsEnabled());
    EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{});
}

TEST_F(ChangeQueuePassTest, InMarkUpModeANewItemIsMarkedUpFirst) {
    // Set on the shared passes object, which the queue asks each time, so it takes effect without
    // rebuilding the application.
    passes->markUp = true;
    const auto added = sheet->Add(ruzLine2d, "New1");
    const auto box = sheet->Add(ruzTextBox, "Note1");
    EndSelectToolEdit();

    for (const auto& object : {std::shared_ptr<IRuzObject>(added), std::shared_ptr<IRuzObject>(box)}) {
        const auto set = HXCnst::GetAttributeSet(object, HXCnst::kAnnotationItemSet);
        EXPECT_TRUE(set->Item("MarkUp")->Value().ToBoolean());
        EXPECT_EQ(set->Item("Category")->Value().ToText(), "_Markup");
        EXPECT_EQ(object->Layer(), "_Pending");
    }
    // The line takes the colour through its linear style, the text box through its text format.
    EXPECT_EQ(RuzAs<IRuzGraphic>(added)->LinearStyle()->Color(), 0xFF0000);
    EXPECT_EQ(RuzAs<IRuzTextBox>(box)->TextFormat()->Color(), 0xFF0000);
    const auto& formatting = std::static_pointer_cast<EngineTextBox>(box)->Format().LastFormatting();
    EXPECT_EQ(std::vector<int32_t>({formatting.Start, formatting.Length, formatting.Mode}), (std::vector<int32_t>{0, 0, 5}));
    EXPECT_EQ(Requests().size(), 1u);
    EXPECT_EQ(ErrorsBesideTheLayerStyle(), std::vector<std::string>{});
}

TEST_F(ChangeQueuePassTest, EachDrawingGetsOneRequestDeletionsFirstAndModificationsWithOrWithoutParts) {
    Tag(pump, ProxyTypes::EquipmentItem, "P1");
    Tag(label, ProxyTypes::Label, "LB1");
    // Makes the label a part of the pump's element: LB1 appears under Parts in the request
    // although no change of the label is notified.
    label->AddTarget(pump);
    Tag(line, ProxyTypes::AnnotationItem, "L1");
    const auto gone = SecondDrawing()->Add(ruzLine2d, "Gone");
    Tag(gone, ProxyTypes::AnnotationItem, "B1");
    const auto unsent = engine->AddDocument();
    // The drawing is tagged but has no place on the server, so the change notified for its line
    // ends up in no request.
    app->InitialiseObjectAsType(unsent, ProxyTypes::Document);  // a drawing not on the server
    const auto elsewhere = std::static_pointer_cast<EngineSheet>(unsent->HeldObjects().Item(1))->Add(ruzLine2d);
    Tag(elsewhere, ProxyTypes::AnnotationItem);
    app->ChangeQueue().Events().Clear();

    // Gives the pump's entry code 5 instead of 2; it still goes out as a Modify element.
    Attribute(pump, "UndoModify", Variant(true));
    Notify(pump, false);
    Notify(line, false);
    Notify(elsewhere, false);
    // Notified last, yet its request is the first one sent: deletions go ahead of modifications.
    gone->Delete();
    EndSelectToolEdit();

    const auto requests = Requests();
    // Stops the test here if a request is missing, since both are read by index below.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ((std::vector<std::string>{requests[0], WithoutKindContent(requests[1])}),
              (std::vector<std::string>{
                  ModifyDoc(R"(<Delete><AnnotationElement ServerReference="B1"/></Delete>)", "88", "1"),
                  ModifyDoc(R"(<Modify><AnnotationElement ServerReference="P1"><Parts>)"
                            R"(<AnnotationElement ServerReference="LB1"/></Parts></AnnotationElement></Modify>)"
                            R"(<Modify><AnnotationElement ServerReference="L1"/></Modify>)")}));
    EXPECT_EQ(Queue(), "");
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(ChangeQueuePassTest, OneDeletionOverTwoDrawingsSendsEachInItsOwnRequest) {
    Tag(line, ProxyTypes::AnnotationItem, "L1");
    const auto gone = SecondDrawing()->Add(ruzLine2d, "Gone");
    Tag(gone, ProxyTypes::AnnotationItem, "B1");
    app->ChangeQueue().Events().Clear();

    // One notification names items of both drawings, and the aborted command starts the pass.
    // Drawing 77 is sent first, in the order of the items, although 88 is the active drawing.
    NotifyDelete({line, gone});
    AbortCommand();
    EXPECT_EQ(Requests(),
              (std::vector<std::string>{
                  ModifyDoc(R"(<Delete><AnnotationElement ServerReference="L1"/></Delete>)"),
                  ModifyDoc(R"(<Delete><AnnotationElement ServerReference="B1"/></Delete>)", "88", "1")}));
}

TEST_F(ChangeQueuePassTest, AModifiedItemThatLostItsTagIsReportedAndNotSent) {
    Tag(pump, ProxyTypes::EquipmentItem, "P1");
    app->ChangeQueue().Events().Clear();
    Notify(pump, false);
    // The tag goes only after the change is queued. Removed earlier, it would make the handler
    // report the pump at the notification and the pass would have nothing to look at.
    HXCnst::RemoveAnnotationItemAttributeSet(pump);
    EndSelectToolEdit();

    EXPECT_TRUE(Requests().empty());
    ASSERT_EQ(platform.Trace().Errors().size(), 1u);
    const TraceRecord report = platform.Trace().Errors()[0];
    EXPECT_EQ(report.Source, "VA380ZUD_Class");
    EXPECT_EQ(report.Message, "Modified Object has no proxy!DOC-77!Sheet1!Pump1");
    EXPECT_EQ(report.Context, "CHXDwgApp::ProcessOutstandingEvents");
}

TEST_F(ChangeQueuePassTest, NoFailingEngineCallLeavesTheQueueFullOrHandlingOff) {
    sheet->Add(ruzLine2d);
    // Counted after the Add, so that the difference covers the calls of ProcessEvents alone.
    const int64_t start = engine->Calls().Count();
    app->ProcessEvents();
    const int64_t calls = engine->Calls().Count() - start;
    // Guards the loop below: if the pass ended early, few or no failure points would be tried and
    // the test would prove little.
    ASSERT_GT(calls, 10);

    for (int64_t k = 1; k <= calls; ++k) {
        SCOPED_TRACE("failing call " + std::to_string(k));
        sheet->Add(ruzLine2d);
        // Armed after the Add, so that k counts calls within the pass.
        engine->Calls().FailCall(k);
        app->ProcessEvents();
        // A failure still armed would otherwise strike in the checks below or in the next round's
        // Add.
        engine->Calls().Disarm();
        EXPECT_EQ(Queue(), "");
        EXPECT_TRUE(app->EventsEnabled());
        EXPECT_TRUE(document->ConstraintCalculation());
    }
}

}  // namespace
