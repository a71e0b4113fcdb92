// The user's edits still queued when something else happens to their drawing: the drawing re-loaded
// after the server refused a change, or a workflow step asked for it.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UserServiceInclude/library/IHXDwgDrawings.h"
#include "foundation/automation/AutomationError.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "tests/app/FaultScenarios.h"
#include "tests/support/ServerDrawing.h"
#include "tests/support/ServerDrawings.h"

namespace {

using Strings = std::vector<std::string>;

const std::string kSubmittedDrawing = std::string("71") + '\x04' + "2";
const ServerAnswer kRefusedEdit{.Status = DataServiceCallStatus::Error, .ErrorNumber = 1, .ErrorText = "locked"};

// Drawing 71 open, the server ready to re-load and close it and to take a submission.
struct QueuedEdits {
    QueuedEdits() {
        drawing.server.Answer("DwgAppDiagram::Open", ServerAnswer{.ResponseText = kServedDrawing});
        drawing.server.Answer("DwgAppDiagram::Close", ServerAnswer{});
        drawing.server.Answer("DwgManagement::SubmitDiagram", ServerAnswer{.ResponseText = R"(<Reply ErrorCode="0"/>)"});
        firstCall = drawing.server.Server().CallCount();
    }

    // The methods the server was asked for since the test began, each with what it was sent.
    Strings Sent() {
        Strings sent;
        for (const std::string& request : RequestsSince(drawing.server.Server(), firstCall))
            sent.push_back(request.substr(0, request.find(' ')) +
                           (request.find("New2") != std::string::npos ? " New2" : ""));
        return sent;
    }

    // The user draws a line; the edit is sent as it ends and the server refuses it.
    void RefusedEdit() {
        drawing.server.Answer("DwgAppDiagram::Modify", kRefusedEdit);
        drawing.sheet->Add(ruzLine2d, "New1");
        EndEdit(drawing);
        drawing.server.Pump();
    }

    ServerDrawing drawing;
    int32_t firstCall = 0;
};

class QueuedEditsTest : public ::testing::Test, protected QueuedEdits {};

// The user draws a second line before the refusal is applied, and answers the abort with a re-load:
// the drawing comes back as the server has it, and the line, queued for the closed drawing, is named
// once as not sent, never looked for in the drawing that replaced it.
TEST_F(QueuedEditsTest, ADrawingReloadedAfterARefusalDropsWhatWasQueuedForItWithOneWarning) {
    drawing.platform.UserInterface().SetStandingFormAction(
        [](IForm& form) { ClickControlWithText(form, "Re-Load Drawing"); });
    RefusedEdit();
    drawing.sheet->Add(ruzLine2d, "New2");
    const size_t warnings = drawing.platform.Trace().Warnings().size();

    drawing.engine->RaiseIdle();
    EndEdit(drawing);

    EXPECT_EQ(Sent(), (Strings{"DwgAppDiagram::Modify", "DwgAppDiagram::Close", "DwgAppDiagram::Open"}));
    Strings named;
    const auto warned = drawing.platform.Trace().Warnings();
    for (size_t k = warnings; k < warned.size(); ++k) {
        const std::string& text = warned[k].Text;
        if (text.find("not sent") != std::string::npos) named.push_back(text);
    }
    ASSERT_EQ(named.size(), 1u);
    EXPECT_NE(named[0].find("!DOC-71!Sheet1!New2"), std::string::npos) << named[0];
    for (const auto& e : drawing.platform.Trace().Errors()) ADD_FAILURE() << e.Context << ": " << e.Message;
}

// The user's line still waits when the drawing is submitted: the server gets it before the step,
// which a server refusing edits to a submitted drawing would otherwise refuse it for.
TEST_F(QueuedEditsTest, ASubmissionSendsTheQueuedEditsFirst) {
    Acknowledge(drawing);
    drawing.sheet->Add(ruzLine2d, "New2");

    drawing.app->SubmitDrawing(Variant(kSubmittedDrawing), false);

    EXPECT_EQ(Sent(), (Strings{"DwgAppDiagram::Modify New2", "DwgManagement::SubmitDiagram"}));
    EXPECT_TRUE(drawing.platform.Trace().Errors().empty());
}

// Until the user answers the server's refusal by re-loading or closing the drawing, no workflow step
// goes out for it, nor the edits queued since.
TEST(QueuedEditsTableTest, AWorkflowStepWaitsForTheAnswerToARefusedChange) {
    const struct {
        const char* What;
        const char* Click;  // nothing: the user closes the abort dialog by its frame
        Strings Sent;
    } cases[] = {
        {"unanswered", nullptr, {"DwgAppDiagram::Modify"}},
        {"re-loaded", "Re-Load Drawing",
         {"DwgAppDiagram::Modify", "DwgAppDiagram::Close", "DwgAppDiagram::Open", "DwgManagement::SubmitDiagram"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        QueuedEdits fresh;
        fresh.drawing.platform.UserInterface().SetStandingFormAction([click = c.Click](IForm& form) {
            if (click) ClickControlWithText(form, click);
        });
        fresh.RefusedEdit();
        fresh.drawing.sheet->Add(ruzLine2d, "New2");
        fresh.drawing.engine->RaiseIdle();

        int32_t number = 0;
        try {
            fresh.drawing.app->SubmitDrawing(Variant(kSubmittedDrawing), false);
        } catch (const AutomationError& error) {
            number = error.Number();
            EXPECT_EQ(error.Description(), "The server refused a change to drawing 71: re-load or close the drawing first");
        }
        EXPECT_EQ(number, c.Click ? 0 : 9999);
        EXPECT_EQ(fresh.Sent(), c.Sent);
    }
}

// Lines wait in drawing 71 and in drawing 72 when the user submits 71, and the server refuses 71's
// edit: the step waits for that answer, the user is asked what to do with 71 before anything more
// goes out for it, and the submission fails as a refused drawing's steps do. 72's edit still goes.
TEST(QueuedEditsTableTest, AWorkflowStepStopsAtTheRefusalOfTheEditsItSentFirst) {
    const struct {
        const char* What;
        const char* Click;  // nothing: the user closes the abort dialog by its frame
        Strings Sent;
    } cases[] = {
        {"unanswered", nullptr, {"DwgAppDiagram::Modify 71", "DwgAppDiagram::Modify 72"}},
        {"re-loaded", "Re-Load Drawing",
         {"DwgAppDiagram::Modify 71", "DwgAppDiagram::Modify 72", "DwgAppDiagram::Close 71", "DwgAppDiagram::Open 71"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        QueuedEdits fresh;
        ServerDrawing& drawing = fresh.drawing;
        const auto other = drawing.engine->AddDocument();
        MakeServerDrawing(*drawing.app, other, "72", "2");
        drawing.server.Server().Answer(TestServer::Component, "DwgAppDiagram::Modify", [](const ReceivedRequest& request) {
            return request.RequestText.find(R"(DocumentId="71")") != std::string::npos ? kRefusedEdit : ServerAnswer{};
        });
        // Each request by its method and drawing.
        const auto sent = [&] {
            Strings named;
            for (const std::string& request : RequestsSince(drawing.server.Server(), fresh.firstCall))
                named.push_back(request.substr(0, request.find(' ')) +
                                (request.find(R"("72")") != std::string::npos ? " 72" : " 71"));
            return named;
        };
        Strings sentWhenAsked;
        drawing.platform.UserInterface().SetStandingFormAction([&, click = c.Click](IForm& form) {
            sentWhenAsked = sent();
            if (click) ClickControlWithText(form, click);
        });
        drawing.sheet->Add(ruzLine2d, "New1");
        std::static_pointer_cast<EngineSheet>(other->HeldObjects().Item("Sheet1"))->Add(ruzLine2d, "New2");

        int32_t number = 0;
        try {
            drawing.app->SubmitDrawing(Variant(kSubmittedDrawing), false);
        } catch (const AutomationError& error) {
            number = error.Number();
            EXPECT_EQ(error.Description(), "The server refused a change to drawing 71: re-load or close the drawing first");
        }
        EXPECT_EQ(number, 9999);
        EXPECT_EQ(sent(), c.Sent);
        EXPECT_EQ(drawing.platform.UserInterface().Forms().size(), 1u);
        EXPECT_EQ(sentWhenAsked, (Strings{"DwgAppDiagram::Modify 71", "DwgAppDiagram::Modify 72"}));
    }
}

}  // namespace
