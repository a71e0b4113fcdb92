/*
 * Runs the command that tells the user about an aborted server transaction, from the stored abort
 * to the end of the command. Run stores the drawing reference and error text in the application,
 * queues the user's action and starts the command. If the drawing is open, a dialog offers to
 * close or reload it; if not, the text is merely reported. Outcome gathers forms, reports,
 * closings, openings and the command's state into one text, so comparing it also catches events
 * that should not have happened.
 */
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CHXDwgApp.h"
#include "core/HXCnst.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ServerFixture.h"
#include "tests/support/WatchedApplication.h"
#include "workspace/SvrAbort.h"

namespace {

constexpr char kCaption[] = "Server Transaction Aborted";
constexpr char kTitle[] = "Velmor Plantwork - Drawing Editor (server)";
// "Pump house" is the DiagramName the fixture gives its document, so the two have to change
// together.
constexpr char kMessage[] =
    "A server transaction updating drawing Pump house has aborted, this drawing must be re-loaded from the server "
    "or closed";

// Records every document the editor closes, with whether it saved it.
struct CloseLog : IRuzApplicationEvents {
    void BeforeDocumentClose(const std::shared_ptr<IRuzDocument>& closing, bool saving, bool&) override {
        lines.push_back(std::dynamic_pointer_cast<IRuzObject>(closing)->name() + (saving ? " saved" : " not saved"));
    }
    std::vector<std::string> lines;
};

// Document1 is drawing "D1" at status "2", named "Pump house", open in the editor whose application
// object keeps the abort; the transaction-abort command is ready to start.
class SvrAbortTest : public EngineFixture {
protected:
    SvrAbortTest() {
        HXCnst::CreateAnnotationItemAttributeSet(document);
        HXCnst::GetAttributeSet(document, HXCnst::kAnnotationItemSet)->Item("ProxyType")->SetValue(ProxyTypes::Document);
        HXCnst::CreateDocumentAttributeSet(document);
        auto set = HXCnst::GetAttributeSet(document, HXCnst::kDocumentSet);
        set->Item("ClientId")->SetValue("DOC1");
        set->Item("DiagramId")->SetValue("D1");
        set->Item("DiagramName")->SetValue("Pump house");
        set->Item("DocumentStatus")->SetValue("2");
        // Ties drawing D1 at status 2 to the document's ClientId, DOC1, written with a leading
        // "!". The tests refer to this drawing as "D1 2"; "D9 2" has no entry and so counts as not
        // open.
        application->DocumentMaps()->Add(HXAnnotationMaps::Key("D1", "2"), "!DOC1");
        application->SetRUZApplication(engine);
        engine->SetDbserver(application);
        engine->Advise(closes);
        // Switched off here so that a test can see the command switch it on again.
        engine->SetInteractive(false);
        abort.Command_Initialize(command);
    }

    // Runs the command on the abort given, the user doing `action` in the dialog if it shows.
    void Run(const Variant& item, const std::string& text, FormAction action = nullptr) {
        // The abort and the user's action both have to be in place before Start, because the
        // dialog is shown and answered during that call.
        application->SetLastTransactionAbort(item, text);
        if (action) platform.UserInterface().PushFormAction(std::move(action));
        command->Start();
    }

    // What the user saw and what became of the drawing and the command, one line each.
    std::string Outcome() {
        // Lines are grouped by kind and not by time. When a reload closes the drawing and then
        // fails to open it, the report still stands before the "closed" line, although it came
        // later.
        std::ostringstream out;
        for (const auto& form : platform.UserInterface().Forms()) out << "dialog " << form.Caption << "\n";
        for (const auto& report : platform.UserInterface().Reports())
            out << "report " << report.Text << " | " << report.SecondText << " | " << report.Caption << "\n";
        for (const auto& line : closes->lines) out << "closed " << line << "\n";
        for (const auto& reference : opened) out << "opened " << reference << "\n";
        out << (command->Terminated() ? "ended" : "running") << "\n";
        return out.str();
    }

    TestServer server;
    std::shared_ptr<ApplicationWatch> watch = std::make_shared<ApplicationWatch>();
    std::shared_ptr<CHXDwgApp> application = MakeWatchedApplication(watch);
    std::shared_ptr<CloseLog> closes = std::make_shared<CloseLog>();
    std::shared_ptr<EngineCommand> command = engine->NewCommand();
    SvrAbort abort;
    std::vector<std::string> opened;
};

TEST_F(SvrAbortTest, AnAbortOfADrawingThatIsNotOpenIsOnlyReportedAndEndsTheCommand) {
    Run("D9 2", "Deadlock on D9");

    // The second text of the report is empty, which leaves two bars with only blanks between them.
    EXPECT_EQ(Outcome(), std::string("report Deadlock on D9 |  | ") + kTitle + "\nended\n");
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(SvrAbortTest, AnAbortOfAnOpenDrawingShowsTheDialogNamingItUntilTheUserAnswers) {
    std::string shownText;
    Run("D1 2", "Deadlock", [&](IForm& dialog) {
        shownText = dynamic_cast<HXForm&>(dialog).Control("Text1").Text;
        // The command must still be running while the dialog waits; the button pressed next is
        // what ends it.
        EXPECT_FALSE(command->Terminated());
        dialog.Click("cmdCloseDwg");
    });

    EXPECT_EQ(shownText, kMessage);
    EXPECT_EQ(Outcome(), std::string("dialog ") + kCaption + "\nclosed Document1 not saved\nended\n");
}

TEST_F(SvrAbortTest, TheDetailsAreShownOnRequestAndTheDialogStays) {
    Run("D1 2", "Deadlock victim", [&](IForm& dialog) {
        dialog.Click("lblViewError");
        EXPECT_TRUE(dialog.Visible());
        dialog.Click("cmdCloseDwg");
    });

    ASSERT_EQ(platform.UserInterface().Reports().size(), 1u);
    EXPECT_EQ(platform.UserInterface().Reports()[0].Text, "Deadlock victim");
    EXPECT_EQ(platform.UserInterface().Reports()[0].Caption, kTitle);
}

TEST_F(SvrAbortTest, TheEditorTakingTheFocusHidesTheDialogButLeavesTheCommandRunning) {
    // Interrupting the command plays the loss of focus. No button is pressed, so the drawing is
    // not closed and the command does not end.
    Run("D1 2", "Deadlock", [&](IForm&) { command->Interrupt(); });

    EXPECT_EQ(Outcome(), std::string("dialog ") + kCaption + "\nrunning\n");
    EXPECT_EQ(platform.UserInterface().WindowPlacements().size(), 1u);
}

// Find reports the reference that is no text and finds nothing; the command then has no drawing
// to show and shows the (empty) abort text.
TEST_F(SvrAbortTest, ACommandWithNoAbortToShowIsReportedAndEnded) {
    Run(Variant::Null(), "");

    EXPECT_EQ(Outcome(), std::string("report  |  | ") + kTitle + "\nended\n");
    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Context, "CHXDwgApp::IHXDwgDrawings_Find");
    EXPECT_EQ(errors[0].Number, AutomationErrors::TypeMismatch);
    EXPECT_EQ(errors[0].Message, "invalid argument type");
}

// One way out of the dialog: a button, or the window's close button when `control` is nothing.
struct WayOut {
    const char* what;
    const char* control;
    // Makes the engine's close fail. The drawing then stays open, and a reload stops before it
    // tries to open anything.
    bool closeFails;
    // Leaves out the test's own open callback, so that the application's real open runs and fails.
    bool openFails;
    const char* outcome;  // after the dialog line
};

// gtest finds this function through the parameter's type when it prints a case; without it a
// failure would show the struct as raw bytes.
void PrintTo(const WayOut& wayOut, std::ostream* out) { *out << wayOut.what; }

class SvrAbortWayOutTest : public SvrAbortTest, public ::testing::WithParamInterface<WayOut> {};

TEST_P(SvrAbortWayOutTest, HidesTheDialogBehindTheEditorAndEndsTheCommand) {
    const WayOut& c = GetParam();
    // The callback notes the reference and returns a null document, which the command accepts as a
    // finished reload without any report.
    if (!c.openFails)
        watch->openDrawing = [this](const Variant& reference) {
            opened.push_back(reference.ToText());
            return std::shared_ptr<IHXDocument>();
        };
    Run("D1 2", "Deadlock", [&](IForm& dialog) {
        // Set inside the action and not before Run, so that engine calls made while the dialog is
        // being opened do not use up the count of 1.
        if (c.closeFails) engine->Calls().FailCall(1);  // the close is the button's first engine call
        if (c.control)
            dialog.Click(c.control);
        else
            dialog.Close();
        // The dialog must be hidden by the time the click or close returns, not just once the
        // command has ended.
        EXPECT_FALSE(dialog.Visible());
    });

    EXPECT_EQ(Outcome(), std::string("dialog ") + kCaption + "\n" + c.outcome);
    const auto& placements = platform.UserInterface().WindowPlacements();
    ASSERT_EQ(placements.size(), 1u);
    EXPECT_EQ(placements[0].Window, EngineApplication::kMainWindowHandle);
    EXPECT_EQ(placements[0].BehindForm, kCaption);
    // Both buttons make the editor interactive again, even when closing or opening fails. Closing
    // the window leaves the false that the fixture set.
    EXPECT_EQ(engine->Interactive(), c.control != nullptr);
    const bool reloading = c.control && std::string(c.control) == "cmdReOpenDwg";
    const std::vector<int32_t> pointers = {MousePointer::Hourglass, MousePointer::Default};
    // Only a reload shows the hourglass. The default pointer must come back even when closing or
    // opening fails, so the three reload cases expect the same pair.
    EXPECT_EQ(platform.UserInterface().MousePointers(), reloading ? pointers : std::vector<int32_t>());
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

// The last argument builds the test names from `what`, so each value has to be unique and made of
// letters, digits or underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(
    Buttons, SvrAbortWayOutTest,
    ::testing::Values(
        WayOut{"ReLoad", "cmdReOpenDwg", false, false, "closed Document1 not saved\nopened D1 2\nended\n"},
        // The test application has no workspace, so a real open fails at its first request.
        WayOut{"ReLoadWhenOpeningFails", "cmdReOpenDwg", false, true,
               "report Object variable or With block variable not set | Error occured opening document | \n"
               "closed Document1 not saved\nended\n"},
        WayOut{"ReLoadWhenClosingFails", "cmdReOpenDwg", true, false,
               "report Automation error: Close failed | Error occured closing document | \nended\n"},
        WayOut{"Close", "cmdCloseDwg", false, false, "closed Document1 not saved\nended\n"},
        WayOut{"CloseWhenClosingFails", "cmdCloseDwg", true, false,
               "report Automation error: Close failed | Error occured closing document | \nended\n"},
        WayOut{"WindowClosed", nullptr, false, false, "ended\n"}),
    [](const ::testing::TestParamInfo<WayOut>& info) { return std::string(info.param.what); });

}  // namespace
