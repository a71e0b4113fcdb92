/*
 * Runs a workspace against the scripted server and checks what it tells its listeners, in which
 * order, and what state it is left in. One recorder receives both the workspace's own
 * notifications and the published events, so their relative order can be compared as a single
 * list. Tests that look at one step first connect and then clear that list, because opening writes
 * to it too. Replies and pushes to an open session arrive when the server is pumped.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/ServerFixture.h"
#include "workspace/CHXDwgWorkspace.h"
#include "xml/XML_IO.h"

namespace {

namespace fs = std::filesystem;

// Records everything the workspace tells its listeners and sinks, in one sequence.
struct Recorder : IHXDwgWorkspaceEvents, IHXEventSink {
    explicit Recorder(ScriptedUserInterface& ui) : ui(ui) {}
    void OnChangeStatus(WorkspaceStatus status) override { Log("status " + std::to_string(int(status))); }
    void OnCompleteDataServiceCall(const std::shared_ptr<IHXDataServiceCall>& call) override {
        Log("completed " + call->Method());
    }
    void OnWarningMessage(const std::string& message) override { Log("warning " + message); }
    void BeforeClose() override { Log("before close"); }
    void OnEvent(int32_t& code, EventArguments& args) override {
        Log("event " + std::to_string(code) + " " + args.at(0).ToText());
    }
    // The number of message boxes shown so far is added to the line, which ties boxes into the
    // sequence: "event 3 Opened (boxes 1)" means that one box had been shown before the event was
    // published.
    void Log(const std::string& line) { lines.push_back(line + " (boxes " + std::to_string(ui.Messages().size()) + ")"); }
    ScriptedUserInterface& ui;
    std::vector<std::string> lines;
};

class CHXDwgWorkspaceTest : public ServerTest {
protected:
    // The recorder is registered in both ways before any test connects, so the very first status
    // change is caught. The plain configuration is answered here as well, for the tests that do
    // not supply their own.
    void SetUp() override {
        XML_IO::Initialise(nullptr);
        AnswerPlainConfiguration(server, platform);
        workspace->AddObserver(recorder);
        workspace->Subscribe(recorder);
    }
    // Takes effect only if called before Connect, which is when the configuration is loaded.
    void Configure(const std::string& xml) {
        server.Answer("DwgAppConfig::GetConfiguration", ServerAnswer{.ResponseText = xml});
    }

    std::shared_ptr<CHXDwgWorkspace> workspace = CHXDwgWorkspace::Create();
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>(platform.UserInterface());
};

TEST_F(CHXDwgWorkspaceTest, OpeningLoadsTheConfigurationThenPublishesThenRaises) {
    workspace->Connect();
    // "Opened" is published between the two status changes, so a subscriber hears of it before
    // listeners are told the final status.
    EXPECT_EQ(recorder->lines, (std::vector<std::string>{"status 2 (boxes 0)", "event 3 Opened (boxes 0)",
                                                          "status 3 (boxes 0)"}));
    EXPECT_EQ(workspace->Path(), "C:\\Symbols");
}

TEST_F(CHXDwgWorkspaceTest, WarningsAreShownBeforeOpenedIsPublished) {
    Configure("<Configuration/>");
    workspace->Connect();
    ASSERT_EQ(platform.UserInterface().Messages().size(), 1u);
    const ShownMessage& box = platform.UserInterface().Messages()[0];
    EXPECT_EQ(box.Prompt, "No Symbol Library configured for this workspace");
    EXPECT_EQ(box.Buttons, MessageBox::Exclamation);
    EXPECT_EQ(box.Title, "DO Ravidar Uriroz");
    // Index 1 is the published event, after the first status change; its count of 1 proves that
    // the warning box came first.
    EXPECT_EQ(recorder->lines[1], "event 3 Opened (boxes 1)");
}

TEST_F(CHXDwgWorkspaceTest, ALevelZeroWarningTextShowsNoBox) {
    // Both settings must be in place before Connect, since the warnings are gathered and shown
    // while opening.
    platform.Components().SetLoadStatus(2);
    platform.Components().SetEFClientServicesFailing(true);  // a warning text at level 0
    workspace->Connect();
    EXPECT_TRUE(platform.UserInterface().Messages().empty());
}

TEST_F(CHXDwgWorkspaceTest, ClosingClearsPublishesAndLetsTheUserLogOnAgain) {
    workspace->SetApplication("DO Ravidar Uriroz");
    workspace->Connect();
    // Drops the lines written by Connect, so that the comparison covers closing alone.
    recorder->lines.clear();
    workspace->Close();
    EXPECT_EQ(recorder->lines, (std::vector<std::string>{"before close (boxes 0)", "event 2 Closed (boxes 0)",
                                                          "status 1 (boxes 0)"}));
    // The path came from the configuration and goes with the session, unlike the application name.
    EXPECT_EQ(workspace->Path(), "");
    EXPECT_EQ(workspace->Application(), "DO Ravidar Uriroz");  // the fresh session keeps the name
    workspace->Connect();
    EXPECT_EQ(workspace->Status(), WorkspaceStatus::Open);
    // The last attempt is the one made after closing, so this shows that the kept name is really
    // sent to the server again and not just remembered locally.
    EXPECT_EQ(server.Server().ConnectAttempts().back().Application, "DO Ravidar Uriroz");
}

TEST_F(CHXDwgWorkspaceTest, ClosingAClosedWorkspaceDoesNothing) {
    workspace->Close();
    // Not even the notice before closing is given, so listeners need not expect it without an open
    // session.
    EXPECT_TRUE(recorder->lines.empty());
}

TEST_F(CHXDwgWorkspaceTest, CompletedDrawingCallsAreQueuedAndRaisedUpdatesOnlyQueued) {
    workspace->Connect();
    workspace->EnableServerNotifications(true, 0);
    recorder->lines.clear();
    server.Answer("DwgAppDiagram::Open", ServerAnswer{.ResponseText = "<Document/>"});
    auto call = workspace->NewDataServiceCall();
    call->SetComponent(TestServer::Component);
    call->SetMethod("DwgAppDiagram::Open");
    call->SetDrawingCall(true);
    // With true the call does not finish here; its completion waits for the pump, as does the
    // update pushed next.
    call->Execute(true);
    server.Server().PushUpdate("update", "<ModifyDoc/>");
    EXPECT_FALSE(workspace->NextDataServiceResponse());  // nothing arrives before the pump
    server.Pump();

    // A single line for two arrivals: the update is not announced, so a caller learns of it only
    // by asking for the next response.
    EXPECT_EQ(recorder->lines, (std::vector<std::string>{"completed DwgAppDiagram::Open (boxes 0)"}));
    // Responses come out in order of arrival, and taking one removes it; once both are gone the
    // result is null.
    auto first = workspace->NextDataServiceResponse();
    auto second = workspace->NextDataServiceResponse();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(std::string(first->XMLDocument()->first_child().name()), "Document");
    EXPECT_EQ(std::string(second->XMLDocument()->first_child().name()), "ModifyDoc");
    EXPECT_FALSE(workspace->NextDataServiceResponse());
}

TEST_F(CHXDwgWorkspaceTest, SessionMessagesAreRaisedAgain) {
    workspace->Connect();
    recorder->lines.clear();
    ServerPush push;
    push.MessageKind = ServerPush::Kind::WarningMessage;
    push.Text = "disk low";
    server.Server().Push(push);
    server.Pump();
    // The session's warning reaches the listener as text and no box is shown for it, unlike a
    // configuration warning while opening.
    EXPECT_EQ(recorder->lines, (std::vector<std::string>{"warning disk low (boxes 0)"}));
}

TEST_F(CHXDwgWorkspaceTest, LogTransactionAppendsOneBlockPerTransaction) {
    // No session is needed for logging, and the text is written as given: "X" is not XML and is
    // still accepted.
    workspace->LogTransaction("<ModifyDoc/>");
    workspace->LogTransaction("X");
    std::ifstream in(platform.TemporaryFolder() / "transaction.log");
    // The extra parentheses round the first iterator keep the compiler from reading this line as a
    // function declaration.
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(log,
              "<!-- Begin Server Transaction -->\r\n<ModifyDoc/>\r\n<!-- End Server Transaction -->\r\n"
              "<!-- Begin Server Transaction -->\r\nX\r\n<!-- End Server Transaction -->\r\n");
}

// A log that cannot be written is reported where the file fails to open and stops nothing: the
// caller goes on, and the next transaction is logged once its folder is back.
TEST_F(CHXDwgWorkspaceTest, AnUnwritableLogIsReportedOnceAndTheNextIsStillLogged) {
    // With its folder gone the log file cannot be created, which provokes the failure without
    // touching permissions.
    fs::remove_all(platform.TemporaryFolder());
    EXPECT_NO_THROW(workspace->LogTransaction("X"));
    EXPECT_EQ(platform.Trace().Errors().size(), 1u);
    EXPECT_FALSE(fs::exists(platform.TemporaryFolder() / "transaction.log"));

    fs::create_directories(platform.TemporaryFolder());
    workspace->LogTransaction("Y");
    std::ifstream in(platform.TemporaryFolder() / "transaction.log");
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only "Y" is in the log: the transaction that could not be written is lost and not kept for a
    // later attempt.
    EXPECT_EQ(log, "<!-- Begin Server Transaction -->\r\nY\r\n<!-- End Server Transaction -->\r\n");
}

TEST_F(CHXDwgWorkspaceTest, QuitClosesAnOpenSessionAndReleasesEverything) {
    workspace->Connect();
    recorder->lines.clear();
    workspace->Quit();
    // Quitting an open workspace warns listeners first, just as Close does.
    EXPECT_EQ(recorder->lines.front(), "before close (boxes 0)");
    EXPECT_FALSE(workspace->NextDataServiceResponse());
    // After Quit the two requests differ: asking for a response gives null, while asking for the
    // status raises an error.
    EXPECT_THROW(workspace->Status(), AutomationError);
}

TEST_F(CHXDwgWorkspaceTest, TheLoginDialogFillsTheSession) {
    LoginAnswer login;
    login.Ok = true;
    login.Entered.UserName = "anna";
    login.Entered.Workspace = "Plant";
    // One scripted answer serves one dialog, so the second call below finds none and returns
    // false.
    platform.UserInterface().PushLogin(login);
    EXPECT_TRUE(workspace->ShowLoginDialog(0));
    EXPECT_EQ(workspace->UserName(), "anna");
    EXPECT_EQ(workspace->Workspace(), "Plant");
    EXPECT_FALSE(workspace->ShowLoginDialog(0));  // nothing scripted: cancelled
}

}  // namespace
