/*
 * Drives the application's issue, submit, check and withdraw calls against a server double and
 * compares the requests sent, the boxes shown, the hooks run and the string returned. A test fills
 * a queue of replies for a server method, makes the call, and then reads what has been recorded
 * since a starting mark. Logging on sets the mark for requests, and SetUpFresh moves the marks
 * forward so that several cases can share one session. The handlers installed at logon read the
 * queues when a request arrives, so replies may be filled or replaced after logon but must be in
 * place before the call.
 */
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CHXDwgApp.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ErrorNumber.h"
#include "tests/support/ServerDrawings.h"
#include "tests/support/ServerFixture.h"

namespace {

using Strings = std::vector<std::string>;

// Compared with the Buttons value of a shown box. 4160 is 64 + 4096, so the two information
// constants differ by 4096 alone and the tests can tell the two kinds of box apart.
constexpr int32_t kForceQuestion = 4129;
constexpr int32_t kSystemInformation = 4160;
constexpr int32_t kInformation = 64;

// Two parts joined by character 4. The requests below show where they go: "31" becomes
// ServerReference and "3" becomes Status.
const std::string kReference = std::string("31") + '\x04' + "3";

// The message goes in unescaped, so it has to be text that is valid inside an XML element.
std::string Reply(int32_t code, const std::string& message = "") {
    return "<Reply ErrorCode=\"" + std::to_string(code) + "\">" + message + "</Reply>";
}

// A logged-on session whose workflow methods answer from a queue per method (the last answer
// repeats), noting how many hooks had run when each request arrived.
class WorkflowTest : public ServerTest {
protected:
    // LogOn is kept apart from SetUp so that a derived fixture can prepare the platform first and
    // then open the session itself.
    void SetUp() override { LogOn(); }

    void LogOn() {
        LogOnForDrawings(application, engine, server, platform);
        // Each handler captures its method name by value and the fixture by pointer, so it looks
        // up the queue afresh for each request.
        for (const char* method : {"DwgManagement::IssueDiagram", "DwgManagement::SubmitDiagram",
                                   "DwgManagement::CheckDiagram", "DwgManagement::WithdrawDiagram"})
            server.Server().Answer(TestServer::Component, method, [this, method](const ReceivedRequest&) {
                // Taken before the answer is given, so the number tells how many hooks had
                // finished or started by the time the request came in.
                hooksAtRequest.push_back(platform.Components().HookRuns().size());
                auto& queue = replies[method];
                // A method without a queue answers with an empty string; the lookup above creates
                // that empty queue.
                const std::string reply = queue.empty() ? "" : queue.front();
                // The last reply is never removed. With {A, B} the first request gets A, and the
                // second and later ones get B.
                if (queue.size() > 1) queue.erase(queue.begin());
                return ServerAnswer{.ResponseText = reply};
            });
        // Read after the logon so that the logon's own requests do not appear in Sent().
        firstCall = server.Server().CallCount();
    }

    // Starts counting requests, boxes and hook runs afresh.
    void SetUpFresh() {
        // Queued replies stay as they are, so a case that needs other answers has to assign its
        // own queue.
        firstCall = server.Server().CallCount();
        firstMessage = platform.UserInterface().Messages().size();
        // The platform's list of hook runs is not emptied: numbers noted after this still count
        // from the start of the session.
        hooksAtRequest.clear();
    }

    // The requests sent since the test began: method, execution and drawing-call flag, request.
    Strings Sent() { return RequestsSince(server.Server(), firstCall); }
    // Gives a copy of the boxes from firstMessage on, in the order shown.
    std::vector<ShownMessage> Messages() {
        const auto& shown = platform.UserInterface().Messages();
        return {shown.begin() + static_cast<std::ptrdiff_t>(firstMessage), shown.end()};
    }
    // Reduces each box to its Buttons value, so one comparison covers the number of boxes, their
    // kinds and their order.
    std::vector<int32_t> MessageFlags() {
        std::vector<int32_t> flags;
        for (const ShownMessage& message : Messages()) flags.push_back(message.Buttons);
        return flags;
    }

    std::shared_ptr<EngineApplication> engine = EngineApplication::Create();
    std::shared_ptr<CHXDwgApp> application = CHXDwgApp::Create();
    std::map<std::string, Strings> replies;
    // One entry for each workflow request since logon or the last SetUpFresh, in order of arrival.
    std::vector<size_t> hooksAtRequest;
    int32_t firstCall = 0;
    // LogOn leaves this at zero, so a test that does not call SetUpFresh also sees boxes shown
    // during the logon.
    size_t firstMessage = 0;
};

// A session whose configuration asks for the engineering-framework services, which offer "Revise".
class WorkflowWithFrameworkTest : public WorkflowTest {
protected:
    void SetUp() override {
        // This and the offer below are set before LogOn, so that they are already in place when
        // the session opens.
        platform.Components().SetLoadStatus(2);
        platform.Components().EFClient().Offered = {"Revise"};
        LogOn();
    }
};

TEST_F(WorkflowTest, IssueSendsOneWaitedRequestInOrderAndLeavesTheReplyAlone) {
    // Code 2 with a message makes SubmitDrawing show a box, so the empty message list below shows
    // that IssueDrawing does not act on its reply.
    replies["DwgManagement::IssueDiagram"] = {Reply(2, "Issued already")};
    application->IssueDrawing(Variant(kReference), "C", "2");
    // Comparing with a one-element list also proves that exactly one request was sent.
    EXPECT_EQ(Sent(), Strings{R"(DwgManagement::IssueDiagram waited <Document ServerReference="31" Status="3" )"
                              R"(RevisionLevel="C" MinorRevisionLevel="2"/>)"});
    EXPECT_TRUE(Messages().empty());
}

TEST_F(WorkflowTest, ASubmissionTheUserMayForceIsSentAgainByForceOnOk) {
    const std::string first = Reply(1, "Not checked. Submit anyway?");
    // Code 1 brings the question. User answer 1 sends the request again with Force="True", while 2
    // ends the call with the first reply. In "forced, then information" the first reply gives box
    // 4129, the forced request then gets code 2, and that brings two boxes, 64 and 4160; without
    // forcing, code 2 brings box 64 alone.
    const struct {
        const char* what;
        Strings answers;
        // One entry for each expected question box. Information boxes get no prepared answer.
        std::vector<int32_t> userAnswers;
        size_t requests;
        std::string result;
        std::vector<int32_t> flags;
    } cases[] = {
        {"ok", {first, Reply(0)}, {1}, 2, Reply(0), {kForceQuestion}},
        {"cancel", {first}, {2}, 1, first, {kForceQuestion}},
        {"information", {Reply(2, "Queued")}, {}, 1, Reply(2, "Queued"), {kInformation}},
        {"forced, then information", {first, Reply(2, "Queued")}, {1}, 2, Reply(2, "Queued"),
         {kForceQuestion, kInformation, kSystemInformation}},
        {"asked twice", {first, first, Reply(0)}, {1, 1}, 3, Reply(0), {kForceQuestion, kForceQuestion}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one session, so without new marks the second case would also count the
        // first one's requests and boxes.
        SetUpFresh();
        // Replaces the whole queue, which still holds the last reply of the case before.
        replies["DwgManagement::SubmitDiagram"] = c.answers;
        for (const int32_t answer : c.userAnswers) platform.UserInterface().PushAnswer(answer);
        // The caller gets the last reply received: Reply(0) after a forced submission, but the
        // first reply itself when the user cancels.
        EXPECT_EQ(application->SubmitDrawing(Variant(kReference), false), c.result);
        const Strings sent = Sent();
        // Fatal on a mismatch, because the lines below index into the list.
        ASSERT_EQ(sent.size(), c.requests);
        EXPECT_EQ(sent[0], R"(DwgManagement::SubmitDiagram waited <Document ServerReference="31" Status="3" Force="False"/>)");
        // The third request of "asked twice" is covered by the count above; its text is not
        // compared.
        if (c.requests > 1) {
            EXPECT_EQ(sent[1], R"(DwgManagement::SubmitDiagram waited <Document ServerReference="31" Status="3" Force="True"/>)");
        }
        EXPECT_EQ(MessageFlags(), c.flags);
        for (const ShownMessage& message : Messages()) EXPECT_EQ(message.Title, application->Title());
    }
}

TEST_F(WorkflowTest, CheckAndIssueWithAReasonShowOnlyInformationSystemModal) {
    // Wrapped in std::function because each lambda has its own type and an array needs a single
    // one.
    const std::function<std::string()> operations[] = {
        [&] { return application->CheckDrawing(Variant(kReference), true); },
        [&] { return application->IssueDrawingEx(Variant(kReference), "D", "1", "Release", true); },
    };
    for (const auto& operation : operations) {
        // Code 1 asks nothing here, unlike in SubmitDrawing: the reply is returned and no box
        // appears.
        for (const int32_t code : {1, 2}) {
            SCOPED_TRACE(code);
            SetUpFresh();
            const std::string reply = Reply(code, "Message " + std::to_string(code));
            // Both methods get the same reply, since the loop does not know which of them the
            // operation will call.
            replies["DwgManagement::CheckDiagram"] = {reply};
            replies["DwgManagement::IssueDiagram"] = {reply};
            EXPECT_EQ(operation(), reply);
            EXPECT_EQ(MessageFlags(), code == 2 ? std::vector<int32_t>{kSystemInformation} : std::vector<int32_t>{});
            if (code == 2) {
                EXPECT_EQ(Messages()[0].Prompt, "Message 2");
            }
        }
    }
    // The last SetUpFresh ran before IssueDrawingEx with code 2, so this list holds the request of
    // that one round and nothing from the check operation.
    EXPECT_EQ(Sent(), Strings{R"(DwgManagement::IssueDiagram waited <Document ServerReference="31" Status="3" )"
                              R"(RevisionLevel="D" MinorRevisionLevel="1" Reason="Release" Force="True"/>)"});
}

TEST_F(WorkflowTest, WithdrawRunsThePreCheckHookAndGivesTheReplyUnread) {
    // The names are matched without regard to case, and a withdrawal looks for "PreCheck": the
    // "PreWithdraw" entry leads to no run.
    platform.Components().SetHookNames({"PreWithdraw", "PRECHECK"});
    // CheckDrawing fails with error 13 on this same code, so getting the text back unchanged shows
    // that WithdrawDrawing does not convert the code.
    replies["DwgManagement::WithdrawDiagram"] = {R"(<Reply ErrorCode="x">Gone</Reply>)"};
    EXPECT_EQ(application->WithdrawDrawing(Variant(kReference), true), R"(<Reply ErrorCode="x">Gone</Reply>)");
    EXPECT_EQ(Sent(), Strings{R"(DwgManagement::WithdrawDiagram waited <Document ServerReference="31" Status="3" Force="True"/>)"});
    ASSERT_EQ(platform.Components().HookRuns().size(), 1u);
    EXPECT_EQ(platform.Components().HookRuns()[0].Operation, "PreCheck");
    EXPECT_TRUE(Messages().empty());
}

TEST_F(WorkflowTest, TheConfiguredHookRunsOnceBeforeTheRequestAndNeverStopsIt) {
    // Two entries match when case is ignored, yet a single run is expected: a repeated name does
    // not repeat the hook.
    platform.Components().SetHookNames({"Other", "presubmit", "PreSubmit"});
    application->SubmitDrawing(Variant(kReference), false);
    const auto& runs = platform.Components().HookRuns();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].Operation, "PreSubmit");
    // The number is the first part of kReference, converted from text.
    EXPECT_EQ(runs[0].DiagramId, 31);
    EXPECT_EQ(runs[0].Id, 31);
    EXPECT_EQ(runs[0].Session, application->WorkSpace());
    EXPECT_EQ(runs[0].HandedWorkspace, application->WorkSpace());
    EXPECT_EQ(runs[0].OwnerWindow, EngineApplication::kMainWindowHandle);
    EXPECT_TRUE(runs[0].Flag);
    // One entry means one request, and its value 1 means the hook had run by then. A request sent
    // ahead of its hook would have noted 0.
    EXPECT_EQ(hooksAtRequest, std::vector<size_t>{1});

    // With no names configured the next two calls add no run but still send their requests, which
    // makes three requests with the submission above.
    platform.Components().SetHookNames({});
    application->IssueDrawing(Variant(kReference), "C", "");
    application->CheckDrawing(Variant(kReference), false);
    EXPECT_EQ(runs.size(), 1u);
    EXPECT_EQ(Sent().size(), 3u);
}

TEST_F(WorkflowWithFrameworkTest, AnIssueWithoutRevisionLevelGoesToTheFrameworkOrAsksTheUser) {
    platform.Components().SetHookNames({"PreIssue"});
    // A third part is added to show that the framework receives the reference exactly as the
    // caller gave it.
    const std::string reference = kReference + '\x04' + "0";
    // Three things send the call to the framework: an empty revision level, the reason "*TEF*" and
    // "Revise" on offer. The result is then empty, and no hook, request or dialog follows.
    EXPECT_EQ(application->IssueDrawingEx(Variant(reference), "", "2", "*TEF*", false), "");
    EXPECT_EQ(platform.Components().EFClient().Revised, Strings{reference});
    EXPECT_TRUE(platform.Components().HookRuns().empty());
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(platform.UserInterface().Forms().empty());

    // Another reason, or no "Revise" on offer: the dialog, which sends nothing when cancelled.
    platform.UserInterface().PushFormAction([](IForm& dialog) { dialog.Click("cmdCancel"); });
    EXPECT_EQ(application->IssueDrawingEx(Variant(kReference), "", "2", "Other", false), "*Cancelled*");
    // With the offer gone the same reason no longer reaches the framework, so this call opens the
    // second of the two dialogs counted below.
    platform.Components().EFClient().Offered.clear();
    EXPECT_EQ(application->IssueDrawingEx(Variant(kReference), "", "2", "*TEF*", false), "*Cancelled*");
    ASSERT_EQ(platform.UserInterface().Forms().size(), 2u);
    EXPECT_EQ(platform.UserInterface().Forms()[0].Caption, application->Title());
    // "PreIssue" is configured, so the empty list shows that a cancelled dialog ends the call
    // before the hook.
    EXPECT_TRUE(platform.Components().HookRuns().empty());
    EXPECT_TRUE(Sent().empty());
}

TEST_F(WorkflowTest, TheRevisionDialogSendsWhatTheUserTypedOrNothing) {
    // No framework services in this session: "*TEF*" asks the user too.
    platform.UserInterface().PushFormAction([](IForm& dialog) { dialog.Close(); });
    EXPECT_EQ(application->IssueDrawingEx(Variant(kReference), "", "2", "*TEF*", false), "*Cancelled*");
    EXPECT_TRUE(Sent().empty());

    // Control 1 supplies the revision level and control 3 the reason, as the request below shows.
    // The typed reason replaces "*TEF*", while minor level "2" and the force flag still come from
    // the arguments.
    platform.UserInterface().PushFormAction([](IForm& dialog) {
        dialog.Controls()[1].Text = "E";
        dialog.Controls()[3].Text = "Design change";
        dialog.Click("cmdOK");
    });
    replies["DwgManagement::IssueDiagram"] = {Reply(0)};
    EXPECT_EQ(application->IssueDrawingEx(Variant(kReference), "", "2", "*TEF*", true), Reply(0));
    EXPECT_EQ(Sent(), Strings{R"(DwgManagement::IssueDiagram waited <Document ServerReference="31" Status="3" )"
                              R"(RevisionLevel="E" MinorRevisionLevel="2" Reason="Design change" Force="True"/>)"});

    // A given revision level is enough to skip the dialog, even with an empty minor level and the
    // reason "*TEF*", so the form count stays at two.
    application->IssueDrawingEx(Variant(kReference), "F", "", "*TEF*", false);
    EXPECT_EQ(platform.UserInterface().Forms().size(), 2u);
}

TEST_F(WorkflowTest, ABadReferenceFailsBeforeAnyHookOrRequest) {
    // The hooks are configured so that the empty run list at the end means the calls failed before
    // reaching them, not that there was nothing to run.
    platform.Components().SetHookNames({"PreIssue", "PreSubmit", "PreCheck"});
    const std::function<void(const Variant&)> operations[] = {
        [&](const Variant& reference) { application->IssueDrawing(reference, "C", "2"); },
        [&](const Variant& reference) { application->SubmitDrawing(reference, false); },
        [&](const Variant& reference) { application->CheckDrawing(reference, false); },
        [&](const Variant& reference) { application->IssueDrawingEx(reference, "C", "2", "", false); },
        [&](const Variant& reference) { application->WithdrawDrawing(reference, false); },
    };
    for (const auto& operation : operations) {
        try {
            operation(Variant(31));
            // Without this line an operation that returned normally would pass the test unnoticed.
            ADD_FAILURE() << "a number was taken for a reference";
        } catch (const AutomationError& error) {
            EXPECT_EQ(error.Number(), 13);
            EXPECT_EQ(error.Source(), "CHXDwgApp.cls");
            EXPECT_EQ(error.Description(), "invalid argument type");
        }
        // A string can fail too: "D31" is no number, so the first part cannot be converted and the
        // error number is the same 13.
        EXPECT_EQ(ErrorNumberOf([&] { operation(Variant(std::string("D31") + '\x04' + "3")); }), 13);
    }
    // Once the revision level is settled: the user has answered, then the conversion fails.
    platform.UserInterface().PushFormAction([](IForm& dialog) { dialog.Click("cmdOK"); });
    EXPECT_EQ(ErrorNumberOf([&] { application->IssueDrawingEx(Variant(std::string("D31")), "", "", "", false); }), 13);
    EXPECT_EQ(platform.UserInterface().Forms().size(), 1u);
    EXPECT_TRUE(platform.Components().HookRuns().empty());
    EXPECT_TRUE(Sent().empty());
}

TEST_F(WorkflowTest, ARepliesCodeIsZeroWhenBlankOrMissingAndFailsWhenNoNumber) {
    // Blank text and a missing ErrorCode both count as zero, a code that is no number gives 13,
    // and text that is not XML gives 91.
    const struct {
        const char* reply;
        int32_t error;
    } cases[] = {
        {"   ", 0},
        {"<Reply>Done, nothing to say</Reply>", 0},
        {R"(<Reply ErrorCode="0">Ignored</Reply>)", 0},
        {R"(<Reply ErrorCode="x">What</Reply>)", 13},
        {"not XML", 91},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        replies["DwgManagement::CheckDiagram"] = {c.reply};
        // The inner comparison is reached only when the call returns, so it checks the three
        // replies with error 0; for the others the exception comes first.
        EXPECT_EQ(ErrorNumberOf([&] { EXPECT_EQ(application->CheckDrawing(Variant(kReference), false), c.reply); }),
                  c.error);
    }
    // None of these replies carries a nonzero numeric code, so even "Ignored" is not shown.
    EXPECT_TRUE(Messages().empty());
}

}  // namespace
