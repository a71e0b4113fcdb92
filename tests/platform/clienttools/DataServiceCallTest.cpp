/*
 * Checks the life of a data service call: building its request, executing it waited or
 * asynchronously, and learning its result. A waited call has its outcome when Execute returns,
 * while an asynchronous one stays Executing until the server is pumped. Its completion then goes
 * to the session's observers for a drawing call and to the call's own observers otherwise. Answers
 * are registered per method name before executing, and a call that ended in error reports the
 * failure only when RaiseError is asked for it.
 */
#include <functional>

#include <gtest/gtest.h>

#include "tests/platform/clienttools/RecordingObservers.h"
#include "tests/support/ErrorNumber.h"
#include "tests/support/ServerFixture.h"
#include "tests/support/XmlText.h"

namespace {

using Events = std::vector<std::string>;

class DataServiceCallTest : public ServerTest {
protected:
    DataServiceCallTest() { session->AddObserver(sessionObserver); }

    /// A call of the session to the method, observed by callObserver.
    std::shared_ptr<IHXDataServiceCall> NewCall(const std::string& method, bool drawingCall = false) {
        auto call = session->NewDataServiceCall();
        call->SetComponent(TestServer::Component);
        call->SetMethod(method);
        call->SetDrawingCall(drawingCall);
        // Calls made here share one observer, so a test that runs several must clear its Events
        // between them to tell them apart.
        call->AddObserver(callObserver);
        return call;
    }

    // The base class is constructed first, so server is ready when this initialiser opens the
    // session.
    std::shared_ptr<IHXClientSession> session = server.OpenSession();
    std::shared_ptr<RecordingSessionObserver> sessionObserver = std::make_shared<RecordingSessionObserver>();
    std::shared_ptr<RecordingCallObserver> callObserver = std::make_shared<RecordingCallObserver>();
};

TEST_F(DataServiceCallTest, AnElementTreeRequestBecomesTheXmlOfThoseElements) {
    auto call = NewCall("DwgAppDiagram::CompareDiagrams");
    call->BeginRequest();
    call->OpenElement("CompareDiagrams");
    call->OpenElement("Diagram1");
    call->AddAttribute("DocumentId1", "D1");
    call->AddAttribute("Status1", 2);
    call->CloseElement("Diagram1");
    call->OpenElement("Diagram2");
    call->AddAttribute("Scale", 0.5);
    call->AddAttribute("Last", true);
    call->CloseElement("Diagram2");
    call->CloseElement("CompareDiagrams");
    // Both sides go through CanonicalXml because the expected text is indented for reading. The
    // values show how each type is written: the integer 2 as "2", 0.5 as "0.5" and true as "True".
    EXPECT_EQ(CanonicalXml(call->RequestText()),
              CanonicalXml(R"(<CompareDiagrams>
                                <Diagram1 DocumentId1="D1" Status1="2"/>
                                <Diagram2 Scale="0.5" Last="True"/>
                              </CompareDiagrams>)"));
}

TEST_F(DataServiceCallTest, TheLastRequestGivenWins) {
    auto call = NewCall("DwgAppStockpile::ListViews");
    call->OpenElement("View");  // without BeginRequest: the tree starts anyway
    call->AddAttribute("Name", "V");
    call->CloseElement("View");
    EXPECT_EQ(CanonicalXml(call->RequestText()), CanonicalXml(R"(<View Name="V"/>)"));

    call->SetRequestText("<Whole/>");
    // Compared without CanonicalXml: a request given as text must come back exactly as it was set.
    EXPECT_EQ(call->RequestText(), "<Whole/>");

    // Starts a new tree and discards the text set before, so only Organisation remains.
    call->BeginRequest();
    call->OpenElement("Organisation");
    call->CloseElement("Organisation");
    EXPECT_EQ(CanonicalXml(call->RequestText()), CanonicalXml("<Organisation/>"));

    // Even an empty text counts as the last request given and replaces the finished tree.
    call->SetRequestText("");
    EXPECT_EQ(call->RequestText(), "");
}

TEST_F(DataServiceCallTest, AMalformedElementTreeFailsAtTheStepThatBreaksIt) {
    // In each sequence the last step is the one that breaks the tree. For "second root", A is
    // opened and closed properly, and opening B fails because an XML document has a single root
    // element.
    const std::vector<std::pair<const char*, std::function<void(IHXDataServiceCall&)>>> cases = {
        {"second root", [](IHXDataServiceCall& c) { c.OpenElement("A"); c.CloseElement("A"); c.OpenElement("B"); }},
        {"closing another element", [](IHXDataServiceCall& c) { c.OpenElement("A"); c.CloseElement("B"); }},
        {"closing with nothing open", [](IHXDataServiceCall& c) { c.BeginRequest(); c.CloseElement("A"); }},
        {"attribute with nothing open", [](IHXDataServiceCall& c) { c.BeginRequest(); c.AddAttribute("N", 1); }},
        {"attribute on a text request",
         [](IHXDataServiceCall& c) { c.SetRequestText("<A/>"); c.AddAttribute("N", 1); }},
    };
    for (const auto& [name, steps] : cases) {
        // Each case needs a new call, since the failed steps leave a partly built request behind.
        auto call = NewCall("DwgApp::Any");
        EXPECT_EQ(ErrorNumberOf([&] { steps(*call); }), AutomationErrors::InvalidProcedureCall) << name;
    }
}

// Each way of executing ends through exactly one route, or none for a waited call.
TEST_F(DataServiceCallTest, EachExecutionEndsThroughItsOneRoute) {
    struct Case {
        bool asynchronous;
        bool drawingCall;
        Events sessionEvents;
        Events callEvents;
    };
    // The drawing flag matters only for asynchronous calls, where it picks the session or the call
    // as the route; both waited rows expect no event at all.
    const Case cases[] = {
        {false, false, {}, {}},
        {false, true, {}, {}},
        {true, true, {"CompleteDataServiceCall DwgApp::Run 3"}, {}},
        {true, false, {}, {"Complete DwgApp::Run 3"}},
    };
    server.Answer("DwgApp::Run", {.ResponseText = "<Done/>"});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "asynchronous " << c.asynchronous << ", drawing call " << c.drawingCall);
        sessionObserver->Events.clear();
        callObserver->Events.clear();
        auto call = NewCall("DwgApp::Run", c.drawingCall);
        call->Execute(c.asynchronous);
        // Before the pump an asynchronous call must show neither its final status nor its answer,
        // although the answer is already registered.
        if (c.asynchronous) {
            EXPECT_EQ(call->Status(), DataServiceCallStatus::Executing);
            EXPECT_EQ(call->ResponseText(), "");
        }
        // Execute itself must notify nobody, whichever way the call is made.
        EXPECT_TRUE(sessionObserver->Events.empty());
        EXPECT_TRUE(callObserver->Events.empty());

        // Pump returns the number of completions it delivered; a waited call leaves none in the
        // queue.
        EXPECT_EQ(server.Pump(), c.asynchronous ? 1 : 0);
        EXPECT_EQ(call->Status(), DataServiceCallStatus::Completed);
        EXPECT_EQ(call->ResponseText(), "<Done/>");
        EXPECT_EQ(sessionObserver->Events, c.sessionEvents);
        EXPECT_EQ(callObserver->Events, c.callEvents);
    }
}

TEST_F(DataServiceCallTest, TheServerRecordsEveryRequestInOrder) {
    auto first = NewCall("DwgAppConfig::GetConfiguration");
    first->BeginRequest();
    first->OpenElement("Configuration");
    first->CloseElement("Configuration");
    first->Execute(false);
    auto second = NewCall("DwgAppDiagram::Modify", true);
    second->SetRequestText("<ModifyDoc/>");
    second->Execute(true);

    // No pump has run yet, so the second request being listed shows that requests are recorded on
    // Execute rather than on completion.
    const auto& requests = server.Server().Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Component, TestServer::Component);
    EXPECT_EQ(requests[0].Method, "DwgAppConfig::GetConfiguration");
    EXPECT_FALSE(requests[0].DrawingCall);
    EXPECT_EQ(CanonicalXml(requests[0].RequestText), "<Configuration/>");
    EXPECT_FALSE(requests[0].Asynchronous);
    EXPECT_EQ(requests[1].Method, "DwgAppDiagram::Modify");
    EXPECT_TRUE(requests[1].DrawingCall);
    EXPECT_EQ(requests[1].RequestText, "<ModifyDoc/>");
    EXPECT_TRUE(requests[1].Asynchronous);
}

TEST_F(DataServiceCallTest, RaiseErrorRaisesTheServersFailureOnlyForACallThatEndedInError) {
    struct Case {
        ServerAnswer answer;
        DataServiceCallStatus waitedStatus;
        // Zero stands for a call on which RaiseError must return quietly.
        int32_t raised;
    };
    // The last two rows leave the call unfinished after a waited Execute. They carry error number
    // 1 all the same, to show that the status decides whether RaiseError raises, not the presence
    // of a number.
    const Case cases[] = {
        {{.ResponseText = "<Ok/>"}, DataServiceCallStatus::Completed, 0},
        {{.ResponseText = "<Errors/>",
          .Status = DataServiceCallStatus::Error,
          .ErrorNumber = 4711,
          .ErrorText = "No such diagram"},
         DataServiceCallStatus::Error,
         4711},
        {{.WaitedStatus = DataServiceCallStatus::NotStarted, .ErrorNumber = 1}, DataServiceCallStatus::NotStarted, 0},
        {{.WaitedStatus = DataServiceCallStatus::Executing, .ErrorNumber = 1}, DataServiceCallStatus::Executing, 0},
    };
    for (const Case& c : cases) {
        server.Answer("DwgApp::Run", c.answer);
        auto call = NewCall("DwgApp::Run");
        call->Execute(false);
        EXPECT_EQ(call->Status(), c.waitedStatus);
        // An answer without a WaitedStatus lets the call end, and only then does its response text
        // become readable.
        const bool ended = !c.answer.WaitedStatus;
        EXPECT_EQ(call->ResponseText(), ended ? c.answer.ResponseText : "");
        // Both outcomes are checked: a quiet return is right only when 0 is expected, and a raised
        // error must carry the expected number, so an unwanted error fails the comparison with 0.
        try {
            call->RaiseError();
            EXPECT_EQ(c.raised, 0);
        } catch (const AutomationError& error) {
            EXPECT_EQ(error.Number(), c.raised);
            EXPECT_EQ(error.Description(), c.answer.ErrorText);
        }
    }
    EXPECT_EQ(ErrorNumberOf([&] { NewCall("DwgApp::Run")->RaiseError(); }), 0);  // not started
}

TEST_F(DataServiceCallTest, AMethodWithoutAnAnswerEndsInError) {
    auto call = NewCall("DwgApp::Unknown");
    // Execute does not raise for an unknown method; the failure is held in the call until
    // RaiseError.
    call->Execute(false);
    EXPECT_EQ(call->Status(), DataServiceCallStatus::Error);
    EXPECT_EQ(ErrorNumberOf([&] { call->RaiseError(); }), AutomationErrors::MemberNotFound);
}

TEST_F(DataServiceCallTest, TheChosenCallFailsOnceOrFromThenOn) {
    const ServerAnswer failure{.Status = DataServiceCallStatus::Error, .ErrorNumber = 99, .ErrorText = "down"};
    struct Case {
        FailMode mode;
        std::vector<DataServiceCallStatus> statuses;
    };
    const auto ok = DataServiceCallStatus::Completed;
    const auto error = DataServiceCallStatus::Error;
    // The second of three calls is chosen to fail. With Once the third succeeds again, with
    // FromThenOn it fails as well.
    const Case cases[] = {{FailMode::Once, {ok, error, ok}}, {FailMode::FromThenOn, {ok, error, error}}};
    for (const Case& c : cases) {
        // A new server for each case starts the call count at zero and keeps the failure set for
        // one mode out of the other.
        TestServer fresh;
        fresh.Answer("DwgApp::Run", {.ResponseText = "<Ok/>"});
        fresh.Server().FailCall(2, failure, c.mode);
        auto freshSession = fresh.OpenSession();
        std::vector<DataServiceCallStatus> statuses;
        // The failing second call is the asynchronous one, while the third, waited call shows
        // whether the failure persists across both ways of executing.
        for (bool asynchronous : {false, true, false}) {
            auto call = freshSession->NewDataServiceCall();
            call->SetComponent(TestServer::Component);
            call->SetMethod("DwgApp::Run");
            call->Execute(asynchronous);
            // Needed for the asynchronous call, whose status would otherwise still be Executing
            // when it is read below.
            fresh.Pump();
            statuses.push_back(call->Status());
            if (call->Status() == error) {
                // The failure replaces the registered answer entirely, so none of "<Ok/>" may show
                // through.
                EXPECT_EQ(call->ResponseText(), "");
            }
        }
        EXPECT_EQ(statuses, c.statuses);
        // Failed calls count too, which is what makes a position such as 2 a reliable way to
        // choose a call.
        EXPECT_EQ(fresh.Server().CallCount(), 3);
    }
}

TEST_F(DataServiceCallTest, ExecuteFailsOnAClosedSessionAndWhileTheCallIsStillExecuting) {
    auto call = NewCall("DwgApp::Run");
    call->Execute(true);
    EXPECT_EQ(ErrorNumberOf([&] { call->Execute(true); }), AutomationErrors::InvalidProcedureCall);
    // Ends the first execution, so that the refusal below can only come from the closed session.
    server.Pump();

    session->Close();
    EXPECT_EQ(ErrorNumberOf([&] { call->Execute(false); }), AutomationErrors::InvalidProcedureCall);
    // Three executions were tried and two refused; a refused one must not reach the server.
    EXPECT_EQ(server.Server().CallCount(), 1);
}

TEST_F(DataServiceCallTest, ACallTheCallerDroppedStillCompletesThroughTheSession) {
    server.Answer("DwgAppDiagram::Modify", {.ResponseText = "<ModifyDoc/>"});
    // The only reference the test has goes away at the end of this statement, so the call must be
    // kept alive elsewhere until the pump delivers it.
    NewCall("DwgAppDiagram::Modify", true)->Execute(true);
    server.Pump();
    EXPECT_EQ(sessionObserver->Events, Events{"CompleteDataServiceCall DwgAppDiagram::Modify 3"});
}

// A handler that sends the next call gets its answer at the next pump, not inside this one.
TEST_F(DataServiceCallTest, ACallMadeWhileDeliveringWaitsForTheNextPump) {
    // Sends a second call from within the completion of the first and keeps it in next, so that
    // the test can follow its status afterwards.
    struct Chain : IHXDataServiceCallEvents {
        std::shared_ptr<IHXClientSession> session;
        std::shared_ptr<IHXDataServiceCall> next;
        void OnComplete(const std::shared_ptr<IHXDataServiceCall>&) override {
            next = session->NewDataServiceCall();
            next->SetComponent(TestServer::Component);
            next->SetMethod("DwgApp::Next");
            next->Execute(true);
        }
    };
    // An empty answer is enough for a call to end as Completed; without one the method would be
    // unknown and the call would end in error.
    server.Answer("DwgApp::Run", {});
    server.Answer("DwgApp::Next", {});
    auto chain = std::make_shared<Chain>();
    chain->session = session;
    auto call = NewCall("DwgApp::Run");
    call->AddObserver(chain);
    call->Execute(true);

    // One completion, not two: the call sent by the handler joins the queue during this pump but
    // is left for the next.
    EXPECT_EQ(server.Pump(), 1);
    // Stops the test here if the handler never ran, since next is dereferenced right below.
    ASSERT_TRUE(chain->next);
    EXPECT_EQ(chain->next->Status(), DataServiceCallStatus::Executing);
    EXPECT_EQ(server.Pump(), 1);
    EXPECT_EQ(chain->next->Status(), DataServiceCallStatus::Completed);
}

}  // namespace

namespace {

// The host delivers one completion at a time, to let the editor go idle after each.
TEST_F(DataServiceCallTest, DeliveringTheNextCompletionDeliversTheOldestAlone) {
    server.Answer("DwgApp::Run", {});
    auto first = NewCall("DwgApp::Run");
    auto second = NewCall("DwgApp::Run");
    // The order of these two executions decides which completion counts as the oldest.
    first->Execute(true);
    second->Execute(true);

    EXPECT_TRUE(server.Library().DeliverNextCompletion());
    EXPECT_EQ(first->Status(), DataServiceCallStatus::Completed);
    EXPECT_EQ(second->Status(), DataServiceCallStatus::Executing);
    EXPECT_TRUE(server.Library().DeliverNextCompletion());
    EXPECT_EQ(second->Status(), DataServiceCallStatus::Completed);
    // False reports an empty queue, so a caller can repeat the delivery until nothing is left.
    EXPECT_FALSE(server.Library().DeliverNextCompletion());
}

}  // namespace
