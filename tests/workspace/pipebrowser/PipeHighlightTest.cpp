/*
 * Runs pipe and item highlights over a few drawn server items and checks the layers, labels, view
 * and records they leave behind. Both highlights wait for their reply, so a test scripts the reply
 * and calls the highlight without pumping. Leading Document children of the reply pick the
 * drawings, its mode and the item's colour or pipeline pick the layer, and a label setting asks
 * for a text on a display. The engine, the application's highlighter and the pipe live through a
 * whole test, so repeated passes build on each other until Clear is called.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/ServerDrawings.h"
#include "tests/support/XmlText.h"
#include "tests/workspace/pipebrowser/PipeBrowserFixture.h"
#include "workspace/pipebrowser/HXPipe.h"

namespace {

constexpr int32_t kAppColour = 4210752;
// Repeats the digits of kAppColour, so the two must change together. It has to stay above the
// parameter lists that use it, because they are built during static initialisation in the order of
// this source.
const std::string kAppLayer = "_Highlight4210752";

// Pipe 101 and the fixture's document as drawing 7, on which the server items are drawn as
//   201 Pump1 (a symbol, origin 30, 40)    202 Line1 (10, 10 to 20, 20)
//   203 Connector1                          204 Far (5000, 5000 to 5100, 5100, outside the window)
// Drawings the pass opens are recorded in `opened`, with whether event handling was on then.
class PipeHighlightTest : public PipeBrowserFixture {
protected:
    void SetUp() override {
        PipeBrowserFixture::SetUp();
        // The application is made the engine's dbserver and given the highlight colour before
        // anything is drawn. Items that get no colour layer of their own go to the layer named
        // after this colour.
        engine->SetDbserver(app);
        engine->SetHighlightColor(kAppColour);
        // Registers the document as drawing 7. It must come before the Draw calls, which look the
        // drawing up in the application's maps by that id.
        MakeServerDrawing(*app, document, "7");
        pump->SetOrigin(30, 40);
        RuzAs<IRuzLine>(line)->SetStartPoint(10, 10);
        RuzAs<IRuzLine>(line)->SetEndPoint(20, 20);
        // The engine names this object Line2, which is how it appears in the expected layer texts.
        far = sheet->AddLine(5000, 5000, 5100, 5100);
        Draw("7", "201", pump);
        Draw("7", "202", line);
        Draw("7", "203", connector);
        Draw("7", "204", far);
        // Nothing is really opened: the callback notes the request and the state of event handling
        // and gives null, and the highlight has to carry on with the drawings it has.
        watch->openDrawing = [this](const Variant& reference) {
            opened.push_back(reference.ToText());
            eventsOnWhileOpening.push_back(app->EventsEnabled());
            return nullptr;
        };
    }

    void Draw(const std::string& oid, const std::string& reference, const std::shared_ptr<IRuzObject>& object) {
        DrawServerItem(*app->DocumentMaps()->Item(oid), reference, object);
    }

    // Drawing 8, open but not active, with its item 801 drawn as the line "Line801".
    void OpenSecondDrawing() {
        second = engine->AddDocument();
        MakeServerDrawing(*app, second, "8");
        const auto secondSheet = second->ActiveSheet();
        line801 = secondSheet->AddLine(0, 0, 1, 1);
        Draw("8", "801", line801);
        // Activated again last, because the tests count on drawing 7 being the active one.
        engine->Activate(document);
    }

    // "name=layer" of the drawn objects, and each layer the highlights made as "name:colour".
    std::string Layers() {
        std::string text;
        for (const auto& object : std::vector<std::shared_ptr<IRuzObject>>{pump, line, connector, far})
            text += object->name() + "=" + object->Layer() + " ";
        // This part appears only in tests that called OpenSecondDrawing.
        if (line801) text += "Line801=" + line801->Layer() + " ";
        text += "|";
        const auto layers = sheet->Layers();
        // Starts at 2 to leave out the first layer, which no highlight made. Putting an object on
        // a layer by name does not add it to this list, so "_Markup" shows up beside its object
        // but not here.
        for (int32_t position = 2; position <= layers->Count(); ++position)
            text += " " + layers->Item(position)->Name() + ":" + std::to_string(layers->Item(position)->Color());
        return text;
    }

    // Items the server names that are not drawn in a drawing are looked up and reported by the
    // drawing; nothing else may be reported.
    bool OnlyUndrawnItemsReported() {
        // The leading colons are needed: the fixture has a member of the same name without
        // parameters, which would otherwise hide the free function.
        for (const auto& context : ::ErrorContexts(platform.Trace()))
            if (context != "IHXDocument::FindDrawingObject") return false;
        return true;
    }

    std::shared_ptr<IRuzObject> far;
    std::shared_ptr<EngineDocument> second;
    std::shared_ptr<IRuzObject> line801;
    // Can use the workspace because base class members are built first. The session is not
    // connected yet at this point; SetUp does that.
    std::shared_ptr<HXPipe> pipe = HXPipe::Create("P-1", "101", workspace);
    std::vector<std::string> opened;
    std::vector<bool> eventsOnWhileOpening;
};

TEST_F(PipeHighlightTest, NothingIsAskedOrChangedWhileTheSessionIsNotOpen) {
    const auto closed = CHXDwgWorkspace::Create();
    pipe->SetOwnerWorkspace(closed);
    // Both counts are taken after the pipe has moved to the closed workspace, so they must not
    // change by even one call.
    const int32_t serverCalls = server.Server().CallCount();
    const int64_t engineCalls = engine->Calls().Count();

    pipe->Highlight(app);
    pipe->HighlightItem(app, 201);

    EXPECT_EQ(server.Server().CallCount(), serverCalls);
    EXPECT_EQ(engine->Calls().Count(), engineCalls);
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(PipeHighlightTest, ThePipeIsAskedForWaitingAndMissingDrawingsOpenWithEventHandlingOff) {
    // With 7 already open, the first reply opens 8 and then 9, in the order of the reply, and the
    // command runs once for both rather than once per drawing. The other replies open nothing and
    // so run no command.
    const struct {
        const char* reply;
        std::vector<std::string> opened;
        std::vector<int32_t> commands;
    } cases[] = {
        {R"(<Pipe><Document OID="8"/><Document OID="7"/><Document OID="9"/></Pipe>)", {"8 1", "9 1"}, {57652}},
        {R"(<Pipe><Document OID="7"/></Pipe>)", {}, {}},
        {"<Pipe/>", {}, {}},
        {"not xml", {}, {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.reply);
        opened.clear();
        eventsOnWhileOpening.clear();
        // The engine's command list grows through the whole loop; remembering its length lets each
        // case compare only its own commands.
        const size_t commandsBefore = engine->CommandsRun().size();
        Answer("HighlightPipe", test.reply);

        pipe->Highlight(app);

        const ReceivedRequest& request = server.Server().Requests().back();
        EXPECT_EQ(request.Method, "DwgAppPipeBrowser::HighlightPipe");
        EXPECT_EQ(CanonicalXml(request.RequestText), CanonicalXml(R"(<Object ServerReference="101"/>)"));
        EXPECT_FALSE(request.Asynchronous);
        EXPECT_FALSE(request.DrawingCall);
        EXPECT_EQ(opened, test.opened);
        // One false for each drawing opened: event handling was off during every opening, and it
        // must be back on afterwards.
        EXPECT_EQ(eventsOnWhileOpening, std::vector<bool>(test.opened.size(), false));
        EXPECT_EQ(std::vector<int32_t>(engine->CommandsRun().begin() + static_cast<long>(commandsBefore),
                                       engine->CommandsRun().end()),
                  test.commands);
        EXPECT_TRUE(app->EventsEnabled());
        // Holds for "not xml" too: an unreadable reply to a pipe highlight passes without a
        // report, unlike one to an item highlight.
        EXPECT_TRUE(platform.Trace().Errors().empty());
    }
    EXPECT_EQ(server.Pump(), 0);  // a waited call ends inside the highlight
}

struct LayerCase {
    const char* name;
    const char* reply;
    // A string rather than a literal, since the expected text is put together from kAppLayer.
    std::string layers;
};

class PipeHighlightLayerTest : public PipeHighlightTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(PipeHighlightLayerTest, ItemsGoToTheLayerOfTheirModeAndColourAndAllAreSelectedAndConnectionsRecorded) {
    std::dynamic_pointer_cast<EngineObject>(far)->PutOnLayer("_Markup");  // placed so before the test, not a change of the user's
    Answer("HighlightPipe", GetParam().reply);

    pipe->Highlight(app);

    EXPECT_EQ(Layers(), GetParam().layers);
    // Connections are recorded whether or not their object changed layer; the fitting 201 changes
    // layer and is not recorded.
    EXPECT_TRUE(app->Highlighter().HighlightedItems().IsHighlighted("7", "203"));
    EXPECT_TRUE(app->Highlighter().HighlightedItems().IsHighlighted("7", "204"));  // kept on its layer, still recorded
    EXPECT_FALSE(app->Highlighter().HighlightedItems().IsHighlighted("7", "201"));  // a fitting
    // The view was fitted to a selection that held the object kept on "_Markup".
    int32_t column = 0, row = 0;
    // The point 5100, 5100 lies far outside the 800 by 600 window at first, so finding it inside
    // proves that the view was moved to include this object.
    document->WindowsList().Items().Item(1)->PointToPixel(5100, 5100, column, row);
    EXPECT_TRUE(column >= 0 && column <= 800 && row >= 0 && row <= 600) << column << "," << row;
    // The selection only served to fit the view and must be empty again, with constraint
    // calculation switched back on.
    EXPECT_TRUE(document->Selection().Selected().empty());
    EXPECT_TRUE(document->ConstraintCalculation());
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

// In the first reply the pipeline decides: "Branch" gives brown, while "Main" or none gives the
// application's layer. With PipeMaking the colour decides: red gives the application's layer,
// green the green one, and blue leaves Line1 on Default. In both cases the fitting's layer is
// listed before the connection's although the connection comes first in the reply, so the list
// does not follow the reply's order.
INSTANTIATE_TEST_SUITE_P(
    Modes, PipeHighlightLayerTest,
    ::testing::Values(
        LayerCase{"Normal",
                  R"(<Pipe><Connection Name="C-1" ServerReference="203" Pipeline="Branch"/>
                     <Fitting Name="F-1" ServerReference="201"/><Fitting Name="F-2" ServerReference="202" Pipeline="Main"/>
                     <Connection Name="C-4" ServerReference="204"/></Pipe>)",
                  "Pump1=" + kAppLayer + " Line1=" + kAppLayer + " Connector1=_HighlightBROWN Line2=_Markup | " +
                      kAppLayer + ":4210752 _HighlightBROWN:32896"},
        LayerCase{"PipeMaking",
                  R"(<Pipe Mode="PipeMaking"><Connection Name="C-1" ServerReference="203" Color="Red"/>
                     <Fitting Name="F-1" ServerReference="201" Color="Green"/><Fitting Name="F-2" ServerReference="202" Color="Blue"/>
                     <Connection Name="C-4" ServerReference="204" Color="Green"/></Pipe>)",
                  "Pump1=_HighlightGREEN Line1=Default Connector1=" + kAppLayer + " Line2=_Markup | _HighlightGREEN:65280 " +
                      kAppLayer + ":4210752"}),
    [](const ::testing::TestParamInfo<LayerCase>& info) { return info.param.name; });

TEST_F(PipeHighlightTest, PipeMakingLabelsItemsWherePositionedAndSkipsItemsOfOtherDrawings) {
    // F-1 has no position and takes the origin of its symbol, 30, 40. K-1 and F-9 use their own X
    // and Y, and F-9 needs no reference for that. F-404 gets no label despite its position,
    // because its reference is not drawn. F-2 has its label off, and F-8 belongs to drawing 8.
    Answer("HighlightPipe", R"(<Pipe Mode="PipeMaking">
        <Fitting Name="F-1" ServerReference="201" Color="Red" Label="on"/>
        <Connector Name="K-1" ServerReference="203" Label="on" X="5" Y="6"/>
        <Fitting Name="F-9" Label="on" X="7.5" Y="8"/>
        <Fitting Name="F-404" ServerReference="404" Label="on" X="1" Y="2"/>
        <Fitting Name="F-2" ServerReference="202" Label="off"/>
        <Fitting Name="F-8" ServerReference="201" Document="8" Label="on"/></Pipe>)");

    pipe->Highlight(app);

    ASSERT_EQ(engine->DynamicsDisplays().size(), 1u);
    const auto& display = *engine->DynamicsDisplays()[0];
    std::string texts;
    for (const auto& text : display.Texts())
        texts += text.Content + "@" + FormatDouble(text.X) + "," + FormatDouble(text.Y) + "#" +
                 std::to_string(text.Color) + " ";
    // Three labels from six items. Red gives colour 255, and an item without a colour gets 32768.
    EXPECT_EQ(texts, "F-1@30,40#255 K-1@5,6#32768 F-9@7.5,8#32768 ");
    const auto& first = display.Texts()[0];
    EXPECT_EQ(std::make_tuple(first.Z, first.Font, first.Size, first.Bold, first.Italic, first.Underline,
                              first.Alignment, first.Placement),
              std::make_tuple(0.0, std::string("arial"), 10.0, true, false, false, 4, 9));
    // Shown as many times as there are texts.
    EXPECT_EQ(display.ShownCount(), 3u);
    EXPECT_EQ(display.Window(), document->WindowsList().Items().Item(1));
    // F-404 is looked up in the drawing and not found, which is the one kind of report allowed
    // here.
    EXPECT_TRUE(OnlyUndrawnItemsReported());
}

struct DrawingCase {
    const char* name;
    const char* reply;
    std::string layers;
    std::string highlighted;  // the pairs 7:202, 7:203 and 8:801, each 1 when recorded
    std::string displayWindows;
};

class PipeHighlightDrawingTest : public PipeHighlightTest, public ::testing::WithParamInterface<DrawingCase> {};

TEST_P(PipeHighlightDrawingTest, DocumentChildrenNameTheDrawingsToHighlightElseTheActiveOneAlone) {
    OpenSecondDrawing();
    // Recorded beforehand so that the result shows which drawings had their records cleared: a
    // pair that the reply does not highlight again stays 1 only if its drawing was left out.
    app->AddHighlightedItem(7, 202);
    app->AddHighlightedItem(8, 801);
    Answer("HighlightPipe", GetParam().reply);

    pipe->Highlight(app);

    // Keeps the part about objects and cuts off the list of layers, together with the blank before
    // the bar.
    EXPECT_EQ(Layers().substr(0, Layers().find(" |")), GetParam().layers);
    std::string highlighted;
    for (const auto& [drawing, item] : {std::pair{"7", "202"}, {"7", "203"}, {"8", "801"}})
        highlighted += app->Highlighter().HighlightedItems().IsHighlighted(drawing, item) ? "1" : "0";
    EXPECT_EQ(highlighted, GetParam().highlighted);
    std::string windows;
    // One entry for each display in the order they were made, which gives the order in which the
    // drawings were handled.
    for (const auto& display : engine->DynamicsDisplays())
        windows += display->Window() == second->WindowsList().Items().Item(1) ? "8 " : "7 ";
    EXPECT_EQ(windows, GetParam().displayWindows);
    // Both drawings are open already, so none may be asked for.
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(OnlyUndrawnItemsReported());
}

// In the first case 7:202 is cleared, and 203 and 801 are recorded anew, which gives "011". The
// second gives "011" as well, but there 801 is merely the earlier record: a Document after an item
// does not count, so drawing 8 is not touched and Line801 stays on Default. In the third both
// drawings are cleared and there is no item to record.
INSTANTIATE_TEST_SUITE_P(
    Replies, PipeHighlightDrawingTest,
    ::testing::Values(
        DrawingCase{"EachNamedDrawingInOrder",
                    R"(<Pipe Mode="PipeMaking"><Document OID="8"/><Document OID="7"/>
                       <Connection Name="C-1" ServerReference="203" Color="Red"/>
                       <Connection Name="C-8" ServerReference="801" Color="Red"/></Pipe>)",
                    "Pump1=Default Line1=Default Connector1=" + kAppLayer + " Line2=Default Line801=" + kAppLayer,
                    "011", "8 7 "},
        DrawingCase{"TheActiveDrawingWhenTheFirstChildIsAnItem",
                    R"(<Pipe Mode="PipeMaking"><Connection Name="C-1" ServerReference="203" Color="Red"/>
                       <Connection Name="C-8" ServerReference="801" Color="Red"/><Document OID="8"/></Pipe>)",
                    "Pump1=Default Line1=Default Connector1=" + kAppLayer + " Line2=Default Line801=Default", "011",
                    "7 "},
        DrawingCase{"OnlyDrawingsClearTheirHighlightAndMoveNothing",
                    R"(<Pipe><Document OID="7"/><Document OID="8"/></Pipe>)",
                    "Pump1=Default Line1=Default Connector1=Default Line2=Default Line801=Default", "000", ""}),
    [](const ::testing::TestParamInfo<DrawingCase>& info) { return info.param.name; });

TEST_F(PipeHighlightTest, TheViewMovesOnlyWhenTheSelectionIsNotInTheWindowAlready) {
    EngineWindow& window = *document->WindowsList().Items().Item(1);
    // Line1 runs from 10, 10 to 20, 20 and is in the window already, so scale and corner must keep
    // their values.
    Answer("HighlightPipe", R"(<Pipe><Fitting Name="F-2" ServerReference="202"/></Pipe>)");
    pipe->Highlight(app);
    EXPECT_EQ(window.Scale(), 1);
    EXPECT_EQ(window.Corner().X, 0);
    EXPECT_EQ(window.Corner().Y, 0);

    Answer("HighlightPipe", R"(<Pipe><Fitting Name="F-2" ServerReference="202"/><Fitting Name="F-4" ServerReference="204"/></Pipe>)");
    pipe->Highlight(app);
    int32_t left = 0, bottom = 0, right = 0, top = 0;
    // Pixel rows grow downwards, so the lower left point is tested against the height of 600 and
    // the upper right one against 0.
    window.PointToPixel(10, 10, left, bottom);
    window.PointToPixel(5100, 5100, right, top);
    EXPECT_TRUE(left >= 0 && bottom <= 600 && right <= 800 && top >= 0) << left << " " << bottom << " " << right
                                                                       << " " << top;
    // A selection reaching from 10 to 5100 fits only when the scale drops below the 1 seen above.
    EXPECT_LT(window.Scale(), 1);
}

TEST_F(PipeHighlightTest, ElevenPipeMakingHighlightsLeaveTenDisplaysWhichClearTakesAway) {
    Answer("HighlightPipe", R"(<Pipe Mode="PipeMaking"><Fitting Name="F-1" ServerReference="201" Label="on"/></Pipe>)");
    // Each pass adds a display of its own, since nothing is cleared in between. The eleventh finds
    // no room and fails.
    for (int pass = 0; pass < 11; ++pass) pipe->Highlight(app);

    EXPECT_EQ(engine->DynamicsDisplays().size(), 10u);
    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 1u);
    // The failure is reported and not thrown to the caller, and event handling is switched on
    // again all the same.
    EXPECT_EQ(errors[0].Context, "HXPipe::HighlightPipe");
    EXPECT_EQ(errors[0].Number, 9);
    EXPECT_TRUE(app->EventsEnabled());

    pipe->Clear();
    // Clear takes the texts off the displays; the displays themselves stay in the engine's list.
    for (const auto& display : engine->DynamicsDisplays()) EXPECT_TRUE(display->Texts().empty());
    const int64_t calls = engine->Calls().Count();
    pipe->Clear();
    // With nothing left to take away, a second Clear does not call the engine.
    EXPECT_EQ(engine->Calls().Count(), calls);

    pipe->Highlight(app);
    // After Clear there is room again, so this pass succeeds. The count is 11 because the list
    // still holds the ten emptied displays.
    EXPECT_EQ(engine->DynamicsDisplays().size(), 11u);
    EXPECT_EQ(platform.Trace().Errors().size(), 1u);
}

TEST_F(PipeHighlightTest, AFailingEngineCallAnywhereInAHighlightLeavesEventHandlingAndCalculationOn) {
    OpenSecondDrawing();
    // Here the opening does create and register drawing 9, so the engine calls made during an
    // opening are among those that can fail. It gives null like the callback it replaces.
    watch->openDrawing = [this](const Variant&) {
        const auto third = engine->AddDocument();
        MakeServerDrawing(*app, third, "9");
        return nullptr;
    };
    // The reply is meant to reach many steps in one pass: three drawings, labels with and without
    // a position, both colours, and an object outside the window.
    Answer("HighlightPipe", R"(<Pipe Mode="PipeMaking"><Document OID="7"/><Document OID="8"/><Document OID="9"/>
        <Connector Name="C-1" ServerReference="203" Color="Red" Label="on" X="1" Y="1"/>
        <Fitting Name="F-1" ServerReference="201" Color="Green" Label="on"/>
        <Fitting Name="F-4" ServerReference="204" Color="Green"/>
        <Connection Name="C-8" ServerReference="801" Color="Red"/></Pipe>)");
    Answer("HighlightPipeItem", R"(<Items><Fitting Name="F-1" ServerReference="201"/></Items>)");
    const std::function<void()> operations[] = {[&] { pipe->Highlight(app); }, [&] { pipe->HighlightItem(app, 201); }};

    for (const auto& operation : operations) {
        // Fails the first engine call, then the second and so on, running the operation anew each
        // time. Once k exceeds the number of calls the operation makes, no failure occurs and the
        // loop ends: an operation of 50 calls runs 51 times.
        for (int64_t k = 1;; ++k) {
            SCOPED_TRACE(k);
            // Stops the test if the operation never gets through without a failure.
            ASSERT_LT(k, 1000);
            // The counter adds up over all runs, so only a rise during this run tells that the
            // failure was hit.
            const int64_t failures = engine->Calls().FailuresInjected();
            engine->Calls().FailCall(k);
            operation();
            // Disarmed before the checks, which ask the engine themselves and could otherwise run
            // into the failure.
            engine->Calls().Disarm();
            const bool failed = engine->Calls().FailuresInjected() > failures;

            EXPECT_TRUE(app->EventsEnabled());
            for (const auto& drawing : {document, second}) EXPECT_TRUE(drawing->ConstraintCalculation());
            if (!failed) {
                EXPECT_TRUE(OnlyUndrawnItemsReported());  // the pass itself is sound
            }
            platform.Trace().Clear();
            // Takes away the displays of this run. Left in place they would pile up to the limit
            // of ten, and later runs would fail for that reason instead.
            pipe->Clear();
            if (!failed) break;
        }
    }
}

TEST_F(PipeHighlightTest, AnItemHighlightMovesItsObjectsOnTheActiveDrawingToTheGreenLayer) {
    std::dynamic_pointer_cast<EngineObject>(far)->PutOnLayer("_Pending");  // placed so before the test, not a change of the user's
    // 204 is drawn but stays on "_Pending", and 999 is not drawn in this drawing, which accounts
    // for the only report allowed.
    Answer("HighlightPipeItem", R"(<Items><Fitting Name="F-1" ServerReference="201"/>
        <Connection Name="C-4" ServerReference="204"/><Fitting Name="F-0" ServerReference="999"/></Items>)");

    pipe->HighlightItem(app, 201);

    const ReceivedRequest& request = server.Server().Requests().back();
    EXPECT_EQ(request.Method, "DwgAppPipeBrowser::HighlightPipeItem");
    EXPECT_EQ(CanonicalXml(request.RequestText), CanonicalXml(R"(<Object ServerReference="201"/>)"));
    EXPECT_FALSE(request.Asynchronous);
    // The reply gives no colour; an item highlight uses the green layer without one.
    EXPECT_EQ(Layers(), "Pump1=_HighlightGREEN Line1=Default Connector1=Default Line2=_Pending | _HighlightGREEN:65280");
    EXPECT_TRUE(document->ConstraintCalculation());
    EXPECT_TRUE(OnlyUndrawnItemsReported());
}

TEST_F(PipeHighlightTest, AnItemHighlightReportsAnUnreadableReplyAndDoesNothingWithoutAnActiveDrawing) {
    Answer("HighlightPipeItem", "not xml");
    pipe->HighlightItem(app, 201);
    // Unlike a pipe highlight, this one reports a reply it cannot read.
    EXPECT_EQ(ErrorContexts(), std::vector<std::string>{"HXPipe::HighlightPipeItem"});
    EXPECT_TRUE(document->ConstraintCalculation());

    // The scripted reply is still "not xml", so a highlight that went on to read it would add a
    // second error.
    document->Close(false);
    pipe->HighlightItem(app, 201);
    EXPECT_EQ(ErrorContexts().size(), 1u);  // no active drawing is no failure
}

}  // namespace
