/*
 * Drives a client session against a test server and checks its status changes, its failures and
 * the server messages it passes on. The fixture registers one recording observer, whose Events
 * list shows what was announced and in which order. Status changes are recorded during Connect and
 * Close themselves, while pushed messages wait until the server is pumped. Tests that look only at
 * pushes therefore clear the list after connecting.
 */
#include <gtest/gtest.h>

#include "tests/platform/clienttools/RecordingObservers.h"
#include "tests/support/ErrorNumber.h"
#include "tests/support/ServerFixture.h"

namespace {

using Events = std::vector<std::string>;

class ClientSessionTest : public ServerTest {
protected:
    // The members below are initialised before this body runs, so both session and observer exist
    // here.
    ClientSessionTest() { session->AddObserver(observer); }

    std::shared_ptr<IHXClientSession> session = ClientLibraryPort().CreateSession();
    std::shared_ptr<RecordingSessionObserver> observer = std::make_shared<RecordingSessionObserver>();
};

TEST_F(ClientSessionTest, ConnectPassesThroughConnectingToOpenAndCloseReturnsToClosed) {
    session->SetUserName("ann");
    session->SetPassword("secret");
    session->SetWorkspace("Plant A");
    session->Connect();
    EXPECT_EQ(session->Status(), WorkspaceStatus::Open);
    EXPECT_FALSE(session->SessionID().empty());
    ASSERT_EQ(server.Server().ConnectAttempts().size(), 1u);
    EXPECT_EQ(server.Server().ConnectAttempts()[0].UserName, "ann");
    EXPECT_EQ(server.Server().ConnectAttempts()[0].Password, "secret");
    EXPECT_EQ(server.Server().ConnectAttempts()[0].Workspace, "Plant A");

    session->Close();
    // Closing a closed session must change nothing: the list below holds a single ChangeStatus 1
    // for the two calls.
    session->Close();
    EXPECT_EQ(session->Status(), WorkspaceStatus::Closed);
    EXPECT_EQ(observer->Events, (Events{"ChangeStatus 2", "ChangeStatus 3", "ChangeStatus 1"}));
}

TEST_F(ClientSessionTest, RefusedConnectFallsBackToClosedAndFailsWithTheServersError) {
    server.Server().RefuseConnect(1234, "Bad password", FailMode::Once);
    try {
        session->Connect();
        // Reached only if Connect returns normally; without it a connect that wrongly succeeds
        // would skip the checks in the handler.
        FAIL() << "Connect did not fail";
    } catch (const AutomationError& error) {
        EXPECT_EQ(error.Number(), 1234);
        EXPECT_EQ(error.Description(), "Bad password");
    }
    EXPECT_EQ(session->Status(), WorkspaceStatus::Closed);

    session->Connect();  // the refusal was for one attempt only
    EXPECT_EQ(session->Status(), WorkspaceStatus::Open);
    // The refused attempt gives 2 then 1, the accepted one 2 then 3, so a failed connect also
    // announces its way back to closed.
    EXPECT_EQ(observer->Events, (Events{"ChangeStatus 2", "ChangeStatus 1", "ChangeStatus 2", "ChangeStatus 3"}));
}

TEST_F(ClientSessionTest, PushedMessagesArriveAtThePumpAndUpdatesOnlyWithNotificationsOn) {
    server.Server().PushUpdate("ignored", "<ModifyDoc/>");  // closed: nothing is delivered
    server.Pump();
    session->Connect();
    // Drops the status changes made by Connect, so that the emptiness check before the pump speaks
    // for pushes alone.
    observer->Events.clear();

    server.Server().PushUpdate("first", "<ModifyDoc/>");  // notifications still off
    session->EnableServerNotifications(true, 1);
    EXPECT_TRUE(session->ServerNotificationEnabled());
    // Whether an update is kept is settled when it is pushed, not when it is pumped: "first" is
    // missing from the final list although notifications are on by the time of the pump.
    server.Server().PushUpdate("second", "<ModifyDoc Status=\"2\"/>");
    for (auto kind : {ServerPush::Kind::ErrorMessage, ServerPush::Kind::StatusMessage, ServerPush::Kind::TraceMessage,
                      ServerPush::Kind::WarningMessage})
        server.Server().Push(ServerPush{kind, "text", "", nullptr});
    server.Server().Push(ServerPush{ServerPush::Kind::KBDialogRequest, "", "", std::make_shared<AutomationObject>()});
    EXPECT_TRUE(observer->Events.empty());

    server.Pump();
    // Messages of different kinds share one order, that of their pushes.
    EXPECT_EQ(observer->Events, (Events{"DSUpdate second <ModifyDoc Status=\"2\"/>", "ErrorMessage text",
                                        "StatusMessage text", "TraceMessage text", "WarningMessage text",
                                        "KBDialogRequest object"}));
}

TEST_F(ClientSessionTest, ClosingSwitchesNotificationsOff) {
    session->Connect();
    session->EnableServerNotifications(true, 1);
    session->Close();
    // Reopening the same session must not bring back the setting it had before Close.
    session->Connect();
    observer->Events.clear();
    server.Server().PushUpdate("after reopening", "<ModifyDoc/>");
    server.Pump();
    EXPECT_FALSE(session->ServerNotificationEnabled());
    EXPECT_TRUE(observer->Events.empty());
}

TEST_F(ClientSessionTest, AnObserverThatWasRemovedOrHasGoneHearsNothing) {
    auto gone = std::make_shared<RecordingSessionObserver>();
    session->AddObserver(gone);
    // The test lets go of its own reference while the observer is still registered, so Connect has
    // to cope with a registration whose owner has dropped it.
    gone.reset();
    session->RemoveObserver(observer);
    session->Connect();
    EXPECT_TRUE(observer->Events.empty());
}

}  // namespace
