/*
 * Feeds server messages, written as XML in each test, to the handlers behind `app->Operations()`
 * and checks what they leave behind: the selection, the layers, the objects marked as deleted, the
 * drawing asked for, the reports and the requests sent. The base set-up ties three drawn objects
 * to server references in the map of drawing 12, and `context` names that drawing, so a handler
 * can get from a reference in a message to an object on the sheet. The second fixture builds on it
 * with a window of known geometry and a prepared server answer, because its operation opens a list
 * beside the item and then calls the server. Its set-up must run after the base one, whose map and
 * objects it uses.
 */
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UserServiceInclude/engine/IRuzGraphics.h"
#include "UserServiceInclude/library/IHXAnnotationItem.h"
#include "forms/HXForm.h"
#include "platform/engine/EngineWindow.h"
#include "tests/support/ErrorNumber.h"
#include "tests/support/ServerDrawings.h"
#include "tests/support/XmlText.h"
#include "tests/workspace/pipebrowser/PipeBrowserFixture.h"
#include "xml/XmlDom.h"

namespace {

// The fixture's document as drawing 12, its items drawn as 201 Pump1 (category "Pumps"), 202 Line1,
// 301 Connector1.
class ServerOperationsTest : public PipeBrowserFixture {
protected:
    void SetUp() override {
        PipeBrowserFixture::SetUp();
        engine->SetDbserver(app);
        map = MakeServerDrawing(*app, document, "12");
        app->InitialiseObjectAsType(pump, ProxyTypes::EquipmentItem);
        // The category doubles as the name of the layer on which the highlighting test expects the
        // pump again once its highlight is removed.
        HXCnst::GetAttributeSet(pump, HXCnst::kAnnotationItemSet)->Item("Category")->SetValue(Variant("Pumps"));
        DrawServerItem(*map, "201", pump);
        DrawServerItem(*map, "202", line);
        DrawServerItem(*map, "301", connector);
        context = app->Pump().NewContext(Variant("12"), Variant(""), Variant(""));
    }

    // A pugixml node is only a handle into its document, so the document is handed over with the
    // node instead of ending with this function.
    static std::shared_ptr<XmlNodeObject> Element(const std::string& xml) {
        const XmlDocumentPtr parsed = ParseXml(xml);
        return std::make_shared<XmlNodeObject>(parsed, parsed->document_element());
    }

    // Names come in the order of the selection, so comparisons with this list also check the order
    // in which objects were selected.
    std::vector<std::string> Selected() {
        std::vector<std::string> names;
        for (const auto& object : document->Selection().Selected()) names.push_back(object->name());
        return names;
    }

    std::string Layers() { return pump->Layer() + " " + line->Layer() + " " + connector->Layer(); }

    std::shared_ptr<HXAnnotationMap> map;
    std::shared_ptr<HXContext> context;
};

using Names = std::vector<std::string>;

TEST_F(ServerOperationsTest, SelectAddsOrReplacesAndDeSelectRemovesTheFirstMatchOrAll) {
    // Without a Mode the second message adds to the first: Line1 stays in front and Pump1 follows.
    // Both element names are accepted, and reference 999, which nothing is drawn under, is passed
    // over without an error.
    app->Operations().OnSelectAnnotation(context, Element(R"(<Select><AnnotationRef ServerReference="202"/></Select>)"));
    app->Operations().OnSelectAnnotation(context, Element(R"(<Select><AnnotationElement ServerReference="201"/>)"
                                             R"(<AnnotationRef ServerReference="999"/></Select>)"));
    EXPECT_EQ(Selected(), (Names{line->name(), pump->name()}));

    // An item can also be named by its drawing path in `ClientId`. The odd spelling of the mode
    // shows that its letter case does not matter; replacing drops Pump1 and leaves the two named
    // items in message order.
    const std::string byPath = ProxyUtilities::RUZPath(connector);
    app->Operations().OnSelectAnnotation(context, Element(R"(<Select Mode="rePlace"><AnnotationRef ClientId=")" + byPath +
                                             R"("/><AnnotationRef ServerReference="202"/></Select>)"));
    EXPECT_EQ(Selected(), (Names{connector->name(), line->name()}));

    app->Operations().OnDeSelectAnnotation(context, Element(R"(<DeSelect><AnnotationRef ServerReference="301"/></DeSelect>)"));
    EXPECT_EQ(Selected(), Names{line->name()});
    // With All="True" the children do not matter: the one here names an unknown item, yet Line1 is
    // deselected too.
    app->Operations().OnDeSelectAnnotation(context, Element(R"(<DeSelect All="True"><AnnotationRef ServerReference="999"/></DeSelect>)"));
    EXPECT_TRUE(Selected().empty());
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(ServerOperationsTest, ADrawingThatIsNotOpenIsLeftAlone) {
    const auto closed = app->Pump().NewContext(Variant("99"), Variant(""), Variant(""));
    // Line1 is selected in the open drawing beforehand, so a handler that fell back to that
    // drawing would change the selection and be noticed.
    document->SelectSet()->Add(line);
    // Each message goes through all four handlers whatever its root element is called, so both the
    // Replace and the All forms reach every one of them for the drawing that is not open.
    for (const char* xml : {R"(<Select Mode="Replace"><AnnotationRef ServerReference="201"/></Select>)",
                            R"(<DeSelect All="True"/>)", R"(<Highlight Mode="Replace"/>)", R"(<UnHighlight All="True"/>)"}) {
        app->Operations().OnSelectAnnotation(closed, Element(xml));
        app->Operations().OnDeSelectAnnotation(closed, Element(xml));
        app->Operations().OnHighlightAnnotation(closed, Element(xml));
        app->Operations().OnUnHighlightAnnotation(closed, Element(xml));
    }
    EXPECT_EQ(Selected(), Names{line->name()});
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(ServerOperationsTest, HighlightPutsChildrenOnTheLayerOfTheColourBeforeThemAndRestoresTheActiveLayer) {
    document->SelectSet()->Add(line);
    // An object on this layer is the exception: the message names the connector after the colour,
    // but it must stay where it is.
    connector->PutOnLayer("_Pending");
    const auto active = sheet->Layers()->ActiveLayer();
    app->Operations().OnHighlightAnnotation(context, Element(R"(<Highlight><AnnotationRef ServerReference="201"/>)"
                                                R"(<Colour Value="65280"/><AnnotationRef ServerReference="202"/>)"
                                                R"(<AnnotationRef ServerReference="301"/></Highlight>)"));
    // Pump1 comes before any Colour and gets the default 255; Line1 comes after the Colour and
    // gets 65280. The colour's number is part of the layer's name.
    EXPECT_EQ(Layers(), "_Highligh255 _Highligh65280 _Pending");
    EXPECT_EQ(sheet->Layers()->Item("_Highligh65280")->Color(), 65280);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(sheet->Layers()->ActiveLayer(), active);
    // Calculation must be on again after the handler, just as the active layer must be the one
    // from before; the same is checked at the end, after the message with the bad colour.
    EXPECT_TRUE(document->ConstraintCalculation());

    // Replace first unhighlights the sheet; a bad colour is reported and the next child handled.
    app->Operations().OnHighlightAnnotation(context, Element(R"(<Highlight Mode="REPLACE"><Colour Value="x"/>)"
                                                R"(<AnnotationRef ServerReference="202"/></Highlight>)"));
    // Both were highlighted before this message. Pump1, not named again, returns to its own layer,
    // while Line1 is highlighted anew in the default 255 because "x" gave no usable colour.
    EXPECT_EQ(pump->Layer() + " " + line->Layer(), "Pumps _Highligh255");
    ASSERT_EQ(platform.Trace().Errors().size(), 1u);
    EXPECT_EQ(platform.Trace().Errors()[0].Context, "CHXDwgApp::OnHighlightAnnotation");

    app->Operations().OnHighlightAnnotation(context, Element(R"(<Highlight><AnnotationRef ServerReference="201"/></Highlight>)"));
    EXPECT_EQ(pump->Layer(), "_Highligh255");
    app->Operations().OnUnHighlightAnnotation(context, Element(R"(<UnHighlight All="True"><AnnotationRef ServerReference="999"/></UnHighlight>)"));
    EXPECT_EQ(pump->Layer(), "Pumps");
    // Moving objects between highlight layers is display only: none of it may be queued as a
    // change of the drawing.
    EXPECT_EQ(app->ChangeQueue().Events().Count(), 0);
    EXPECT_TRUE(document->ConstraintCalculation());
}

TEST_F(ServerOperationsTest, ComparedAndDeletedObjectsReplaceWhatWasKept) {
    app->Operations().OnComparedObjects(context, Element(R"(<ComparedObjects><AnnotationRef ServerReference="201" Compared="301"/></ComparedObjects>)"));
    // An empty message is valid. The two after it are refused: one gives reference 1 twice, the
    // other lacks the `Compared` attribute.
    app->Operations().OnComparedObjects(context, Element("<ComparedObjects/>"));
    EXPECT_THROW(app->Operations().OnComparedObjects(context, Element(R"(<ComparedObjects><AnnotationRef ServerReference="1" Compared="2"/>)"
                                                         R"(<AnnotationRef ServerReference="1" Compared="3"/></ComparedObjects>)")),
                 AutomationError);
    EXPECT_THROW(app->Operations().OnComparedObjects(context, Element(R"(<ComparedObjects><AnnotationRef ServerReference="1"/></ComparedObjects>)")),
                 AutomationError);

    app->Operations().OnHighlightDeleted(context, Element(R"(<HighlightDeleted><AnnotationRef ServerReference="5"/>)"
                                             R"(<AnnotationRef ServerReference="9"/></HighlightDeleted>)"));
    EXPECT_TRUE(app->IsDeletedObject(5));
    EXPECT_TRUE(app->IsDeletedObject(9));
    EXPECT_FALSE(app->IsDeletedObject(6));
    // Each message replaces the whole set, so an empty one clears it and 5 no longer counts as
    // deleted.
    app->Operations().OnHighlightDeleted(context, Element("<HighlightDeleted/>"));
    EXPECT_FALSE(app->IsDeletedObject(5));
}

TEST_F(ServerOperationsTest, CompareDocOpensTheComparedDrawingIntoThisOne) {
    std::vector<std::string> references;
    // The hook records the reference and returns no drawing, so the test sees what would be opened
    // without opening anything.
    watch->openDrawing = [&](const Variant& reference) {
        references.push_back(reference.ToText());
        return nullptr;
    };
    app->Operations().OnCompareDoc(context, Element(R"(<CompareDoc><Document ServerReference="9" Status="2"/></CompareDoc>)"));
    app->Operations().OnCompareDoc(context, Element(R"(<CompareDoc><Document ServerReference="9" Status=""/></CompareDoc>)"));
    app->Operations().OnCompareDoc(context, Element("<CompareDoc/>"));
    // The reference joins its parts with character 4: document 9, status 2, 0, and this drawing's
    // 12. An empty status keeps its place, hence two separators in a row, and a message without a
    // Document asks for nothing. The literals are split because a hex escape takes in every hex
    // digit that follows: "\x042" would be one character.
    EXPECT_EQ(references, (Names{"9\x04"
                                 "2\x04"
                                 "0\x04"
                                 "12",
                                 "9\x04\x04"
                                 "0\x04"
                                 "12"}));
}

TEST_F(ServerOperationsTest, AbortErrorShowsTheServersTextUnderTheTitle) {
    app->Operations().OnAbortError(context, Element("<AbortError>Deadlock on item 7</AbortError>"));
    ASSERT_EQ(platform.UserInterface().Reports().size(), 1u);
    EXPECT_EQ(platform.UserInterface().Reports()[0].Text, "Deadlock on item 7");
    EXPECT_EQ(platform.UserInterface().Reports()[0].Caption, app->Title());
}

// Line1 is also drawn as server item 5 and represents valve 705. The active window shows the drawing
// from (0, 0) at 5 pixels per unit in 25 rows and sits at (100, 200) on a screen of 15 twips per pixel,
// so the drawing point (2, 1) is its pixel (10, 20) and (0, 5) its top left corner.
class UseExistingTest : public ServerOperationsTest {
protected:
    void SetUp() override {
        ServerOperationsTest::SetUp();
        app->InitialiseObjectAsType(line, ProxyTypes::AnnotationItem);
        DrawServerItem(*map, "5", line);
        const auto represented = QueryInterface<IHXAnnotationItem>(app->NewProxyFromObject(line))->Represents();
        represented->SetServerId("705");
        represented->SetObjectType("Valve");
        window = std::dynamic_pointer_cast<EngineWindow>(engine->ActiveWindow());
        window->SetSize(800, 25);
        window->SetView({0, 0}, 5);
        platform.WindowSystem().SetWindowRect(window->hwnd(), {100, 200, 900, 225});
        server.Answer("DwgAppDiagram::ListUndrawnObjects", {.ResponseText = R"(<Objects><Object Name="V-99" OID="99"/></Objects>)"});
        // Counted last, so that requests made during the set-up stay out of `Sent()`.
        requestsBefore = server.Server().Requests().size();
    }

    void DrawLineFrom(double x1, double y1, double x2, double y2) {
        RuzAs<IRuzLine>(line)->SetStartPoint(x1, y1);
        RuzAs<IRuzLine>(line)->SetEndPoint(x2, y2);
    }

    // The user answers the list with `button` after choosing "V-99"; the list's corner is kept.
    void AnswerList(const char* button) {
        // The action must be queued before the operation runs, since it plays the user once the
        // list is shown. It reads the corner and fills in the choice before the click that answers
        // the list.
        platform.UserInterface().PushFormAction([this, button](IForm& dialog) {
            auto& list = dynamic_cast<HXForm&>(dialog);
            corner = {list.Left(), list.Top()};
            list.Control("Combo1").Text = "V-99";
            dialog.Click(button);
        });
    }

    // The message names the annotation item, 5, and not the valve 705 it represents.
    void UseExisting() { app->Operations().OnUseExisting(context, Element(R"(<Items><Object OID="5"/></Items>)")); }

    // The requests sent since the set-up.
    std::vector<ReceivedRequest> Sent() {
        const auto& requests = server.Server().Requests();
        return {requests.begin() + static_cast<std::ptrdiff_t>(requestsBefore), requests.end()};
    }

    std::shared_ptr<EngineWindow> window;
    // Left and top of the list in twips, as read when it was shown.
    std::vector<int32_t> corner;
    size_t requestsBefore = 0;
};

TEST_F(UseExistingTest, TheChosenObjectReplacesTheRepresentedOneWithoutWaiting) {
    DrawLineFrom(0, 0, 4, 2);
    AnswerList("cmdOK");

    UseExisting();

    // The line's middle (2, 1) is window pixel (10, 20), so screen pixel (110, 220); times 15
    // twips that gives (1650, 3300).
    EXPECT_EQ(corner, (std::vector<int32_t>{1650, 3300}));
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(CanonicalXml(sent[0].RequestText), CanonicalXml(R"(<ListUndrawnObjects Class="Valve"/>)"));
    const ReceivedRequest& replace = sent[1];
    EXPECT_EQ(replace.Method, "DwgAppDiagram::ReplaceObject");
    EXPECT_TRUE(replace.DrawingCall);
    EXPECT_TRUE(replace.Asynchronous);
    // From is the represented object, not item 5, and To is the OID that the server's list gives
    // for the chosen name "V-99".
    EXPECT_EQ(CanonicalXml(replace.RequestText), CanonicalXml(R"(<ReplaceObject From="705" To="99"/>)"));
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(UseExistingTest, ACancelledListOrAnObjectNotDrawnSendsNothingMore) {
    DrawLineFrom(0, 0, 4, 2);
    AnswerList("cmdCancel");
    UseExisting();
    // Neither child leads to a list: 999 is not drawn, and the element naming 5 is not an Object.
    // The counts below therefore still belong to the cancelled call alone.
    app->Operations().OnUseExisting(context, Element(R"(<Items><Object OID="999"/><Other OID="5"/></Items>)"));
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].Method, "DwgAppDiagram::ListUndrawnObjects");
    EXPECT_EQ(platform.UserInterface().Forms().size(), 1u);
}

TEST_F(UseExistingTest, AnItemAtTheWindowsTopLeftCornerOpensTheListAtTheWindowsOwnPosition) {
    // The middle is (0, 5), window pixel (0, 0), which leaves the window's own corner: 100 and 200
    // pixels times 15 twips.
    DrawLineFrom(-1, 4, 1, 6);
    AnswerList("cmdCancel");
    UseExisting();
    EXPECT_EQ(corner, (std::vector<int32_t>{1500, 3000}));
}

TEST_F(UseExistingTest, AListPositionBeyond32BitsOverflowsAndAsksNothing) {
    const struct {
        const char* what;
        double twipsAcross;
        int32_t windowLeft;
    } cases[] = {
        {"too many twips", 1e9, 100},
        {"a window far left, whose pixel sum leaves 32 bits", 15, std::numeric_limits<int32_t>::min()},
    };
    DrawLineFrom(0, 0, 4, 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // In the first case pixel 110 times 1e9 twips is 1.1e11, far above the 32-bit limit of
        // about 2.1e9.
        platform.WindowSystem().SetTwipsPerPixel(c.twipsAcross, 15);
        platform.WindowSystem().SetWindowRect(window->hwnd(), {c.windowLeft, 200, 0, 225});
        EXPECT_EQ(ErrorNumberOf([&] { UseExisting(); }), AutomationErrors::Overflow);
    }
    // The position is worked out before the server is asked and before a form is shown, so an
    // overflow leaves no trace of either.
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(platform.UserInterface().Forms().empty());
}

}  // namespace
