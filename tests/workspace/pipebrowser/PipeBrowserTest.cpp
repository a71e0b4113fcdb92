/*
 * Drives a workspace's pipe collection and its pipes against scripted server replies and checks
 * what is sent, what is kept and which events go out. List and load requests are asynchronous: a
 * test scripts the reply, calls Refresh or Load, and pumps the server double, which is when the
 * reply is taken in. Add is waited for and needs no pump. One event log serves the collection and,
 * in the load tests, the pipe too, so a test that lists a pipe first clears the log before it
 * counts events. The last two tests look at the drawing engine and the diagram hook instead.
 */
#include <gtest/gtest.h>

#include "UserServiceInclude/library/IHXPipeItems.h"
#include "core/HXCnst.h"
#include "tests/support/ErrorNumber.h"
#include "tests/support/EventLog.h"
#include "tests/support/XmlText.h"
#include "tests/workspace/pipebrowser/PipeBrowserFixture.h"
#include "workspace/pipebrowser/HXFitting.h"
#include "workspace/pipebrowser/HXPipe.h"

namespace {

// The workspace's pipe collection with a subscriber.
class PipeBrowserTest : public PipeBrowserFixture {
protected:
    void SetUp() override {
        PipeBrowserFixture::SetUp();
        pipes = workspace->PipeCollection();
        // Subscribed before any request is made, so the log holds the events from the first
        // refresh on.
        std::dynamic_pointer_cast<IHXEventSource>(pipes)->Subscribe(events);
    }

    // Refreshes the collection from a list reply and gives its first pipe.
    std::shared_ptr<IHXPipe> FirstListedPipe() {
        // The reply must be scripted before Refresh and pumped after it, since the collection is
        // empty until the pump. Each use also leaves one line in the event log.
        Answer("ListPipes", R"(<Pipes><Pipe Name="P-1" ServerReference="101"/></Pipes>)");
        pipes->Refresh();
        server.Pump();
        return pipes->Item(1);
    }

    // "name@reference" of each pipe, in order.
    std::vector<std::string> Listed() {
        std::vector<std::string> listed;
        // Positions start at 1, hence the inclusive bound.
        for (int32_t position = 1; position <= pipes->Count(); ++position) {
            const auto pipe = std::dynamic_pointer_cast<HXPipe>(pipes->Item(position));
            listed.push_back(pipe->Name() + "@" + pipe->ServerReference());
        }
        return listed;
    }

    std::shared_ptr<IHXPipeCollection> pipes;
    std::shared_ptr<EventLog> events = std::make_shared<EventLog>();
};

TEST_F(PipeBrowserTest, AListReplyKeysPipesByReferenceKeepsTheFirstOfARepeatAndPublishes) {
    Answer("ListPipes", R"(<Pipes>
        <Pipe Name="P-1" ServerReference="101"/><Pipe Name="P-2" ServerReference="102"/>
        <Pipe Name="P-1 again" ServerReference="101"/></Pipes>)");
    EXPECT_TRUE(pipes->Refresh());
    // The fixture's connection has already cost one call, so the refresh accounts for a single
    // request.
    ASSERT_EQ(server.Server().CallCount(), 2);
    const ReceivedRequest& request = server.Server().Requests().back();
    EXPECT_EQ(request.Method, "DwgAppPipeBrowser::ListPipes");
    EXPECT_TRUE(request.Asynchronous);
    EXPECT_FALSE(request.DrawingCall);
    EXPECT_EQ(request.RequestText, "");
    EXPECT_EQ(pipes->Count(), 0);  // nothing before the host pumps

    server.Pump();
    // Three elements give two pipes: the third repeats reference 101, so it is dropped and the
    // pipe keeps the name P-1.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"P-1@101", "P-2@102"}));
    // A text index is looked up among the references, not the names.
    EXPECT_EQ(pipes->Item("102")->Name(), "P-2");
    EXPECT_EQ(events->lines, (std::vector<std::string>{"1:"}));
    EXPECT_TRUE(platform.Trace().Errors().empty());
    EXPECT_EQ(workspace->PipeCollection(), pipes);

    // The result is false although the collection is emptied, so it does not tell a caller that
    // clearing failed.
    EXPECT_FALSE(pipes->Clear());
    EXPECT_EQ(pipes->Count(), 0);
}

TEST_F(PipeBrowserTest, AListReplyThatCannotBeReadWholeKeepsThePipesBeforeAndPublishesNothing) {
    // The second reply has a pipe without a reference and the third has stray text between two
    // pipes; both stop the reading there, with P-1 already taken. The first reply yields nothing
    // at all.
    const struct {
        const char* reply;
        std::vector<std::string> kept;
    } cases[] = {
        {"not xml", {}},
        {R"(<Pipes><Pipe Name="P-1" ServerReference="101"/><Pipe Name="P-2"/></Pipes>)", {"P-1@101"}},
        {R"(<Pipes><Pipe Name="P-1" ServerReference="101"/>text<Pipe Name="P-2" ServerReference="102"/></Pipes>)",
         {"P-1@101"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.reply);
        // The trace is emptied for each case so that exactly one error must come from each reply.
        // The event log is left alone, because no case may add to it.
        platform.Trace().Clear();
        Answer("ListPipes", test.reply);
        pipes->Refresh();
        server.Pump();
        EXPECT_EQ(Listed(), test.kept);
        EXPECT_TRUE(events->lines.empty());
        EXPECT_EQ(ErrorContexts(), (std::vector<std::string>{"HXPipeCollection::m_oRefreshRequest_OnComplete"}));
    }
}

TEST_F(PipeBrowserTest, RequestsOnAClosedSessionDoNothingAtAll) {
    auto closed = CHXDwgWorkspace::Create();
    // The pipe is listed over the open session and only then handed to the closed workspace; the
    // call count is taken after that, so the listing is not measured.
    auto pipe = std::dynamic_pointer_cast<HXPipe>(FirstListedPipe());
    pipe->SetOwnerWorkspace(closed);
    const int32_t calls = server.Server().CallCount();

    auto idle = closed->PipeCollection();
    // True even though nothing was sent, so the result does not show whether a request left.
    EXPECT_TRUE(idle->Refresh());
    idle->Add(42);
    pipe->Load(nullptr);

    EXPECT_EQ(idle->Count(), 0);
    EXPECT_EQ(server.Server().CallCount(), calls);
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(PipeBrowserTest, OnlyTheLatestRequestsReplyIsTaken) {
    int32_t asked = 0;
    // The replies are told apart by the order in which the requests arrive: the first gets "old",
    // a later one "new". Both use reference 1.
    server.Server().Answer(TestServer::Component, "DwgAppPipeBrowser::ListPipes", [&](const ReceivedRequest&) {
        const std::string name = ++asked == 1 ? "old" : "new";
        return ServerAnswer{.ResponseText = "<Pipes><Pipe Name=\"" + name + "\" ServerReference=\"1\"/></Pipes>"};
    });
    pipes->Refresh();
    pipes->Refresh();
    server.Pump();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"new@1"}));
    // A single event shows that the older reply was dropped. Had it been taken and then
    // overwritten, the list would look the same but there would be two events.
    EXPECT_EQ(events->lines.size(), 1u);
}

TEST_F(PipeBrowserTest, ASubscriberThatRefreshesOnTheEventGetsItsReplyToo) {
    Answer("ListPipes", R"(<Pipes><Pipe Name="P-1" ServerReference="101"/></Pipes>)");
    events->onEvent = [&] {
        events->onEvent = nullptr;
        pipes->Refresh();
    };
    pipes->Refresh();
    server.Pump();
    // This pump is for the request that the subscriber sent while the first pump was delivering
    // its event.
    server.Pump();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"P-1@101"}));
    EXPECT_EQ(events->lines, (std::vector<std::string>{"1:", "1:"}));
}

TEST_F(PipeBrowserTest, AddWaitsForThePipeWhichIsLastInTheCollectionWhenAddReturns) {
    FirstListedPipe();
    // Drops the event of the listing, so that the one expected below can only come from Add.
    events->lines.clear();
    Answer("AddPipe", R"(<Pipes><Pipe Name="P-42" ServerReference="42"/></Pipes>)");
    pipes->Add(42);

    const ReceivedRequest& request = server.Server().Requests().back();
    EXPECT_EQ(request.Method, "DwgAppPipeBrowser::AddPipe");
    EXPECT_FALSE(request.Asynchronous);
    EXPECT_FALSE(request.DrawingCall);
    EXPECT_EQ(CanonicalXml(request.RequestText), CanonicalXml(R"(<Object ServerReference="42"/>)"));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"P-1@101", "P-42@42"}));
    EXPECT_EQ(events->lines, (std::vector<std::string>{"1:"}));
    EXPECT_EQ(server.Pump(), 0);  // a waited call ends once, inside Add
}

TEST_F(PipeBrowserTest, ALoadReplyReplacesTheFourKindsTellingThemByExactElementNames) {
    auto pipe = FirstListedPipe();
    std::dynamic_pointer_cast<IHXEventSource>(pipe)->Subscribe(events);
    events->lines.clear();
    // A known kind raises error 91 before the first load, while the kind number 5 is simply empty:
    // zero items and a null item, without an error.
    EXPECT_EQ(ErrorNumberOf([&] { pipe->Count(PipeItemKind::Connection); }), 91);  // nothing loaded yet
    EXPECT_EQ(pipe->Count(5), 0);
    EXPECT_EQ(pipe->Item(5, 1), nullptr);

    // A first load puts C-1 in place, so that the second one has something to replace.
    Answer("LoadPipe", R"(<Pipe><Connection Name="C-1" ServerReference="201"/></Pipe>)");
    pipe->Load(nullptr);
    EXPECT_EQ(CanonicalXml(server.Server().Requests().back().RequestText),
              CanonicalXml(R"(<Object ServerReference="101"/>)"));
    EXPECT_TRUE(server.Server().Requests().back().Asynchronous);
    server.Pump();
    // Six elements, four taken: "connection" differs in case and "Valve" is no known kind, so both
    // are passed over without an error.
    Answer("LoadPipe", R"(<Pipe>
        <Connection Name="C-2" ServerReference="202"/><connection Name="C-3" ServerReference="203"/>
        <Fitting Name="F-12" ServerReference="1044"/><Valve Name="V-1" ServerReference="301"/>
        <Terminator Name="T-1" ServerReference="401"/><Subpipe Name="P-1a" ServerReference="501"/></Pipe>)");
    pipe->Load(nullptr);
    EXPECT_EQ(pipe->Count(PipeItemKind::Connection), 1);  // the earlier items stay until the reply
    server.Pump();

    EXPECT_EQ(pipe->Count(PipeItemKind::Connection), 1);
    // The connection count is 1 before and after the reply, so only the name shows that C-2 has
    // replaced C-1.
    EXPECT_EQ(QueryInterface<IHXConnection>(pipe->Item(PipeItemKind::Connection, 1))->Name(), "C-2");
    // Within a pipe a text index is the item's name, and case does not matter: "f-12" finds F-12.
    // The collection of pipes is indexed by reference instead.
    EXPECT_EQ(QueryInterface<IHXFitting>(pipe->Item(PipeItemKind::Fitting, "f-12"))->oID(), 1044);
    EXPECT_EQ(QueryInterface<IHXTerminator>(pipe->Item(PipeItemKind::Terminator, 1))->Name(), "T-1");
    EXPECT_EQ(QueryInterface<IHXPipe>(pipe->Item(PipeItemKind::Subpipe, "P-1a"))->oID(), 501);
    EXPECT_EQ(events->lines, (std::vector<std::string>{"1:", "1:"}));
}

TEST_F(PipeBrowserTest, ARepeatedFittingNameStopsTheLoadKeepingWhatCameBefore) {
    auto pipe = FirstListedPipe();
    std::dynamic_pointer_cast<IHXEventSource>(pipe)->Subscribe(events);
    events->lines.clear();
    // Items are taken in document order, so the second F-1 ends the reading after C-1 and the
    // first F-1, and T-1 is not reached.
    Answer("LoadPipe",
           R"(<Pipe><Connection Name="C-1" ServerReference="201"/><Fitting Name="F-1" ServerReference="301"/>
        <Fitting Name="F-1" ServerReference="302"/><Terminator Name="T-1" ServerReference="401"/></Pipe>)");
    pipe->Load(nullptr);
    server.Pump();

    EXPECT_EQ(pipe->Count(PipeItemKind::Connection), 1);
    EXPECT_EQ(pipe->Count(PipeItemKind::Fitting), 1);
    // Zero rather than error 91: the collection for terminators exists even though the load
    // stopped before it got one.
    EXPECT_EQ(pipe->Count(PipeItemKind::Terminator), 0);
    EXPECT_TRUE(events->lines.empty());
    EXPECT_EQ(ErrorContexts(), (std::vector<std::string>{"HXPipe::m_oLoadRequest_OnComplete"}));
}

TEST_F(PipeBrowserTest, IdsAreTheServerReferenceReadAsANumber) {
    const struct {
        const char* reference;
        // "042" matches 42 because the comparison is between numbers; comparing the texts would
        // tell them apart.
        bool matches42;
    } cases[] = {{"42", true}, {"042", true}, {"43", false}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.reference);
        EXPECT_EQ(HXPipe::Create("P", test.reference, workspace)->IsIDMatch(42), test.matches42);
    }
    // A reference that is not a number cannot give an id and raises error 13.
    EXPECT_EQ(ErrorNumberOf([&] { HXPipe::Create("P", "P-42", workspace)->oID(); }), 13);
}

TEST_F(PipeBrowserTest, LocatingNamesTheItemOnTheStatusBarAndRunsTheLocateCommand) {
    auto pipe = FirstListedPipe();
    // Built without a pipe or a workspace: locating needs just the name, the reference and the
    // application.
    auto fitting = std::make_shared<HXFitting>();
    fitting->SetName("F-12");
    fitting->SetServerReference("1044");

    // Without an application both calls do nothing, neither a status text nor a command.
    pipe->Locate(nullptr);
    fitting->Locate(nullptr);
    EXPECT_EQ(engine->StatusBar(), "");
    EXPECT_TRUE(engine->CommandsRun().empty());

    pipe->Locate(app);
    // The text is a fixed word, the reference and the name. The word differs between pipe and
    // fitting, while the command run is the same.
    EXPECT_EQ(engine->StatusBar(), "PipeBrowser 101 P-1");
    fitting->Locate(app);
    EXPECT_EQ(engine->StatusBar(), "Stockpile 1044 F-12");
    EXPECT_EQ(engine->CommandsRun(), (std::vector<int32_t>{12094, 12094}));
}

TEST_F(PipeBrowserTest, CompactRunsTheDiagramHookOnTheActiveDrawing) {
    // Compact gets its diagram from the active drawing, so both attribute sets have to be filled
    // first: one marks the drawing as a document, the other holds its id and case.
    HXCnst::CreateAnnotationItemAttributeSet(document);
    HXCnst::GetAttributeSet(document, HXCnst::kAnnotationItemSet)->Item("ProxyType")->SetValue(ProxyTypes::Document);
    HXCnst::CreateDocumentAttributeSet(document);
    HXCnst::GetAttributeSet(document, HXCnst::kDocumentSet)->Item("DiagramId")->SetValue("12");
    HXCnst::GetAttributeSet(document, HXCnst::kDocumentSet)->Item("DocumentCase")->SetValue(3);

    FirstListedPipe()->Compact(app);

    ASSERT_EQ(platform.Components().HookRuns().size(), 1u);
    const DiagramHookRun& run = platform.Components().HookRuns()[0];
    // The id was stored as the text "12" and reaches the hook as a number, as does the pipe's
    // reference "101" below.
    EXPECT_EQ(run.DiagramId, 12);
    EXPECT_EQ(run.Case, 3);
    EXPECT_EQ(run.Operation, "Compact");
    EXPECT_EQ(run.Id, 101);
    EXPECT_EQ(run.Session, workspace->AsIHXWorkspace());
    EXPECT_EQ(run.OwnerWindow, EngineApplication::kMainWindowHandle);
    EXPECT_TRUE(run.Flag);
}

}  // namespace
