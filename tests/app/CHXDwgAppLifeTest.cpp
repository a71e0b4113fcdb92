/*
 * Drives a whole application object through its life: creation, engine hand-in, event switching,
 * login, engine exit and the settings it reads. The fixture scripts the server before it creates
 * the application, and the engine stays unattached until a test calls HandIn, so a test can look
 * at either side of that step. Results are read back from the doubles: the engine's status bar,
 * the platform's trace and message boxes, the server's connect attempts and the folders on disk.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "app/CHXDwgApp.h"
#include "app/PreferenceSets.h"
#include "core/EventHandlerSuspension.h"
#include "core/RegistryTools.h"
#include "platform/engine/EngineApplication.h"
#include "tests/app/AllocationFaults.h"
#include "tests/support/ServerFixture.h"

namespace {

namespace fs = std::filesystem;

struct WorkspaceEvents : IHXDwgWorkspaceEvents {
    void BeforeClose() override { ++beforeClose; }
    int beforeClose = 0;
};

// An application object made as the host makes it, on the in-memory engine and the server double.
class CHXDwgAppLifeTest : public ServerTest {
protected:
    // The product name and the configuration answer must be in place before Create, because the
    // title with "P" in it is expected right after creation, without any further call.
    void SetUp() override {
        server.Library().SetProductName("P");
        AnswerPlainConfiguration(server, platform);
        application = CHXDwgApp::Create();
    }
    void HandIn() { application->SetRUZApplication(engine); }
    std::vector<std::string> TraceLines() {
        std::vector<std::string> lines;
        for (const auto& record : platform.Trace().Traces()) lines.push_back(record.Text);
        return lines;
    }

    std::shared_ptr<EngineApplication> engine = EngineApplication::Create();
    std::shared_ptr<CHXDwgApp> application;
};

TEST_F(CHXDwgAppLifeTest, StartsUpWithTitleWorkspaceAndOneEmptyFolderEntry) {
    EXPECT_EQ(application->Title(), "P - Drawing Editor");
    ASSERT_TRUE(application->WorkSpace());
    EXPECT_EQ(application->WorkSpace()->Application(), "DO Ravidar Uriroz");
    EXPECT_FALSE(application->UnderAutomation());
    EXPECT_EQ(application->DocumentHandler().TemporaryFolders(), std::vector<std::string>{""});
    EXPECT_EQ(application->RUZApplication(), nullptr);
    EXPECT_TRUE(application->Stockpile() && application->PipeBrowser() && application->WorkspaceEvents());
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(CHXDwgAppLifeTest, HandingInTheEngineHooksItsEventsAndSetsThePanes) {
    HandIn();
    EXPECT_EQ(engine->Text117(), "");
    // Panes are numbered from 0 in the order of this list, so pane 4 below is 61505 and pane 5 is
    // 61506.
    EXPECT_EQ(engine->StatusBarIndicators(), (std::vector<int32_t>{0, 59137, 59138, 59139, 61505, 61506}));
    const auto user = engine->StatusBarPane(4);
    EXPECT_EQ(user.Id, 61505);
    EXPECT_EQ(user.Style, 0);
    EXPECT_EQ(user.Width, 54);
    EXPECT_EQ(user.Text, "UserName:");
    const auto serverPane = engine->StatusBarPane(5);
    EXPECT_EQ(serverPane.Id, 61506);
    EXPECT_EQ(serverPane.Width, 42);
    EXPECT_EQ(serverPane.Text, "Server:");
    engine->Quit();  // the engine's exit event reaches the object
    EXPECT_TRUE(application->Exiting());
}

TEST_F(CHXDwgAppLifeTest, AFailingHandInIsShownInAMessageBox) {
    // The failure is armed before the hand-in. HandIn still returns normally: the error ends in a
    // message box and does not reach the caller as an exception.
    engine->Calls().FailCall(1);
    HandIn();
    ASSERT_EQ(platform.UserInterface().Messages().size(), 1u);
    const std::string prompt = platform.UserInterface().Messages()[0].Prompt;
    // A result of 0 from rfind with position 0 means "starts with", so the engine's own error text
    // after the dash is left open.
    EXPECT_EQ(prompt.rfind("Error in CHXDwgApp::RUZApplication - ", 0), 0u) << prompt;
    EXPECT_EQ(platform.UserInterface().Messages()[0].Title, "P - Drawing Editor");
}

TEST_F(CHXDwgAppLifeTest, EventHandlingCountsItsNesting) {
    HandIn();
    // Drops whatever the hand-in traced, so that the list at the end holds the lines of the four
    // calls alone.
    platform.Trace().Clear();
    // The result says whether the call really switched handling, not what the state was: level 0
    // to 1 gives true, 1 to 2 false, 2 to 1 false, 1 to 0 true.
    EXPECT_TRUE(application->EnableEventHandler(false));
    EXPECT_FALSE(application->EnableEventHandler(false));
    EXPECT_FALSE(application->EnableEventHandler(true));
    EXPECT_TRUE(application->EnableEventHandler(true));
    EXPECT_EQ(TraceLines(), (std::vector<std::string>{"LEVEL = 1", "LEVEL = 2", "Nested disabling of event handler!!!",
                                                       "LEVEL = 1", "LEVEL = 0"}));
}

TEST_F(CHXDwgAppLifeTest, TheSuspensionRestoresHandlingOnEveryExit) {
    HandIn();
    try {
        EventHandlerSuspension quiet(*application->EventManager());
        EXPECT_FALSE(application->EventsEnabled());
        // Unwinding destroys the suspension before the handler is entered, so handling is back
        // without any call in the catch block.
        throw std::runtime_error("failed change");
    } catch (const std::exception&) {
    }
    EXPECT_TRUE(application->EventsEnabled());
}

// The trace line of the switch once ran out of memory after the level changed: the suspension took
// the switch as off already and left handling off for good.
TEST_F(CHXDwgAppLifeTest, ASuspensionWhoseTraceLineRunsOutOfMemoryStillRestoresHandling) {
    HandIn();
    // A first run counts the allocations of one suspension; the loop then repeats it, failing
    // another one each time. With a count of 3 it fails the first, the second and the third in
    // turn.
    AllocationFaults::StartCounting();
    { EventHandlerSuspension counted(*application->EventManager()); }
    const int64_t allocations = AllocationFaults::Stop();
    // With a count of 0 the loop would not run at all and the test would pass without checking
    // anything.
    ASSERT_GT(allocations, 0);
    for (int64_t k = 1; k <= allocations; ++k) {
        SCOPED_TRACE("failing allocation " + std::to_string(k));
        {
            // Armed only after the trace message above has been built, since that string may
            // allocate too and would use up the failure.
            AllocationFaults::FailAllocation(k);
            EventHandlerSuspension quiet(*application->EventManager());
            // Disarmed before the expectation and before the destructor, so the failure can hit
            // nothing but the switching off.
            AllocationFaults::Stop();
            EXPECT_FALSE(application->EventsEnabled());
        }
        EXPECT_TRUE(application->EventsEnabled());
    }
}

TEST_F(CHXDwgAppLifeTest, TheLoginLoopEndsOnCancelOrAnOpenSession) {
    HandIn();
    application->ShowLoginDialog();  // nothing scripted: cancelled at once
    EXPECT_TRUE(server.Server().ConnectAttempts().empty());

    // The first attempt is refused once and the second succeeds, so the loop needs two scripted
    // answers: two attempts, one report, then an open session that ends it.
    server.Server().RefuseConnect(5, "no licence", FailMode::Once);
    LoginAnswer ok;
    ok.Ok = true;
    platform.UserInterface().PushLogin(ok);
    platform.UserInterface().PushLogin(ok);
    application->ShowLoginDialog();
    EXPECT_EQ(server.Server().ConnectAttempts().size(), 2u);
    ASSERT_EQ(platform.UserInterface().Reports().size(), 1u);
    EXPECT_EQ(platform.UserInterface().Reports()[0].SecondText, "Could not connect to workspace");
    EXPECT_EQ(platform.UserInterface().Reports()[0].Caption, "P - Drawing Editor");
    EXPECT_EQ(application->WorkSpace()->Status(), WorkspaceStatus::Open);
}

TEST_F(CHXDwgAppLifeTest, TheEnginesExitClosesTheSessionAndDeletesOnlyOurFolders) {
    HandIn();
    application->WorkSpace()->Connect();
    auto events = std::make_shared<WorkspaceEvents>();
    // The local pointer keeps the counter readable after the exit, when the application has let go
    // of its workspace.
    application->Workspace()->AddObserver(events);
    fs::create_directories(platform.TemporaryFolder() / "ABC");
    fs::create_directories(platform.Scratch() / "outside");
    application->DocumentHandler().AddTemporaryFolder("ABC");
    // Folder names are taken relative to the temporary folder. These two, one for each kind of
    // separator, step out of it and must survive the clean-up.
    application->DocumentHandler().AddTemporaryFolder("..\\outside");
    application->DocumentHandler().AddTemporaryFolder("../outside");

    engine->Quit();
    EXPECT_EQ(events->beforeClose, 1);
    EXPECT_FALSE(fs::exists(platform.TemporaryFolder() / "ABC"));
    EXPECT_TRUE(fs::exists(platform.Scratch() / "outside"));
    EXPECT_EQ(application->DocumentHandler().TemporaryFolders(), std::vector<std::string>{""});
    EXPECT_EQ(application->RUZApplication(), nullptr);
    EXPECT_EQ(application->WorkSpace(), nullptr);
}

TEST_F(CHXDwgAppLifeTest, VisibleAndWindowStateFollowTheEngineAndTheRegistry) {
    HandIn();
    application->SetUnderAutomation(true);
    application->SetVisible(false);
    EXPECT_TRUE(application->UnderAutomation());
    // Showing the application ends automation mode, whereas hiding it above left the flag set.
    application->SetVisible(true);
    EXPECT_TRUE(application->Visible());
    EXPECT_FALSE(application->UnderAutomation());

    EXPECT_EQ(application->ReadDocWindowState(), 0);
    RegistryTools::SetDWORDValue(RegistryRoot::CurrentUser,
                                 "Software\\Veradeviru\\Applications\\VelmorQuobrin380ZUD.Application\\WindowPosition\\"
                                 "DocWindowState",
                                 "", 1);
    // A stored 1 comes back as 2, so the number is translated on reading and not passed through.
    EXPECT_EQ(application->ReadDocWindowState(), 2);
    EXPECT_TRUE(PreferenceSets::SetPrefString("Grid", "Spacing", "5"));
    std::string spacing;
    EXPECT_TRUE(PreferenceSets::GetPrefString("Grid", "Spacing", spacing));
    EXPECT_EQ(spacing, "5");
    // The LM getter does not find the value just written for the user, so the two getters look in
    // different places.
    EXPECT_FALSE(PreferenceSets::GetPrefStringLM("Grid", "Spacing", spacing));
}

}  // namespace
