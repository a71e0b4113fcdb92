/*
 * Checks how the engine application tracks its open documents, the active one, their windows and
 * its event subscribers, and what it records of the commands and macros it is given. The tests
 * start from the fixture's document, so the first one they add is Document2. Events are checked
 * through a subscriber that writes each as a line of text, and comparing the whole log proves
 * their order as well as their content. Two flags on that subscriber decide its answers, which the
 * engine takes from the reference arguments of the handlers.
 */
#include <functional>
#include <utility>

#include <gtest/gtest.h>

#include "foundation/automation/InterfaceCast.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ErrorNumber.h"

namespace {

// Set the flags before the action that raises the event, because each handler copies its flag into
// the answer as it runs. Clearing the log between steps keeps the events of the setup out of the
// comparison.
class RecordingEvents : public IRuzApplicationEvents {
public:
    void DocumentOpened(const std::shared_ptr<IRuzDocument>& document, int32_t kind, const Variant&) override {
        Log("Opened " + document->name() + " " + std::to_string(kind));
    }
    void BeforeActiveWindowChanged(const ObjectPtr& window) override {
        // The event hands over a plain object, so the document's name is reached through the
        // window's sheet. The window must therefore still have its sheet when the event is raised.
        Log("WindowChanging " + QueryInterface<IRuzWindow>(window)->Sheet()->Document()->name());
    }
    void BeforeWindowClose(const ObjectPtr& window, const Variant&) override {
        Log("WindowClosing " + QueryInterface<IRuzWindow>(window)->Sheet()->Document()->name());
    }
    void ValidateLocatedObject(int32_t kind, const std::shared_ptr<IRuzObject>& object, bool& reject) override {
        Log("Located " + std::to_string(kind) + " " + object->name());
        reject = rejectLocated;
    }
    void DocumentActivated(const std::shared_ptr<IRuzDocument>& document) override { Log("Activated " + document->name()); }
    void BeforeDocumentClose(const std::shared_ptr<IRuzDocument>& document, bool saving, bool& cancel) override {
        Log("BeforeClose " + document->name() + (saving ? " saving" : ""));
        cancel = cancelClose;
    }
    void SheetCreated(const std::shared_ptr<IRuzSheet>& sheet) override { Log("SheetCreated " + sheet->name()); }

    std::string log;
    bool cancelClose = false;
    bool rejectLocated = false;

private:
    void Log(const std::string& line) { log += line + "\n"; }
};

using EngineApplicationTest = EngineFixture;

TEST_F(EngineApplicationTest, DocumentsStayInOpenOrderAndTheActiveOneFollowsOpeningAndClosing) {
    auto second = engine->AddDocument();
    auto third = engine->AddDocument();
    // Both sides are brought to the same interface type, so that the comparison is about one
    // object and not about different base parts of it.
    EXPECT_EQ(engine->ActiveDocument().get(), static_cast<IRuzDocument*>(third.get()));
    engine->Activate(document);
    EXPECT_EQ(engine->ActiveDocument().get(), static_cast<IRuzDocument*>(document.get()));

    // Closes the document that is both first and active. The others move up one position, and the
    // active place goes to the last in the list, not to the next one.
    document->Close(false);
    auto documents = engine->Documents();
    ASSERT_EQ(documents->Count(), 2);
    EXPECT_EQ(documents->Item(1)->name(), "Document2");
    EXPECT_EQ(documents->Item(2)->name(), "Document3");
    EXPECT_EQ(engine->ActiveDocument().get(), static_cast<IRuzDocument*>(third.get()));  // the last one open
    EXPECT_EQ(ErrorNumberOf([&] { sheet->name(); }), kEngineCallFailed);                // closed with its document

    third->Close(false);
    second->Close(false);
    EXPECT_EQ(engine->ActiveDocument(), nullptr);
}

TEST_F(EngineApplicationTest, ClosingWithSaveNeedsAFileAndOtherwiseKeepsTheDocumentOpen) {
    // The fixture's document has no file yet, so saving fails. The count and the readable sheet
    // show that the failure came before anything was closed.
    EXPECT_EQ(ErrorNumberOf([&] { document->Close(true); }), 5);
    EXPECT_EQ(engine->Documents()->Count(), 1);
    EXPECT_EQ(sheet->name(), "Sheet1");
}

TEST_F(EngineApplicationTest, MembershipAsksWhetherAnObjectLiesInADocument) {
    auto other = engine->AddDocument();
    EXPECT_TRUE(engine->IsObjectInDocument(body, document));
    // A document counts as lying in itself. The application does not lie in any document, and a
    // null on either side gives false instead of an error.
    EXPECT_TRUE(engine->IsObjectInDocument(document, document));
    EXPECT_FALSE(engine->IsObjectInDocument(body, other));
    EXPECT_FALSE(engine->IsObjectInDocument(engine, document));
    EXPECT_FALSE(engine->IsObjectInDocument(nullptr, document));
    EXPECT_FALSE(engine->IsObjectInDocument(body, nullptr));
}

TEST_F(EngineApplicationTest, KeepsTheStatusBarTheCommandsRunAndTheLibraryObject) {
    engine->SetStatusBar("Commit");
    EXPECT_EQ(engine->StatusBar(), "Commit");
    engine->RunCommand(12094);
    engine->RunCommand(-7899);
    // Commands are recorded in the order they were run, negative numbers included.
    EXPECT_EQ(engine->CommandsRun(), (std::vector<int32_t>{12094, -7899}));
    engine->RunMacro("Flow\"OneShot");
    EXPECT_EQ(engine->MacrosRun(), (std::vector<std::string>{"Flow\"OneShot"}));
    sheet->Repaint();
    EXPECT_EQ(sheet->Repaints(), 1);
    // The control is reached as a client would reach it, through the panes and an interface cast,
    // while the engine's own access to it shows the call as text.
    InterfaceCast<IStockpilePaneControl>(engine->Panes()->Item("Stockpile")->Control())->SetObjectMapReference("M7", "17");
    EXPECT_EQ(engine->StockpileControl().Calls(), (std::vector<std::string>{"SetObjectMapReference(M7,17)"}));
    EXPECT_EQ(engine->hwnd(), EngineApplication::kMainWindowHandle);

    EXPECT_EQ(engine->dbserver(), nullptr);
    auto library = std::make_shared<AutomationObject>();
    engine->SetDbserver(library);
    EXPECT_EQ(engine->dbserver(), library);
    library.reset();  // the host owns it; the engine does not keep it alive
    EXPECT_EQ(engine->dbserver(), nullptr);
}

TEST_F(EngineApplicationTest, WindowAndLocateEventsNameTheirWindowAndTakeTheSubscribersAnswer) {
    auto events = std::make_shared<RecordingEvents>();
    engine->Advise(events);
    const auto second = engine->AddDocument();
    const auto window = document->AddWindow();
    EXPECT_EQ(document->Windows()->Count(), 2);
    // Adding the second document raised events of its own, which are not part of this check.
    events->log.clear();

    // The second document is active at this point, so going to a window of the first one raises
    // the window event and then the activation.
    engine->ChangeActiveWindow(window, document);
    EXPECT_EQ(engine->ActiveDocument().get(), static_cast<IRuzDocument*>(document.get()));
    document->CloseWindow(window);
    EXPECT_EQ(document->Windows()->Count(), 1);
    // The return value is the subscriber's reject flag: false while it is unset, true once it is
    // set. Both offers are logged either way.
    EXPECT_FALSE(engine->OfferLocatedObject(2, line));
    events->rejectLocated = true;
    EXPECT_TRUE(engine->OfferLocatedObject(1, line));
    EXPECT_EQ(events->log, "WindowChanging Document1\nActivated Document1\nWindowClosing Document1\nLocated 2 Line1\nLocated 1 Line1\n");

    // A drawing from a file is opened as kind 2; its sheets are not new.
    const std::string file = platform.Files().GetSpecialFolder(SpecialFolder::Temporary) + "\\drawing.rdw";
    second->SaveAs(file);
    second->Close(false);
    events->log.clear();
    engine->Documents()->Open(file, false);
    // The document's name after opening is left open: only its first letter is checked, then the
    // kind and the activation that follows. Starting with "Opened" also shows that no sheet event
    // came first.
    EXPECT_EQ(events->log.substr(0, 8), "Opened D");
    EXPECT_NE(events->log.find(" 2\nActivated"), std::string::npos);
}

TEST_F(EngineApplicationTest, RaisesDocumentEventsSynchronouslyToLiveSubscribers) {
    auto events = std::make_shared<RecordingEvents>();
    auto dropped = std::make_shared<RecordingEvents>();
    engine->Advise(events);
    engine->Advise(dropped);
    // The test gives up its reference without calling Unadvise, and the events below must still
    // reach the other subscriber.
    dropped.reset();

    auto second = engine->AddDocument();
    second->AddSheet();
    engine->Activate(document);
    engine->Activate(document);  // already active: no event
    events->cancelClose = true;
    // The handler cancels this close, so the document stays and the count is still 2. The second
    // attempt asks again, which is why the log has two BeforeClose lines.
    second->Close(false);
    EXPECT_EQ(engine->Documents()->Count(), 2);
    events->cancelClose = false;
    second->Close(false);
    engine->Unadvise(events);
    engine->AddDocument();

    // A new document reports its sheet first, then its opening as kind 1, then its activation.
    // Closing Document2 adds no activation because Document1 was already active, and the document
    // added after Unadvise leaves no line.
    EXPECT_EQ(events->log,
              "SheetCreated Sheet1\nOpened Document2 1\nActivated Document2\nSheetCreated Sheet2\nActivated Document1\n"
              "BeforeClose Document2\nBeforeClose Document2\n");
}

// An event goes to the subscribers there were as it began: one that a handler drops still hears
// it, one that a handler adds hears the next.
TEST_F(EngineApplicationTest, SubscribersChangedByAHandlerTakeEffectFromTheNextEvent) {
    struct Rewiring : RecordingEvents {
        std::function<void()> onActivated;
        void DocumentActivated(const std::shared_ptr<IRuzDocument>& document) override {
            RecordingEvents::DocumentActivated(document);
            // The function is taken out of the member before it is called, so the rewiring happens
            // at the first activation only.
            if (onActivated) std::exchange(onActivated, nullptr)();
        }
    };
    auto first = std::make_shared<Rewiring>();
    auto dropped = std::make_shared<RecordingEvents>();
    auto added = std::make_shared<RecordingEvents>();
    engine->Advise(first);
    engine->Advise(dropped);
    first->onActivated = [&] {
        engine->Unadvise(dropped);
        engine->Advise(added);
    };
    // This activation triggers the rewiring. The dropped observer still hears "Activated
    // Document2" because it was subscribed when the event began, and the added one first hears
    // "Activated Document1".
    auto second = engine->AddDocument();
    engine->Activate(document);

    EXPECT_EQ(dropped->log, "SheetCreated Sheet1\nOpened Document2 1\nActivated Document2\n");
    EXPECT_EQ(added->log, "Activated Document1\n");
}

}  // namespace
