/*
 * Checks how an application opens and closes drawings against a scripted server. The fixture logs
 * on, scripts the replies and remembers the call count, so each test opens a drawing by its
 * reference and compares the requests sent since then, word for word. A one-call open waits for
 * its reply and yields the drawing at once; a batched open waits only for the size and leaves the
 * rest to replies that come through Pump and the idle loop. Two substituted collaborators write
 * into a shared DrawingsWatch what the requests cannot show.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CHXDwgApp.h"
#include "documents/HXDocument.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ErrorNumber.h"
#include "tests/support/ServerDrawings.h"
#include "tests/support/ServerFixture.h"
#include "xml/XmlDom.h"

namespace {

using Strings = std::vector<std::string>;

// What the application's collaborators note: whether a server message was still being applied
// when a "Select" operation ran, and which drawings let go of their bring-to-front lists.
struct DrawingsWatch {
    // One entry for each Select that ran, so the size of the list also tells how often it did.
    std::vector<bool> inMessageAtSelect;
    std::vector<int32_t> releasedFront;
};

// Keeps the real handling of server operations and adds a note after each Select.
class NotingSelect : public ServerOperations {
public:
    NotingSelect(CHXDwgApp& application, DrawingsWatch& watch)
        : ServerOperations(application, application, application, application),
          application_(application),
          watch_(watch) {}
    void OnSelectAnnotation(const std::shared_ptr<HXContext>& context,
                            const std::shared_ptr<XmlNodeObject>& element) override {
        // The real operation runs first; the flag read afterwards then shows that the message was
        // still being applied when Select finished, too.
        ServerOperations::OnSelectAnnotation(context, element);
        watch_.inMessageAtSelect.push_back(application_.Pump().InServerMessage());
    }

private:
    // Plain references: the application owns this object through the pointer it is handed in
    // MakeDrawingsApp, and the watch has to outlive the application.
    CHXDwgApp& application_;
    DrawingsWatch& watch_;
};

class NotingFrontList : public BringToFrontList {
public:
    NotingFrontList(CHXDwgApp& application, DrawingsWatch& watch)
        : BringToFrontList(application, application, application, application), watch_(watch) {}
    // Notes the drawing's id in place of clearing, as the base class is not called here.
    void ClearSelectedObjectsToFront(int32_t diagramId) override { watch_.releasedFront.push_back(diagramId); }

private:
    DrawingsWatch& watch_;
};

// The application object as the host makes it, with the collaborators that note what `watch` keeps.
std::shared_ptr<CHXDwgApp> MakeDrawingsApp(DrawingsWatch& watch) {
    // The application has to exist first, because both collaborators are built on a reference to
    // it.
    auto application = CHXDwgApp::Create();
    application->SetServerOperations(std::make_unique<NotingSelect>(*application, watch));
    application->SetFrontList(std::make_unique<NotingFrontList>(*application, watch));
    return application;
}

// A drawing whose status cannot be read, which makes a close fail before its request can be put
// together.
class UnreadableStatusDocument : public HXDocument {
public:
    std::string Status() override { throw AutomationError(AutomationErrors::LibraryError, "Test", "unreadable"); }
};

// A logged-on session whose server answers a single-call open with the drawing it names, and a size
// request with `size` (nothing scripted for the batched calls is needed: they are never waited for).
class OpenDrawingTest : public ServerTest {
protected:
    void SetUp() override {
        LogOnForDrawings(application, engine, server, platform);
        // Echoes the reference and status asked for, so a test can read back from the opened
        // drawing what the request carried. The name is the same for every drawing.
        server.Server().Answer(TestServer::Component, "DwgAppDiagram::Open", [](const ReceivedRequest& request) {
            const XmlDocumentPtr sent = ParseXml(request.RequestText);
            const pugi::xml_node asked = sent->document_element();
            return ServerAnswer{.ResponseText = std::string(R"(<Document ServerReference=")") +
                                                asked.attribute("ServerReference").value() + R"(" Status=")" +
                                                asked.attribute("Status").value() + R"(" Name="Unit" Privileges="1"/>)"};
        });
        // Reads the size member when the request comes, not when the answer is set up, so a test
        // can change the size between two opens.
        server.Server().Answer(TestServer::Component, "DwgAppDiagram::GetDiagramSize",
                               [this](const ReceivedRequest&) { return ServerAnswer{.ResponseText = size}; });
        for (const char* method : {"DwgAppDiagram::OpenDiagram", "DwgAppDiagram::LoadDiagram",
                                   "DwgAppDiagram::UseExistingObjects", "DwgAppDiagram::Close"})
            server.Answer(method, ServerAnswer{});
        // Taken last, so the log-on's own calls stay out of what Sent returns. Tests take it anew
        // before a step whose requests they compare alone.
        firstCall = server.Server().CallCount();
    }

    // The requests sent since the test began: method, execution and drawing-call flag, request.
    Strings Sent() { return RequestsSince(server.Server(), firstCall); }
    std::shared_ptr<IHXDocument> Open(const std::string& reference) { return application->OpenDrawing(Variant(reference)); }
    // Joins the fields with the character 4 between them; empty fields keep their place. {"5", "",
    // "0", "T1"} grows from "5" through "5|" and "5||0" to "5||0|T1", with | for the separator.
    // The first field must not be empty, since a separator is added only once the text holds
    // something.
    static std::string Fields(std::initializer_list<std::string> fields) {
        std::string text;
        for (const std::string& field : fields) text += (text.empty() ? "" : "\x04") + field;
        return text;
    }
    // The expected text of one batch request; the caller gives only the attributes that differ
    // between batches.
    static std::string LoadDiagram(const std::string& attributes) {
        return R"(DwgAppDiagram::LoadDiagram async drawing <Document ServerReference="77" Status="Current" )" +
               attributes + R"( NoViewFit="True"/>)";
    }

    std::shared_ptr<EngineApplication> engine = EngineApplication::Create();
    // Declared before the application, which is built with a reference to it and, as members are
    // destroyed in reverse order, is released before it.
    DrawingsWatch watch;
    std::shared_ptr<CHXDwgApp> application = MakeDrawingsApp(watch);
    std::string size = R"(<Diagram ObjectCount="1"/>)";
    int32_t firstCall = 0;
};

TEST_F(OpenDrawingTest, OneCallLoadsTheDrawingAtOnceAndLeavesNothingForTheIdleLoop) {
    const auto proxy = Open("123");

    EXPECT_EQ(Sent(), Strings{R"(DwgAppDiagram::Open waited drawing <Document ServerReference="123" Status=""/>)"});
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->DiagramId(), "123");
    EXPECT_EQ(proxy->DiagramName(), "Unit");
    EXPECT_EQ(proxy->RUZobject(), application->Find(Variant("123")));
    // No reply is left to deliver, and the idle round after it must not add a second document.
    EXPECT_EQ(server.Pump(), 0);
    engine->RaiseIdle();
    EXPECT_EQ(engine->Documents()->Count(), 1);
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(OpenDrawingTest, TheStatusAndTheLoadModeComeFromTheFieldsAndATargetLeavesTheReplyAlone) {
    // Three spellings of one request: load mode 0, an empty load mode, and reference and status
    // parted by a space. All three give the one-call open, and the repeats add no second document.
    for (const std::string& reference :
         {Fields({"123", "Current", "0"}), Fields({"123", "Current", ""}), std::string("123 Current")}) {
        SCOPED_TRACE(reference);
        firstCall = server.Server().CallCount();
        const auto proxy = Open(reference);
        EXPECT_EQ(Sent(), Strings{R"(DwgAppDiagram::Open waited drawing <Document ServerReference="123" Status="Current"/>)"});
        ASSERT_NE(proxy, nullptr);
        EXPECT_EQ(proxy->Status(), "Current");
    }
    EXPECT_EQ(engine->Documents()->Count(), 1);

    firstCall = server.Server().CallCount();
    // With a target in the fourth field and drawing 5 not open, the request goes out but no
    // document is made of the reply. Once 5 is open, the same reference gives that document.
    EXPECT_EQ(Open(Fields({"5", "", "0", "T1"})), nullptr);
    EXPECT_EQ(Sent(),
              Strings{R"(DwgAppDiagram::Open waited drawing <Document ServerReference="5" Status="" Target="T1"/>)"});
    EXPECT_EQ(engine->Documents()->Count(), 1);

    Open("5");
    const auto again = Open(Fields({"5", "", "0", "T1"}));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->DiagramId(), "5");
    EXPECT_EQ(engine->Documents()->Count(), 2);
}

TEST_F(OpenDrawingTest, ABatchedOpenAsksForTheDrawingInOrderAndGivesNothingUntilItIsOpen) {
    const std::string reference = Fields({"77", "Current", "1"});
    const std::string named = R"(<Document ServerReference="77" Status="Current"/>)";
    // Only a Boolean true adds the UseExistingObjects request, after the batches; Null and false
    // leave it out.
    for (const Variant& useExisting : {Variant::Null(), Variant(false), Variant(true)}) {
        application->SetOptions("Use_ExistingObjects", useExisting);
        firstCall = server.Server().CallCount();
        EXPECT_EQ(Open(reference), nullptr);
        Strings expected{"DwgAppDiagram::GetDiagramSize waited " + named,
                         "DwgAppDiagram::OpenDiagram async drawing " + named,
                         LoadDiagram(R"(Start="0" Count="50" Last="True")")};
        // The type is tested first, so ToBoolean is asked only of a Boolean and not of the Null
        // case.
        if (useExisting.Type() == VariantType::Boolean && useExisting.ToBoolean())
            expected.push_back("DwgAppDiagram::UseExistingObjects async drawing " + named);
        EXPECT_EQ(Sent(), expected);
    }
    // With the options released, three requests remain: the size, OpenDiagram and the single batch
    // that one object needs.
    application->AppOptions().ReleaseOptions();
    firstCall = server.Server().CallCount();
    Open(reference);
    EXPECT_EQ(Sent().size(), 3u);
    EXPECT_EQ(engine->Documents()->Count(), 0);

    // Two fields name no load mode, so this is the one-call open that makes the drawing. The
    // batched open after it then has a document to give back.
    Open(Fields({"77", "Current"}));
    const auto open = Open(reference);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->DiagramId(), "77");
}

// The first reply builds the drawing; the later ones are batches of a drawing that already exists,
// so none of them sets the drawing up again.
TEST_F(OpenDrawingTest, ABatchedDrawingFillsInOnIdleAndItsLaterBatchesAreNoNewDrawing) {
    // 60 objects need two batches, from 0 and from 50, so Pump delivers three replies: one for
    // OpenDiagram and two for LoadDiagram.
    size = R"(<Diagram ObjectCount="60"/>)";
    server.Answer("DwgAppDiagram::OpenDiagram",
                  {.ResponseText = R"(<Document ServerReference="77" Status="1" Name="Unit" Privileges="1"/>)"});
    server.Server().Answer(TestServer::Component, "DwgAppDiagram::LoadDiagram", [](const ReceivedRequest& request) {
        // The reply is marked last only when its request was, so the load ends with the second
        // batch and not the first.
        const bool last = request.RequestText.find(R"(Last="True")") != std::string::npos;
        return ServerAnswer{.ResponseText = std::string(R"(<Document ServerReference="77" Status="1" Incremental="1" Last=")") +
                                            (last ? "1" : "0") + R"(" Privileges="1"/>)"};
    });

    EXPECT_EQ(Open(Fields({"77", "1", "1"})), nullptr);
    EXPECT_EQ(server.Pump(), 3);
    engine->RaiseIdle();

    // Found by the reference and the numeric status the replies carry, parted by a space.
    const auto drawing = std::dynamic_pointer_cast<EngineDocument>(application->Find(Variant("77 1")));
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(drawing->ContentsArrivals(), 2);
    EXPECT_EQ(engine->Documents()->Count(), 1);
    EXPECT_TRUE(engine->ScreenUpdating());
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(OpenDrawingTest, BatchesCoverTheCountFiftyAtATimeAndOnlyTheLastSaysSo) {
    struct Case {
        std::string Reply;
        Strings Batches;
    };
    // Count stays 50 even when fewer objects remain: 51 gives starts 0 and 50, 120 gives 0, 50 and
    // 100. An exact multiple gets no empty batch at the end, so 100 stops at start 50. Zero, an
    // empty reply and text that is not XML each give one batch of count 0, still marked last; a
    // negative count gives none.
    const Case cases[] = {
        {R"(<Diagram ObjectCount="51"/>)",
         {LoadDiagram(R"(Start="0" Count="50")"), LoadDiagram(R"(Start="50" Count="50" Last="True")")}},
        {R"(<Diagram ObjectCount="120"/>)",
         {LoadDiagram(R"(Start="0" Count="50")"), LoadDiagram(R"(Start="50" Count="50")"),
          LoadDiagram(R"(Start="100" Count="50" Last="True")")}},
        {R"(<Diagram ObjectCount="100"/>)",
         {LoadDiagram(R"(Start="0" Count="50")"), LoadDiagram(R"(Start="50" Count="50" Last="True")")}},
        {R"(<Diagram ObjectCount="50"/>)", {LoadDiagram(R"(Start="0" Count="50" Last="True")")}},
        {R"(<Diagram ObjectCount="1"/>)", {LoadDiagram(R"(Start="0" Count="50" Last="True")")}},
        {R"(<Diagram ObjectCount="-3"/>)", {}},
        {R"(<Diagram ObjectCount="0"/>)", {LoadDiagram(R"(Start="0" Count="0" Last="True")")}},
        {"", {LoadDiagram(R"(Start="0" Count="0" Last="True")")}},
        {"not xml", {LoadDiagram(R"(Start="0" Count="0" Last="True")")}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Reply);
        size = test.Reply;
        firstCall = server.Server().CallCount();
        Open(Fields({"77", "Current", "1"}));
        const Strings sent = Sent();
        // The size request and OpenDiagram come before the batches; the check keeps the range
        // below from starting past the end of the list.
        ASSERT_GE(sent.size(), 2u);
        EXPECT_EQ(Strings(sent.begin() + 2, sent.end()), test.Batches);
    }
}

TEST_F(OpenDrawingTest, ABadSizeABadReferenceAndAFailingCallReachTheCaller) {
    // A reply that is XML but has no usable count is an error, unlike an empty reply. 4294967296
    // is 2 to the 32nd, which cut to 32 bits would be 0 and pass for an empty drawing. The open
    // stops after the size request.
    for (const char* reply : {R"(<Diagram/>)", R"(<Diagram ObjectCount="many"/>)", R"(<Diagram ObjectCount="4294967296"/>)"}) {
        SCOPED_TRACE(reply);
        size = reply;
        firstCall = server.Server().CallCount();
        EXPECT_NE(ErrorNumberOf([&] { Open(Fields({"77", "Current", "1"})); }), 0);
        EXPECT_EQ(Sent().size(), 1u);
    }

    firstCall = server.Server().CallCount();
    // A number, an array and an object are each refused before anything is sent, hence one call
    // count for the whole loop.
    for (const Variant& reference : {Variant(42), Variant(VariantArray<int32_t>{}), Variant(ObjectPtr(engine))}) {
        try {
            application->OpenDrawing(reference);
            ADD_FAILURE() << "no error";
        } catch (const AutomationError& error) {
            EXPECT_EQ(error.Number(), 13);
            EXPECT_EQ(error.Source(), "CHXDwgApp.cls");
            EXPECT_EQ(error.Description(), "invalid argument type");
        }
    }
    EXPECT_TRUE(Sent().empty());

    // A size the server failed to give is no empty drawing.
    server.Server().FailCall(server.Server().CallCount() + 1,
                             {.Status = DataServiceCallStatus::Error, .ErrorNumber = 77, .ErrorText = "down"});
    // This 77 is the scripted error number, not the drawing's reference: the server's own error
    // reaches the caller, and no OpenDiagram follows.
    EXPECT_EQ(ErrorNumberOf([&] { Open(Fields({"77", "Current", "1"})); }), 77);
    EXPECT_EQ(Sent().size(), 1u);

    application->Workspace()->Close();
    EXPECT_NE(ErrorNumberOf([&] { Open("123"); }), 0);
    EXPECT_EQ(engine->Documents()->Count(), 0);
}

TEST_F(OpenDrawingTest, AnOpenTheServerRefusesBecomesTheLastAbortAndGivesNothing) {
    // Fails the very next call, which is the open itself. Unlike a failed size request, this gives
    // null instead of raising an error, and the server's text is kept for GetLastTransactionAbort.
    server.Server().FailCall(server.Server().CallCount() + 1,
                             {.Status = DataServiceCallStatus::Error, .ErrorNumber = 5, .ErrorText = "no such drawing"});
    EXPECT_EQ(Open("123"), nullptr);
    Variant item;
    std::string text;
    application->GetLastTransactionAbort(item, text);
    EXPECT_EQ(text, "no such drawing");
    EXPECT_EQ(engine->CommandsRun(), std::vector<int32_t>{12078});
    EXPECT_EQ(engine->Documents()->Count(), 0);
}

TEST_F(OpenDrawingTest, ClosingTellsTheServerOnceTheDrawingIsThereAndForgetsItsFrontList) {
    const auto proxy = Open(Fields({"123", "Current"}));
    ASSERT_NE(proxy, nullptr);
    platform.Trace().Clear();  // activating a drawing whose status is no number reports it; not this test's business
    firstCall = server.Server().CallCount();
    application->Opener().CloseServerDoc(proxy);
    EXPECT_EQ(Sent(), Strings{R"(DwgAppDiagram::Close async <Document ServerReference="123" Status="Current"/>)"});
    // The front list is released by number, so the reference "123" arrives as 123.
    EXPECT_EQ(watch.releasedFront, std::vector<int32_t>{123});

    firstCall = server.Server().CallCount();
    // A document attached to no drawing and a null one are both passed over: no request, no front
    // list released.
    application->Opener().CloseServerDoc(std::make_shared<HXDocument>());
    application->Opener().CloseServerDoc(nullptr);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(watch.releasedFront.size(), 1u);

    // A close the library cannot send is reported and lets the drawing close.
    const auto unreadable = std::make_shared<UnreadableStatusDocument>();
    // Attached to the drawing of the first close, so the status is what fails. The error is traced
    // instead of thrown, and the front list is not released a second time.
    unreadable->Attach(proxy->RUZobject());
    application->Opener().CloseServerDoc(unreadable);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(ErrorContexts(platform.Trace()), Strings{"CHXDwgApp::CloseServerDoc"});
    EXPECT_EQ(watch.releasedFront.size(), 1u);
}

TEST_F(OpenDrawingTest, ADrawingOpenedByAServerMessageLoadsInsideItAndTheMessageGoesOn) {
    // D1 is opened first because the message below names it as the drawing it changes.
    Open(Fields({"D1", "1"}));
    firstCall = server.Server().CallCount();
    // The message draws a document that is not open yet, D2, and then selects. Opening D2 sends a
    // waited request in the middle of the message; the Select after it must still run, and still
    // count as inside the message.
    server.Server().PushUpdate(
        "update", R"(<ModifyDoc DocumentId="D1" Status="1"><Modify><Document ServerReference="D2" Status="1" Privileges="1"/></Modify><Select/></ModifyDoc>)");
    server.Pump();
    engine->RaiseIdle();

    EXPECT_EQ(Sent(), Strings{R"(DwgAppDiagram::Open waited drawing <Document ServerReference="D2" Status="1"/>)"});
    EXPECT_NE(application->Find(Variant("D2 1")), nullptr);
    // Exactly one entry, and true: the nested open neither ended the message early nor made the
    // Select run twice. The flag falls once the message is done.
    EXPECT_EQ(watch.inMessageAtSelect, std::vector<bool>{true});
    EXPECT_FALSE(application->Pump().InServerMessage());
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

}  // namespace
