/*
 * Exercises printing and comparing drawings from two sides. One fixture prints the engine's
 * document directly and reads back from the platform's recorded calls how the label text was
 * rendered around the print. The other calls the application's compare and print entry points,
 * with an opener that records each reference and can be scripted per test, and then checks the
 * requests that reached the test server and the print-outs of the documents. Both also check that
 * no error was traced, since several of the outcomes are meant to be silent.
 */
#include <functional>

#include <gtest/gtest.h>

#include "annotations/LabelUtilities.h"
#include "platform/components/LabelFields.h"
#include "app/CHXDwgApp.h"
#include "app/ServerDrawingOpener.h"
#include "documents/HXDocument.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ServerDrawings.h"
#include "tests/support/ServerFixture.h"

namespace {

using LabelUtilities::LabelDisplay;

// The application object subscribed to the engine, with the label options at their defaults
// (undefined values shown, every flag hidden) for screen and print alike. Label1's text is a value
// field.
class PrintDrawingTest : public EngineFixture {
protected:
    PrintDrawingTest() {
        application->SetRUZApplication(engine);
        application->AppOptions().LoadOptions();
        engine->SetDbserver(application);
        // Together with the two attributes below, this set is what makes the text a value field,
        // so a label refresh has something to render.
        const auto smartText = text->AttributeSets()->Add("_SmartText");
        smartText->Add("ItemFilter", VariantType::String)->SetValue(std::string("Field"));
        smartText->Add("Id", VariantType::String)->SetValue(std::string("Tag"));
    }

    // The options the text was rendered with, each time.
    std::vector<LabelDisplay> Refreshed() {
        std::vector<LabelDisplay> displays;
        for (const auto& call : platform.Components().FieldCalls()) {
            // Other recorded field calls are skipped, so the result holds one entry per rendering,
            // in call order. The check on the box is non-fatal: a rendering of another text is
            // reported and still listed.
            if (call.What != "Render") continue;
            EXPECT_EQ(call.Box, text);
            displays.push_back(call.Options);
        }
        return displays;
    }

    std::shared_ptr<CHXDwgApp> application = std::make_shared<CHXDwgApp>();
};

TEST_F(PrintDrawingTest, PrintingRedrawsTheLabelsOnlyWhileAPrintOptionDiffersFromItsViewTwin) {
    document->PrintOut({});
    EXPECT_TRUE(Refreshed().empty());
    EXPECT_TRUE(engine->ScreenUpdatingHistory().empty());

    application->SetOptions("Label_DisplayHeldFlag_Print", Variant(true));
    document->PrintOut({});
    // The print options come first, with the held flag in third place, then the view options
    // again, so the screen ends as it began. The leading true is the undefined-value option, on by
    // default.
    EXPECT_EQ(Refreshed(), (std::vector<LabelDisplay>{{true, false, true, false, false, false, false},
                                                      {true, false, false, false, false, false, false}}));
    // Each of the two renderings is bracketed by updating off and on. The history covers the whole
    // test, so the first print added nothing to it.
    EXPECT_EQ(engine->ScreenUpdatingHistory(), (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(document->PrintOuts().size(), 2u);
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(PrintDrawingTest, TheLastOptionDifferingIsFoundToo) {
    // Here the view option changes and its print twin stays off, so the flag is missing from the
    // print rendering and returns in the restoring one. It is the seventh and last value, which a
    // comparison stopping one short would miss.
    application->SetOptions("Label_DisplayCaseDifferentFlag", Variant(true));
    document->PrintOut({});
    EXPECT_EQ(Refreshed(), (std::vector<LabelDisplay>{{true, false, false, false, false, false, false},
                                                      {true, false, false, false, false, false, true}}));
}

// Opens drawings through `open` when a test sets it, else from the server, and notes every
// reference it was asked to open.
class NotingOpener : public ServerDrawingOpener {
public:
    using ServerDrawingOpener::ServerDrawingOpener;
    std::shared_ptr<IHXDocument> Open(const Variant& reference) override {
        // Noted before opening, so an open that throws or returns null is still counted.
        opened.push_back(reference);
        return open ? open(reference) : ServerDrawingOpener::Open(reference);
    }
    std::function<std::shared_ptr<IHXDocument>(const Variant&)> open;
    std::vector<Variant> opened;
};

// The application object with a logged-on session and a noting opener.
class CompareAndPrintTest : public EngineFixture {
protected:
    CompareAndPrintTest() {
        application = CHXDwgApp::Create();
        auto noting = std::make_unique<NotingOpener>(*application, *application, *application, *application);
        // The raw pointer must be taken before the move below, which leaves the unique_ptr empty.
        // It stays usable while the application keeps this opener.
        opener = noting.get();
        application->SetDrawingOpener(std::move(noting));
        LogOnForDrawings(application, engine, server, platform);
        server.Answer("DwgAppDiagram::CompareDiagrams", ServerAnswer{});
        // Taken after the log-on, so that its calls don't show up in Sent().
        firstCall = server.Server().CallCount();
        // Each open gives a new proxy attached to the fixture's own document, so a print through
        // any of them is recorded in document->PrintOuts().
        opener->open = [this](const Variant&) {
            auto drawing = std::make_shared<HXDocument>();
            drawing->Attach(document);
            return drawing;
        };
    }

    std::vector<ReceivedRequest> Sent() {
        const auto& requests = server.Server().Requests();
        // Relies on the call count being an index into the request list: everything from firstCall
        // onward belongs to the test.
        return {requests.begin() + firstCall, requests.end()};
    }

    TestServer server;
    std::shared_ptr<CHXDwgApp> application;
    NotingOpener* opener = nullptr;  // owned by the application
    int32_t firstCall = 0;
};

TEST_F(CompareAndPrintTest, CompareOpensTheFirstDrawingAndAsksTheServerWithoutWaiting) {
    // Character 4 separates the document id from the status, so this reference becomes
    // DocumentId1="7" and Status1="1" in the request. It is added as a char because "\x041" in one
    // literal would be read as a single, longer hex escape.
    const std::string first = std::string("7") + char(4) + "1";
    application->CompareDrawings(Variant(first), Variant(std::string("8") + char(4) + "2"));

    EXPECT_EQ(opener->opened, (std::vector<Variant>{Variant(first)}));
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Component, "HXDBPFDSvcs.Main");
    EXPECT_EQ(sent[0].Method, "DwgAppDiagram::CompareDiagrams");
    EXPECT_TRUE(sent[0].DrawingCall);
    EXPECT_TRUE(sent[0].Asynchronous);
    EXPECT_EQ(sent[0].RequestText,
              "<CompareDiagrams><Diagram1 DocumentId1=\"7\" Status1=\"1\"/>"
              "<Diagram2 DocumentId2=\"8\" Status2=\"2\"/></CompareDiagrams>");
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(CompareAndPrintTest, ASecondReferenceThatIsNoTextOrAFailedOpenEndsSilently) {
    // The second reference is a number, not text. The first drawing is still opened, which
    // accounts for one of the three opens counted below, but no request follows.
    application->CompareDrawings(Variant("7"), Variant(8));
    opener->open = [](const Variant&) -> std::shared_ptr<IHXDocument> {
        throw AutomationError(AutomationErrors::LibraryError, "Test", "no open");
    };
    application->CompareDrawings(Variant("7"), Variant("8"));
    application->PrintDrawing(Variant("7"));
    EXPECT_EQ(opener->opened.size(), 3u);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(document->PrintOuts().empty());
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(CompareAndPrintTest, PrintPrintsTheOpenedDrawingOnceWithoutArgumentsAndNothingWithoutAProxy) {
    application->PrintDrawing(Variant("7"));
    // The nested braces mean one print-out with an empty argument list, not an empty list of
    // print-outs.
    EXPECT_EQ(document->PrintOuts(), (std::vector<std::vector<Variant>>{{}}));

    opener->open = [](const Variant&) { return std::shared_ptr<IHXDocument>(); };
    application->PrintDrawing(Variant("8"));
    EXPECT_EQ(document->PrintOuts().size(), 1u);
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(CompareAndPrintTest, ADrawingOpenedWithOneCallIsPrintedOnceAndABatchedOpenPrintsNothing) {
    // With no function set, NotingOpener falls through to the real server open, which needs the
    // answers prepared below.
    opener->open = nullptr;
    server.Answer("DwgAppDiagram::Open",
                  {.ResponseText = R"(<Document ServerReference="123" Status="1" Name="Unit" Privileges="1"/>)"});
    server.Answer("DwgAppDiagram::GetDiagramSize", {.ResponseText = R"(<Diagram ObjectCount="60"/>)"});
    for (const char* method : {"DwgAppDiagram::OpenDiagram", "DwgAppDiagram::LoadDiagram"})
        server.Answer(method, ServerAnswer{});

    const Variant reference(std::string("123") + char(4) + "1");
    application->PrintDrawing(reference);
    const auto printed = std::dynamic_pointer_cast<EngineDocument>(application->Find(reference));
    // Fatal, because the next lines dereference the pointer.
    ASSERT_NE(printed, nullptr);
    EXPECT_EQ(printed->PrintOuts(), (std::vector<std::vector<Variant>>{{}}));

    // Unlike the first reference, this one has a third part. The count for the first drawing stays
    // at one, and the fixture's document, which no opener hands out here, has no print-outs at
    // all.
    application->PrintDrawing(Variant(std::string("77") + char(4) + "1" + char(4) + "1"));
    EXPECT_EQ(printed->PrintOuts().size(), 1u);
    EXPECT_TRUE(document->PrintOuts().empty());
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

}  // namespace
