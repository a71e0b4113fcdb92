/*
 * Drives the three levels of a workspace's stockpile (organisations, their views, a view's
 * objects) against a scripted server and checks the requests sent, the events published and the
 * errors traced. A test sets replies by method, refreshes a level and then pumps the server; the
 * reply reaches the level during the pump, not during Refresh. The session starts closed, so a
 * test must call Connect before it walks down with North or Pumps. That walk refreshes and pumps
 * the upper levels itself, so replies for those levels must be set first, and its requests stay in
 * the server's record.
 */
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "tests/support/EventLog.h"

#include "tests/support/ServerFixture.h"
#include "tests/support/XmlText.h"
#include "workspace/CHXDwgWorkspace.h"
#include "workspace/stockpile/HXStockpileOrganisation.h"
#include "workspace/stockpile/HXStockpileOrganisations.h"
#include "workspace/stockpile/HXStockpileView.h"
#include "xml/XML_IO.h"

namespace {

constexpr char kListOrganisations[] = "DwgAppStockpile::ListOrganisations";
constexpr char kListViews[] = "DwgAppStockpile::ListViews";
constexpr char kListObjects[] = "DwgAppStockpile::ListObjects";

// An open workspace with the organisation "North", whose view "Pumps" (filter "PMP") the server
// lists; the levels are filled only as far as a test asks.
class StockpileTest : public ServerTest {
protected:
    void SetUp() override {
        XML_IO::Initialise(nullptr);
        AnswerPlainConfiguration(server, platform);
        Reply(kListOrganisations, R"(<Organisations><Organisation Name="North"/></Organisations>)");
        Reply(kListViews, R"(<Views Name="North"><View Name="Pumps" FilterName="PMP"/></Views>)");
        Reply(kListObjects, R"(<Objects Name="Pumps"/>)");
    }

    // A later call for the same method takes over from the earlier one, which is how tests
    // override the replies from SetUp.
    void Reply(const char* method, const std::string& xml) { server.Answer(method, ServerAnswer{.ResponseText = xml}); }
    std::shared_ptr<IHXStockpileOrganisations> Root() { return workspace->StockpileOrganisations(); }
    // Returns the organisation's view list before it has been refreshed, so the caller decides
    // when views are asked for. On a closed session the root stays empty and Item throws for the
    // missing name.
    std::shared_ptr<IHXStockpileViews> North() {
        Root()->Refresh();
        server.Pump();
        return Root()->Item(Variant("North"))->Views();
    }
    // The lookup uses the filter name "PMP", because views are keyed by it and not by the name
    // "Pumps". The view's objects are not requested yet.
    std::shared_ptr<IHXStockpileView> Pumps() {
        auto views = North();
        views->Refresh();
        server.Pump();
        return views->Item(Variant("PMP"));
    }
    template <class Source>
    void Listen(const std::shared_ptr<Source>& source) {
        // One log serves every source a test listens to, so their lines mix in order of arrival.
        // The text after the colon is what the level publishes: empty for organisations and views,
        // the view's name for objects.
        std::dynamic_pointer_cast<IHXEventSource>(source)->Subscribe(events);
    }
    // The stockpile's requests the server received, as method and request text.
    std::vector<std::string> StockpileRequests() {
        std::vector<std::string> requests;
        for (const ReceivedRequest& request : server.Server().Requests()) {
            if (!request.Method.starts_with("DwgAppStockpile::")) continue;
            // These expectations run for each stockpile request, so a test that only compares the
            // list also checks the component and that the call was asynchronous.
            EXPECT_EQ(request.Component, TestServer::Component);
            EXPECT_FALSE(request.DrawingCall);
            EXPECT_TRUE(request.Asynchronous);
            // An empty request is not XML and can't be canonicalised. Its entry is the method
            // followed by a single space.
            const std::string text = request.RequestText.empty() ? "" : CanonicalXml(request.RequestText);
            requests.push_back(request.Method + " " + text);
        }
        return requests;
    }
    // Contexts come in the order reported. Comparing the whole list also shows that nothing else
    // failed.
    std::vector<std::string> ErrorContexts() {
        std::vector<std::string> contexts;
        for (const auto& error : platform.Trace().Errors()) contexts.push_back(error.Context);
        return contexts;
    }

    // Members are initialised before SetUp runs, so the workspace exists before the configuration
    // and replies are in place.
    std::shared_ptr<CHXDwgWorkspace> workspace = CHXDwgWorkspace::Create();
    std::shared_ptr<EventLog> events = std::make_shared<EventLog>();
};

// The helpers depend on this: North refreshes through one call of Root and looks up the item
// through another, which works only if both give the same object.
TEST_F(StockpileTest, TheWorkspaceHandsOutOneRoot) {
    auto root = Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Root(), root);
    EXPECT_EQ(workspace->AsIHXStockPile()->StockpileOrganisations(), root);
}

// Covers a session not yet opened and one closed again. Refresh returns true in both, so its
// result doesn't tell whether a request went out.
TEST_F(StockpileTest, RefreshingWhileTheSessionIsNotOpenAsksNothingAndPublishesNothing) {
    Listen(Root());
    EXPECT_TRUE(Root()->Refresh());
    server.Pump();
    EXPECT_EQ(Root()->Count(), 0);
    EXPECT_TRUE(events->lines.empty());
    EXPECT_TRUE(server.Server().Requests().empty());

    workspace->Connect();
    Reply(kListObjects, R"(<Objects Name="Pumps"><O Name="P-101"/></Objects>)");
    auto objects = Pumps()->Objects();
    objects->Refresh();
    server.Pump();
    ASSERT_EQ(objects->Count(), 1);
    // Connecting and walking down have already sent requests, so the check after Close compares
    // with this count instead of zero.
    const size_t requests = server.Server().Requests().size();
    Listen(objects);
    // The log has listened to the root since the start of the test, so the root's refresh inside
    // Pumps has left a line that must go.
    events->lines.clear();

    workspace->Close();
    EXPECT_TRUE(objects->Refresh());
    server.Pump();
    // The object loaded earlier is gone although no reply came in, and no event announces it.
    EXPECT_EQ(objects->Count(), 0);
    EXPECT_EQ(server.Server().Requests().size(), requests);
    EXPECT_TRUE(events->lines.empty());
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

// Names are compared without case and the first spelling wins: North, South and NORTH give two
// items, and "north" finds "North".
TEST_F(StockpileTest, OrganisationsAreListedOncePerNameAndPublishedWithAnEmptyText) {
    workspace->Connect();
    Reply(kListOrganisations, R"(<Organisations><Organisation Name="North"/><Organisation Name="South"/>
                                     <Organisation Name="NORTH"/></Organisations>)");
    auto root = Root();
    Listen(root);
    EXPECT_TRUE(root->Refresh());
    EXPECT_EQ(root->Count(), 0);  // nothing until the reply is in
    server.Pump();

    EXPECT_EQ(StockpileRequests(), (std::vector<std::string>{std::string(kListOrganisations) + " "}));
    ASSERT_EQ(root->Count(), 2);
    EXPECT_EQ(root->Item(Variant("north"))->Name(), "North");
    // An integer selects by position, counted from 1, while a string selects by name.
    EXPECT_EQ(root->Item(Variant(int32_t{2}))->Name(), "South");
    EXPECT_THROW(root->Item(Variant("West")), AutomationError);
    EXPECT_EQ(events->lines, (std::vector<std::string>{"1:"}));
    // The root drops its request once the reply has been applied.
    EXPECT_EQ(std::dynamic_pointer_cast<HXStockpileOrganisations>(root)->RefreshRequest(), nullptr);

    // The result is false even though the list is emptied, so it must not be read as a sign of
    // failure. Clearing a view's objects returns true.
    EXPECT_FALSE(root->Clear());
    EXPECT_EQ(root->Count(), 0);
}

// Replies add to the list and don't replace it. The first brings PMP and Tanks; the second repeats
// PMP, which keeps its old name, and adds LIN. Tanks stays although the second reply omits it, so
// the count is 3.
TEST_F(StockpileTest, AnOrganisationAddsTheViewsWithNewFilterNamesOnly) {
    workspace->Connect();
    Reply(kListViews,
          R"(<Views Name="North"><View Name="Pumps" FilterName="PMP"/><View Name="Tanks" FilterName=""/></Views>)");
    auto views = North();
    Listen(views);
    EXPECT_TRUE(views->Refresh());
    server.Pump();
    ASSERT_EQ(views->Count(), 2);
    EXPECT_EQ(views->Item(Variant("pmp"))->Name(), "Pumps");
    EXPECT_EQ(views->Item(Variant("Tanks"))->Filter(), "Tanks");  // an empty filter name is the name

    Reply(
        kListViews,
        R"(<Views Name="North"><View Name="Renamed" FilterName="PMP"/><View Name="Lines" FilterName="LIN"/></Views>)");
    views->Refresh();
    server.Pump();
    EXPECT_EQ(views->Count(), 3);
    EXPECT_EQ(views->Item(Variant("PMP"))->Name(), "Pumps");
    EXPECT_EQ(views->Item(Variant(int32_t{3}))->Name(), "Lines");
    EXPECT_EQ(events->lines, (std::vector<std::string>{"1:", "1:"}));
    // Entry 0 is the organisation list requested by North, so the first view request is entry 1.
    EXPECT_EQ(StockpileRequests()[1], std::string(kListViews) + " " + CanonicalXml(R"(<Organisation Name="North"/>)"));

    EXPECT_FALSE(views->Clear());
    EXPECT_EQ(views->Count(), 0);
}

// A missing FilterName is an error, unlike an empty one, which falls back to the name. Of the
// three views, Pumps was added before the error and stays, Tanks fails, and Lines is not reached.
// No event is published for the partial list.
TEST_F(StockpileTest, AViewWithoutFilterNameStopsTheReplyWhereItIs) {
    workspace->Connect();
    Reply(kListViews, R"(<Views Name="North"><View Name="Pumps" FilterName="PMP"/><View Name="Tanks"/>
                             <View Name="Lines" FilterName="LIN"/></Views>)");
    auto views = North();
    Listen(views);
    views->Refresh();
    server.Pump();
    EXPECT_EQ(views->Count(), 1);
    EXPECT_TRUE(events->lines.empty());
    EXPECT_EQ(ErrorContexts(), (std::vector<std::string>{"HXStockpileOrganisation::m_oRefreshRequest_OnComplete"}));
    // The view list and the organisation are the same object, hence the cast. It drops its request
    // after a failed reply too.
    EXPECT_EQ(std::dynamic_pointer_cast<HXStockpileOrganisation>(views)->RefreshRequest(), nullptr);
}

TEST_F(StockpileTest, AViewAsksWithItsActiveDocumentOnlyWhenOneIsSet) {
    workspace->Connect();
    auto view = Pumps();
    // Document 0 means none is set and leaves the attribute out; 42 is written as
    // ActiveDocument="42".
    const struct {
        int32_t document;
        const char* request;
    } cases[] = {
        {0, R"(<View Name="Pumps" FilterName="PMP" Parent="North"/>)"},
        {42, R"(<View Name="Pumps" FilterName="PMP" Parent="North" ActiveDocument="42"/>)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        view->SetActiveDocument(c.document);
        view->Objects()->Refresh();
        // No pump is needed here, because the server records a request as soon as Refresh is
        // called.
        EXPECT_EQ(StockpileRequests().back(), std::string(kListObjects) + " " + CanonicalXml(c.request));
        EXPECT_EQ(CanonicalXml(platform.DebugOutput().Lines().back()), CanonicalXml(c.request));
    }
}

// Each child node becomes an object whatever its element name, and so does the bare text: two
// elements and one text node give 3.
TEST_F(StockpileTest, AViewsReplyReplacesItsObjectsAndPublishesItsName) {
    workspace->Connect();
    Reply(kListObjects, R"(<Objects Name="Pumps" DiagramClass="PFD">
                               <PresentedObjectReference ServerReference="S1" Name="P-101" Type="Pump"/>
                               <Other Name="P-102"/>text</Objects>)");
    auto view = Pumps();
    auto objects = view->Objects();
    Listen(objects);
    EXPECT_TRUE(objects->Refresh());
    server.Pump();
    ASSERT_EQ(objects->Count(), 3);
    EXPECT_EQ(objects->Item(1)->ServerId(), "S1");
    EXPECT_EQ(objects->Item(1)->ObjectType(), "Pump");
    EXPECT_EQ(objects->Item(2)->ObjectName(), "P-102");
    EXPECT_EQ(objects->Item(3)->ObjectName(), "");  // a node without attributes gives an empty object
    EXPECT_EQ(view->DiagramClass(), "PFD");
    EXPECT_EQ(events->lines, (std::vector<std::string>{"1:Pumps"}));

    Reply(kListObjects, R"(<Objects Name="Pumps"><O Name="P-103"/></Objects>)");
    objects->Refresh();
    server.Pump();
    ASSERT_EQ(objects->Count(), 1);
    EXPECT_EQ(objects->Item(1)->ObjectName(), "P-103");
    EXPECT_EQ(view->DiagramClass(), "PFD");  // a reply without one keeps it
    // Unlike the root and the organisation, a view keeps its request after the reply, and it still
    // asks to be refreshed.
    EXPECT_NE(std::dynamic_pointer_cast<HXStockpileView>(view)->RefreshRequest(), nullptr);
    EXPECT_TRUE(view->RequiresRefresh());
}

// Both requests are answered, so the pump counts 2, but the first reply belongs to a superseded
// request. It neither fills the list nor publishes, which leaves "reply 2" and one event.
TEST_F(StockpileTest, OnlyTheNewestRequestsReplyIsApplied) {
    workspace->Connect();
    auto objects = Pumps()->Objects();
    Listen(objects);
    int answered = 0;
    server.Server().Answer(TestServer::Component, kListObjects, [&](const ReceivedRequest&) {
        return ServerAnswer{.ResponseText = R"(<Objects Name="Pumps"><O Name="reply )" + std::to_string(++answered) +
                                            R"("/></Objects>)"};
    });
    objects->Refresh();
    objects->Refresh();
    EXPECT_EQ(server.Pump(), 2);
    ASSERT_EQ(objects->Count(), 1);
    EXPECT_EQ(objects->Item(1)->ObjectName(), "reply 2");
    EXPECT_EQ(events->lines, (std::vector<std::string>{"1:Pumps"}));
}

// A subscriber that refreshes again from inside the event keeps its newer request: the root lets go
// only of the call whose reply it has just applied.
TEST_F(StockpileTest, ARefreshFromInsideTheEventIsAnswered) {
    workspace->Connect();
    auto root = Root();
    Listen(root);
    int answered = 0;
    server.Server().Answer(TestServer::Component, kListOrganisations, [&](const ReceivedRequest&) {
        return ServerAnswer{.ResponseText = R"(<Organisations><Organisation Name="Reply )" +
                                            std::to_string(++answered) + R"("/></Organisations>)"};
    });
    events->onEvent = [&] {
        events->onEvent = nullptr;
        root->Refresh();
    };
    root->Refresh();
    // The first pump delivers the reply whose event triggers the second refresh; the second pump
    // makes sure that request is answered too.
    server.Pump();
    server.Pump();
    // A root reply replaces the list, so "Reply 1" is gone. A view list would have kept both.
    ASSERT_EQ(root->Count(), 1);
    EXPECT_EQ(root->Item(Variant(int32_t{1}))->Name(), "Reply 2");
    EXPECT_EQ(events->lines, (std::vector<std::string>{"1:", "1:"}));
}

// The view's own calls leave filter, objects and request count unchanged. Refreshing and clearing
// work through Objects.
TEST_F(StockpileTest, AViewsOwnRefreshClearAndFilterLetDoNothing) {
    workspace->Connect();
    Reply(kListObjects, R"(<Objects Name="Pumps"><O Name="P-101"/></Objects>)");
    auto view = Pumps();
    view->Objects()->Refresh();
    server.Pump();
    const size_t requests = server.Server().Requests().size();

    EXPECT_FALSE(view->Refresh());
    EXPECT_FALSE(view->Clear());
    view->SetFilter("other");
    EXPECT_EQ(view->Filter(), "PMP");
    EXPECT_EQ(view->Objects()->Filter(), "PMP");
    EXPECT_EQ(view->Objects()->Count(), 1);
    EXPECT_EQ(server.Server().Requests().size(), requests);

    EXPECT_TRUE(view->Objects()->Clear());
    EXPECT_EQ(view->Objects()->Count(), 0);
}

// The unclosed element makes the reply unparsable. The failed request must not block the next one,
// so a good reply afterwards fills the root.
TEST_F(StockpileTest, ARootReplyThatIsNotXmlIsReportedAndTheRootCanRefreshAgain) {
    workspace->Connect();
    Reply(kListOrganisations, "<Organisations>");
    auto root = Root();
    Listen(root);
    root->Refresh();
    server.Pump();
    EXPECT_EQ(ErrorContexts(), (std::vector<std::string>{"HXStockpileOrganisations::m_oRefreshRequest_OnComplete"}));
    EXPECT_TRUE(events->lines.empty());

    Reply(kListOrganisations, R"(<Organisations><Organisation Name="North"/></Organisations>)");
    root->Refresh();
    server.Pump();
    EXPECT_EQ(root->Count(), 1);
}

}  // namespace
