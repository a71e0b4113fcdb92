/*
 * Drives the engine through opening, activating, closing and window changes and checks what the
 * application's document handling does in response. Events normally reach it through the engine,
 * as when AddDocument or Close is called, while a few tests call the handler directly to isolate
 * one step. Results are read back from the documents, the stored preferences, the requests sent to
 * the server and the error trace. SetUp logs on first, and Drawing then opens a document before
 * turning it into a server drawing, so the opening event runs before the server's values are
 * there.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/PreferenceSets.h"
#include "core/HXCnst.h"
#include "core/ProxyKinds.h"
#include "core/Settings.h"
#include "tests/support/ServerDrawings.h"

namespace {

using Strings = std::vector<std::string>;

// The application object as the host makes it, logged on, with the engine's events wired in.
class DocumentEventsTest : public ServerTest {
protected:
    void SetUp() override { LogOnForDrawings(app, engine, server, platform); }

    // A drawing opened in the editor and then loaded from the server as drawing `id`.
    std::shared_ptr<EngineDocument> Drawing(const std::string& id, const std::string& status,
                                            const std::string& diagramType = "") {
        const auto document = engine->AddDocument();
        MakeServerDrawing(*app, document, id, status);
        Set(document, "DiagramType", Variant(diagramType));
        return document;
    }
    // Writes the value into the drawing's attribute set; the tests then raise the event or call
    // the handler whose reaction they check.
    static void Set(const std::shared_ptr<EngineDocument>& document, const std::string& name, const Variant& value) {
        HXCnst::GetAttributeSet(document, HXCnst::kDocumentSet)->Item(name)->SetValue(value);
    }
    // Windows are numbered from 1, and the captions come back in that order.
    static Strings Captions(EngineDocument& document) {
        Strings captions;
        for (int32_t n = 1; n <= document.Windows()->Count(); ++n) captions.push_back(document.Windows()->Item(n)->Caption());
        return captions;
    }
    // Set firstCall to the server's call count just before the action under test, or the log-on's
    // own requests are included.
    Strings Sent() { return RequestsSince(server.Server(), firstCall); }
    // Spacing is stored as text and the index count as a number. A drawing picks them up when it
    // opens, so call this before opening it.
    void StoreGrid(const std::string& spacing, int32_t indexCount) {
        PreferenceSets::SetPrefString("VelmorQuobrin", "GridSpacing", spacing);
        PreferenceSets::SetPrefDWORD("VelmorQuobrin", "GridIndexCount", indexCount);
    }

    std::shared_ptr<EngineApplication> engine = EngineApplication::Create();
    std::shared_ptr<CHXDwgApp> app = CHXDwgApp::Create();
    int32_t firstCall = 0;
};

TEST_F(DocumentEventsTest, OpeningTagsTheDrawingAndTurnsOnOnlyTheExactDrawItemsOnce) {
    // Both items exist before the first document opens, because that opening is what switches on
    // the one named exactly "draw".
    const auto draw = engine->AddItem("draw");
    const auto capitalised = engine->AddItem("Draw");
    const auto first = engine->AddDocument();
    EXPECT_TRUE(draw->Switch());
    EXPECT_FALSE(capitalised->Switch());
    // Switched off by hand so that a second pass over the items would show.
    draw->SetSwitch(false);
    engine->AddDocument();
    EXPECT_FALSE(draw->Switch());  // only the first opening

    EXPECT_EQ(ProxyTypeOfObject(first), ProxyTypes::Document);
    EXPECT_EQ(HXCnst::GetAttributeSet(first, HXCnst::kDocumentSet)->Item("DiagramName")->Value().ToText(), "Document1");
    EXPECT_EQ(engine->CommandEnabled(57602), std::optional<bool>(true));
    // The tick is compared with the option's current value, so the test does not depend on the
    // option's default.
    EXPECT_EQ(engine->CommandChecked(12089), std::optional<bool>(app->Options("View_EmphasizeReadOnly").ToBoolean()));
    EXPECT_FALSE(first->WindowsList().Items().Item(1)->DisplaySwitch());
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(DocumentEventsTest, AnOwnKindFileIsRefusedInAnyLetterCaseOnlyWhileNotAllowed) {
    const std::string folder = platform.Files().GetSpecialFolder(SpecialFolder::Temporary) + "\\";
    const auto saved = engine->AddDocument();
    saved->SaveAs(folder + "plant.QBN");
    // Leaves two files on disk, one with each letter case of the ending, and closing afterwards
    // lets the document count below start from zero.
    saved->SaveAs(folder + "other.qbn");  // a second file of the same drawing
    saved->Close(false);

    app->SetAllowOwnDrawingFiles(false);
    const auto refused = engine->OpenDocument(folder + "plant.QBN", true);
    ASSERT_EQ(platform.UserInterface().Messages().size(), 1u);
    EXPECT_EQ(platform.UserInterface().Messages()[0].Prompt, "The application cannot open a .qbn file");
    EXPECT_EQ(platform.UserInterface().Messages()[0].Buttons, 48);
    EXPECT_EQ(platform.UserInterface().Messages()[0].Title, "Quobrin");
    // The refused document does not stay open; the warning alone would not prove that.
    EXPECT_EQ(engine->Documents()->Count(), 0);

    app->SetAllowOwnDrawingFiles(true);
    const auto allowed = engine->OpenDocument(folder + "other.qbn", true);
    EXPECT_EQ(ProxyTypeOfObject(allowed), ProxyTypes::Document);
    // Still the one message from the refusal, so the allowed opening showed none.
    EXPECT_EQ(platform.UserInterface().Messages().size(), 1u);
}

TEST_F(DocumentEventsTest, GridAndStylesComeFromTheStoredGridOrItsDefaultsAndTheGridIsStoredOnlyWhenSaving) {
    // Opened before anything is stored, so its windows get the defaults of 0.001 and 5.
    const auto plain = engine->AddDocument();
    for (int32_t n = 1; n <= plain->Windows()->Count(); ++n) {
        const auto window = plain->Windows()->Item(n);
        EXPECT_TRUE(window->GridOn());
        EXPECT_DOUBLE_EQ(window->GridSpacing(), 0.001);
        EXPECT_EQ(window->GridIndexCount(), 5);
    }
    EXPECT_EQ(plain->Setting(), 61);
    EXPECT_EQ(plain->StyleItems()->Item(1)->Setting(), 12);
    EXPECT_EQ(plain->StyleItems()->Item(1)->SubObject()->Setting(), 12);

    StoreGrid("0.0025", 4);
    const auto stored = engine->AddDocument();
    EXPECT_DOUBLE_EQ(stored->Windows()->Item(1)->GridSpacing(), 0.0025);
    EXPECT_EQ(stored->Windows()->Item(1)->GridIndexCount(), 4);

    // Closing without saving keeps what is stored; saving stores the first window's grid.
    stored->Windows()->Item(1)->SetGridSpacing(0.5);
    stored->Windows()->Item(1)->SetGridIndexCount(7);
    stored->Close(false);
    std::string spacing;
    int32_t count = 0;
    ASSERT_TRUE(PreferenceSets::GetPrefString("VelmorQuobrin", "GridSpacing", spacing));
    EXPECT_EQ(spacing, "0.0025");
    plain->SaveAs(platform.Files().GetSpecialFolder(SpecialFolder::Temporary) + "\\plain.rdw");
    // Changed after SaveAs, so the stored 0.5 and 7 can only come from the save made by
    // Close(true).
    plain->Windows()->Item(1)->SetGridSpacing(0.5);
    plain->Windows()->Item(1)->SetGridIndexCount(7);
    plain->Close(true);
    ASSERT_TRUE(PreferenceSets::GetPrefString("VelmorQuobrin", "GridSpacing", spacing));
    ASSERT_TRUE(PreferenceSets::GetPrefDWORD("VelmorQuobrin", "GridIndexCount", count));
    EXPECT_EQ(spacing, "0.5");
    EXPECT_EQ(count, 7);
}

TEST_F(DocumentEventsTest, ADrawingWhoseSwitchIsOnKeepsItsGridAndStyles) {
    const auto document = engine->AddDocument();
    document->SetSwitch(true);
    document->SetSetting(0);
    document->Windows()->Item(1)->SetGridOn(false);
    StoreGrid("0.0025", 4);
    // The first opening already gave this drawing its grid and styles, so the handler is called
    // again by hand. Had it ignored the switch, the grid would be on, the spacing 0.0025 and the
    // setting no longer 0.
    app->DocumentHandler().OnDocumentOpened(document, 1);
    EXPECT_FALSE(document->Windows()->Item(1)->GridOn());
    EXPECT_DOUBLE_EQ(document->Windows()->Item(1)->GridSpacing(), 0.001);
    EXPECT_EQ(document->Setting(), 0);
}

TEST_F(DocumentEventsTest, ActivatingADrawingWithATypeTellsThePanesAndKeepsThePPIDFlag) {
    // The flag follows the template that the drawing's type is based on: "T" is based on PPID,
    // while "U" further down has no such entry and clears the flag.
    engine->SymbolLibraryControl().SetTemplate("T", "PPID");
    const auto typed = Drawing("40", "1", "T");
    engine->ClearCommandStateLog();
    app->DocumentActivated(typed);
    EXPECT_TRUE(app->DocumentHandler().IsPPIDDocument());
    EXPECT_EQ(engine->SymbolLibraryControl().Calls(), (Strings{"TemplateBasedOn(T)", "ResetTree(T)"}));
    EXPECT_EQ(engine->StockpileControl().Calls(), Strings{"DocumentActivated(T,40)"});
    EXPECT_FALSE(engine->CommandStateLog().empty());
    EXPECT_EQ(Captions(*typed), Strings{"(Current) :1"});

    // No type: the panes are left alone and the flag stays; commands and captions still follow.
    const auto untyped = Drawing("41", "2");
    engine->ClearCommandStateLog();
    app->DocumentActivated(untyped);
    // Left over from the typed drawing activated before, since a drawing without a type does not
    // touch it.
    EXPECT_TRUE(app->DocumentHandler().IsPPIDDocument());
    // The call lists add up over the test, so unchanged sizes of 2 and 1 show that the panes
    // received nothing new.
    EXPECT_EQ(engine->SymbolLibraryControl().Calls().size(), 2u);
    EXPECT_EQ(engine->StockpileControl().Calls().size(), 1u);
    EXPECT_FALSE(engine->CommandStateLog().empty());
    EXPECT_EQ(Captions(*untyped), Strings{"(Submitted) :1"});

    // The drawing's own request for its command states goes the same way.
    Set(untyped, "DiagramType", Variant("U"));
    // Setting the read-only flag through the proxy asks for fresh command states, which here also
    // passes the new type on to the panes.
    QueryInterface<IHXDocument>(app->NewProxyFromObject(untyped))->SetReadOnly(false);
    EXPECT_FALSE(app->DocumentHandler().IsPPIDDocument());
    EXPECT_EQ(engine->StockpileControl().Calls().back(), "DocumentActivated(U,41)");
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(DocumentEventsTest, WindowCaptionsShowTheDrawingsStatusPerWindow) {
    const auto document = Drawing("40", "1");
    document->AddWindow();
    // Read-only replaces the status text only at status 1: status 2 still shows "(Submitted)" when
    // read-only. A blank drawing id or an empty status leaves the captions untouched.
    const struct {
        std::string diagramId, status;
        bool readOnly;
        Strings captions;
    } cases[] = {
        {"40", "1", true, {"(ReadOnly) :1", "(ReadOnly) :2"}},
        {"40", "1", false, {"(Current) :1", "(Current) :2"}},
        {"40", "2", true, {"(Submitted) :1", "(Submitted) :2"}},
        {"40", "3", false, {"(Checked) :1", "(Checked) :2"}},
        {" ", "4", false, {"", ""}},
        {"40", "", false, {"", ""}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.diagramId + "/" + test.status);
        // Captions are emptied before each case, so text from the previous one cannot pass for a
        // result.
        for (int32_t n = 1; n <= 2; ++n) document->Windows()->Item(n)->SetCaption("");
        Set(document, "DiagramId", Variant(test.diagramId));
        Set(document, "DocumentStatus", Variant(test.status));
        Set(document, "ReadOnly", Variant(test.readOnly));
        app->DocumentHandler().RefreshWindowCaptions(document);
        EXPECT_EQ(Captions(*document), test.captions);
    }
    // A null document must be accepted without a crash.
    app->DocumentHandler().RefreshWindowCaptions(nullptr);
}

TEST_F(DocumentEventsTest, ChangingOrClosingAWindowRefreshesTheCaptionsOfItsDrawing) {
    const auto document = Drawing("40", "2");
    const auto second = document->AddWindow();
    engine->ChangeActiveWindow(second, document);
    EXPECT_EQ(Captions(*document), (Strings{"(Submitted) :1", "(Submitted) :2"}));
    // The new status appears in the caption only once a window event follows, here the closing of
    // the second window.
    Set(document, "DocumentStatus", Variant("3"));
    document->CloseWindow(second);
    EXPECT_EQ(Captions(*document), Strings{"(Checked) :1"});
    app->DocumentHandler().OnBeforeActiveWindowChanged(std::make_shared<AutomationObject>());  // not a window: nothing
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(DocumentEventsTest, ClosingAServerDrawingTellsTheServerAndForgetsItsMapAndHighlights) {
    const auto first = Drawing("40", "1");
    const auto last = Drawing("41", "1");
    // Added by number but looked up as text below, so both forms must lead to the same entry.
    app->AddHighlightedItem(41, 7);
    // Hidden before the close because closing a drawing stores the visibility of the panes; the
    // Gapping pane is then stored as hidden and the stockpile as visible.
    engine->PaneList().Items().Item("Gapping")->SetVisible(false);
    firstCall = server.Server().CallCount();
    first->Close(false);
    EXPECT_EQ(Sent(), Strings{R"(DwgAppDiagram::Close async <Document ServerReference="40" Status="1"/>)"});
    EXPECT_EQ(app->GetDocumentAnnotationMap("40", "1"), nullptr);
    EXPECT_EQ(app->DocumentHandler().TemporaryFolders().back(), "DOC-40");
    // Command 57602 stays on while a drawing is open and goes off when the last one closes.
    EXPECT_EQ(engine->CommandEnabled(57602), std::optional<bool>(true));  // another drawing is open
    EXPECT_FALSE(Settings().GapBarVisible());
    EXPECT_TRUE(Settings().StockpileVisible());

    // Closing drawing 40 must leave the highlights of drawing 41 alone; they go when 41 itself
    // closes.
    EXPECT_TRUE(app->Highlighter().HighlightedItems().IsHighlighted("41", "7"));
    last->Close(false);
    EXPECT_EQ(engine->CommandEnabled(57602), std::optional<bool>(false));
    EXPECT_EQ(app->GetDocumentAnnotationMap("41", "1"), nullptr);
    EXPECT_FALSE(app->Highlighter().HighlightedItems().IsHighlighted("41", "7"));

    // The editor's own ".qbn" drawings are left alone, matched in their letter case only.
    const auto own = engine->AddDocument(ruzDocument, "x.qbn");
    const auto other = engine->AddDocument(ruzDocument, "y.QBN");
    const size_t folders = app->DocumentHandler().TemporaryFolders().size();
    firstCall = server.Server().CallCount();
    own->Close(false);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(app->DocumentHandler().TemporaryFolders().size(), folders);
    other->Close(false);
    EXPECT_EQ(app->DocumentHandler().TemporaryFolders().size(), folders + 1);
}

TEST_F(DocumentEventsTest, ANewSheetGetsThePendingLayerWithoutChangingTheActiveLayer) {
    const auto document = engine->AddDocument();
    const auto sheet = document->ActiveSheet();
    ASSERT_NE(sheet->Layers()->Item("_Pending"), nullptr);
    // The layer is added without becoming the active one, so new objects do not land on it by
    // accident.
    EXPECT_EQ(sheet->Layers()->ActiveLayer()->Name(), "Default");
    const auto& entries = std::static_pointer_cast<EngineSheet>(sheet)->OverrideTable()->Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], (EngineDisplayOverride{"_Pending", 3, 0xC0C0C0, 0.0, "", true, false, 9}));
    // Sheets added later get the layer too, not just the one a document starts with.
    const auto added = document->AddSheet();
    EXPECT_NE(added->Layers()->Item("_Pending"), nullptr);
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(DocumentEventsTest, AUsersLocateRejectsOnlyNonSymbolsOfAnotherDrawing) {
    const auto first = engine->AddDocument();
    const auto firstSheet = std::static_pointer_cast<EngineSheet>(first->HeldObjects().Item(1));
    const auto line = firstSheet->Add(ruzLine2d);
    const auto symbol = firstSheet->Add(ruzSymbol2d);
    // Makes the first document inactive, so its line and symbol now belong to another drawing than
    // the active one.
    engine->AddDocument();  // now the active one
    // True means that the object is turned down. That takes all three conditions: 2 as the first
    // argument, an object that is not a symbol, and a drawing that is not active. Each check below
    // removes one of them.
    EXPECT_TRUE(engine->OfferLocatedObject(2, line));
    EXPECT_FALSE(engine->OfferLocatedObject(2, symbol));
    EXPECT_FALSE(engine->OfferLocatedObject(1, line));
    engine->Activate(first);
    EXPECT_FALSE(engine->OfferLocatedObject(2, line));
}

}  // namespace
