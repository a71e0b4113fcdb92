/*
 * Checks how the application reacts when its workspace session opens, closes or receives messages
 * from the server. A test sets up the configuration, connects, and then reads the results from the
 * in-memory engine: caption, command states, status bar texts and panes. Server messages are
 * pushed through the server double and delivered by pumping it. Connecting is left to the tests,
 * because privileges have to be configured beforehand.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CHXDwgApp.h"
#include "platform/clienttools/KBDialog.h"
#include "platform/engine/EngineApplication.h"
#include "tests/support/ServerFixture.h"

namespace {

// The order matters: the expected lists in the tests match these commands by position, so a new
// entry needs a value at the same place in each list.
constexpr int32_t kSessionCommands[] = {12009, 12010, 12011, 12019, 12661, 12135, 12136, 13011, 13010};

// The application object as the host makes it, on the in-memory engine, logging on as "kim" to the
// workspace "Plant A" of the server double.
class WorkspaceEventsTest : public ServerTest {
protected:
    // Names the user and the workspace but does not connect, so a test can still change the
    // configuration or the user name first.
    void SetUp() override {
        AnswerPlainConfiguration(server, platform);
        application->SetRUZApplication(engine);
        Workspace().SetUserName("kim");
        Workspace().SetWorkspace("Plant A");
    }
    CHXDwgWorkspace& Workspace() { return *application->Workspace(); }
    // The privileges go into the answer as raw XML. Call this before Connect, as the command
    // states are worked out for the session being opened.
    void Configure(const std::string& privileges) {
        server.Answer("DwgAppConfig::GetConfiguration",
                      ServerAnswer{.ResponseText = R"(<Configuration><SymbolLibrary Path="C:\Symbols"/>)" + privileges +
                                                   "</Configuration>"});
    }
    // An empty optional equals neither true nor false, so a command without a known state fails
    // the comparison instead of passing as disabled.
    std::vector<std::optional<bool>> CommandStates() {
        std::vector<std::optional<bool>> states;
        for (const int32_t command : kSessionCommands) states.push_back(engine->CommandEnabled(command));
        return states;
    }
    void Push(ServerPush::Kind kind, const std::string& text, ObjectPtr object = nullptr) {
        server.Server().Push(ServerPush{kind, text, "", std::move(object)});
        // Pumping straight away has the message handled before the test looks at the result.
        server.Pump();
    }

    std::shared_ptr<EngineApplication> engine = EngineApplication::Create();
    std::shared_ptr<CHXDwgApp> application = CHXDwgApp::Create();
};

TEST_F(WorkspaceEventsTest, AnOpenedSessionSwitchesOnNotificationsCaptionCommandsAndPanesInOrder) {
    Configure(R"(<Privilege Name="DRAWING_APPLICATION_AUTHOR"/>)");
    // Leaves an old abort record behind, so that the Null item read back below proves that opening
    // a session clears it.
    application->SetLastTransactionAbort(Variant("D1 2"), "Deadlock");
    engine->Calls().StartMemberLog();
    Workspace().Connect();
    // Copied before the checks below, which call the engine themselves.
    std::vector<std::string> calls = engine->Calls().MemberLog();

    EXPECT_TRUE(Workspace().ServerNotificationEnabled());
    EXPECT_EQ(engine->Caption(), application->Title() + " - Plant A");
    // Commands 12011 and 12661 are the two switched off while a session is open.
    EXPECT_EQ(CommandStates(), (std::vector<std::optional<bool>>{true, true, false, true, false, true, true, true, true}));
    Variant item;
    std::string text;
    application->GetLastTransactionAbort(item, text);
    EXPECT_TRUE(item.IsNull());
    EXPECT_EQ(engine->StatusBarHistory(), (std::vector<std::string>{"Connecting...", "Connected"}));
    const auto user = engine->StatusBarPane(4);
    EXPECT_EQ(user.Text, "UserName:kim");
    // Both widths are six for each character: "UserName:kim" has 12 and gives 72, "Server:Plant A"
    // has 14 and gives 84.
    EXPECT_EQ(user.Width, 72);
    const auto workspace = engine->StatusBarPane(5);
    EXPECT_EQ(workspace.Text, "Server:Plant A");
    EXPECT_EQ(workspace.Width, 84);

    // Reads of the window handle are left out, so the expected order does not depend on how often
    // the handle is asked for.
    std::erase_if(calls, [](const std::string& call) { return call == "hwnd"; });
    const std::vector<std::string> enabling(9 + 5, "SetCommandEnabled");  // session, then framework commands
    std::vector<std::string> expected{"StatusBar", "SetCaption"};
    expected.insert(expected.end(), enabling.begin(), enabling.end());
    // The first "StatusBar" is "Connecting..." and this one is "Connected", so the caption and the
    // commands are set between the two texts.
    expected.insert(expected.end(), {"StatusBar", "SetPaneInfo", "SetPaneText", "SetPaneInfo", "SetPaneText"});
    EXPECT_EQ(calls, expected);
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(WorkspaceEventsTest, TheDrawingCommandsFollowThePrivilegesAndAnEmptyUserIsTheLocalUser) {
    // Command 12009 needs the author privilege, while 12010 is given by either one.
    const struct {
        const char* privileges;
        bool author;
        bool reader;
    } cases[] = {
        {R"(<Privilege Name="DRAWING_APPLICATION_READER"/>)", false, true},
        {R"(<Privilege Name="DRAWING_APPLICATION_AUTHOR"/>)", true, true},
        {"", false, false},
    };
    Workspace().SetUserName("");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.privileges);
        Configure(c.privileges);
        Workspace().Connect();
        EXPECT_EQ(engine->CommandEnabled(12009), c.author);
        EXPECT_EQ(engine->CommandEnabled(12010), c.reader);
        EXPECT_EQ(engine->StatusBarPane(4).Text, "UserName:Local User");
        // Closes the session so that the next case connects anew under its own privileges.
        Workspace().Close();
    }
}

TEST_F(WorkspaceEventsTest, ClosingTheSessionClosesEveryDrawingUnsavedAndShowsTheClosedState) {
    Workspace().Connect();
    for (int i = 0; i < 3; ++i) engine->AddDocument();
    Workspace().Close();

    EXPECT_EQ(engine->Documents()->Count(), 0);
    EXPECT_EQ(engine->Caption(), application->Title());
    // Each value is the opposite of the one an author sees in an open session.
    EXPECT_EQ(CommandStates(),
              (std::vector<std::optional<bool>>{false, false, true, false, true, false, false, false, false}));
    const auto& texts = engine->StatusBarHistory();
    // Compares the last two texts only, since connecting has already written its own.
    EXPECT_EQ(std::vector<std::string>(texts.end() - 2, texts.end()),
              (std::vector<std::string>{"Closing Workspace, please wait...", "Workspace closed"}));
    // The panes keep their labels and lose the names.
    EXPECT_EQ(engine->StatusBarPane(4).Text, "UserName:");
    EXPECT_EQ(engine->StatusBarPane(5).Text, "Server:");
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(WorkspaceEventsTest, AtTheEditorsExitOnlyTheDrawingsAreClosed) {
    Workspace().Connect();
    engine->AddDocument();
    // Counted before Quit, so that equal counts afterwards mean no closing text and no new caption
    // were written.
    const size_t texts = engine->StatusBarHistory().size();
    const size_t captions = engine->CaptionHistory().size();
    engine->Quit();

    EXPECT_EQ(engine->Documents()->Count(), 0);
    EXPECT_EQ(engine->StatusBarHistory().size(), texts);
    EXPECT_EQ(engine->CaptionHistory().size(), captions);
    // Closing a session normally switches this command on. Here it keeps the value of the open
    // session, so the commands were left alone.
    EXPECT_EQ(engine->CommandEnabled(12011), false);
}

TEST_F(WorkspaceEventsTest, AnUnknownStatusChangesNothing) {
    engine->Calls().StartMemberLog();
    // Calls the handler directly with a status it has no case for; the empty member log shows that
    // the engine is not touched.
    application->WorkspaceHandler().OnChangeStatus(static_cast<WorkspaceStatus>(4));
    EXPECT_TRUE(engine->Calls().MemberLog().empty());
}

TEST_F(WorkspaceEventsTest, TheServersMessagesAreShownTraceLinesDroppedAndDialogsRun) {
    Workspace().Connect();
    // Of the pushes below just the status message may add a text, hence the count of one more.
    const size_t texts = engine->StatusBarHistory().size();
    Push(ServerPush::Kind::WarningMessage, "disk low");
    Push(ServerPush::Kind::ErrorMessage, "disk full");
    Push(ServerPush::Kind::TraceMessage, "trace line");
    Push(ServerPush::Kind::StatusMessage, "Saving D1");
    const auto dialog = std::make_shared<KBDialog>();
    Push(ServerPush::Kind::KBDialogRequest, "", dialog);
    Push(ServerPush::Kind::KBDialogRequest, "", std::make_shared<AutomationObject>());  // no dialog: ignored

    const auto& boxes = platform.UserInterface().Messages();
    // The warning and the error make the two boxes; the trace line makes neither a box nor a
    // status text.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].Prompt, "disk low");
    EXPECT_EQ(boxes[0].Buttons, 64);
    EXPECT_EQ(boxes[0].Title, application->Title() + " (server)");
    EXPECT_EQ(boxes[1].Prompt, "disk full");
    EXPECT_EQ(boxes[1].Buttons, 48);
    EXPECT_EQ(engine->StatusBarHistory().size(), texts + 1);
    EXPECT_EQ(engine->StatusBar(), "Saving D1");
    ASSERT_EQ(dialog->Runs().size(), 1u);
    // The dialog runs once, with the session's workspace and the editor's main window as its
    // owner.
    EXPECT_EQ(dialog->Runs()[0].Workspace, application->WorkSpace());
    EXPECT_EQ(dialog->Runs()[0].OwnerWindow, EngineApplication::kMainWindowHandle);
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

}  // namespace
