/*
 * Checks how a response turns a call's reply or an update's text into an XML document, and what it
 * reports when it cannot. The fixture either runs a call against the scripted server or passes the
 * update's text straight in, and hands back the initialised response. The tests then ask for the
 * document, client data or error, and compare the reports gathered by the platform's trace sink.
 * Those reports add up over a whole test unless cleared, so the expected counts depend on the
 * order of requests.
 */
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/ErrorNumber.h"
#include "tests/support/ServerFixture.h"
#include "workspace/CHXDwgResponse.h"

namespace {

// Used both to script the server's answer and to name the method called; the two must agree for
// the call to get that answer.
constexpr char kMethod[] = "DwgAppDiagram::Open";

// The document exactly as it holds its nodes, or "nothing".
std::string Render(const std::shared_ptr<pugi::xml_document>& document) {
    // A missing document is kept apart from an empty one: null renders as "nothing", a document
    // without nodes as an empty text.
    if (!document) return "nothing";
    std::ostringstream out;
    // Raw output adds no indentation or line breaks, so white space in the result comes from the
    // document's own nodes.
    document->save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

// Offers the two ways a response gets its content, so that a test can run the same XML through
// both and compare the outcome.
class CHXDwgResponseTest : public ServerTest {
protected:
    /// A call of an open session that has ended with the answer given.
    std::shared_ptr<IHXDataServiceCall> EndedCall(ServerAnswer answer, const Variant& clientData = {}) {
        // The answer has to be scripted before Execute, which is when the server is asked.
        server.Answer(kMethod, std::move(answer));
        auto call = session->NewDataServiceCall();
        call->SetComponent(TestServer::Component);
        call->SetMethod(kMethod);
        call->SetClientData(clientData);
        // With false the call has ended on return and no pump is needed, so the response can be
        // initialised from it at once.
        call->Execute(false);
        return call;
    }
    std::shared_ptr<CHXDwgResponse> FromCall(ServerAnswer answer, const Variant& clientData = {}) {
        auto response = std::make_shared<CHXDwgResponse>();
        response->InitialiseCompleteDSCall(EndedCall(std::move(answer), clientData));
        return response;
    }
    // Only the second text is parsed as the document; the first is a fixed filler that is not XML,
    // so mixing them up would fail the tests.
    static std::shared_ptr<CHXDwgResponse> FromUpdate(const std::string& xml) {
        auto response = std::make_shared<CHXDwgResponse>();
        response->InitialiseDSUpdateEvent("first text", xml);
        return response;
    }

    // The base class is constructed before this member, so the server is ready when the
    // initialiser opens the session.
    std::shared_ptr<IHXClientSession> session = server.OpenSession();
};

TEST_F(CHXDwgResponseTest, AResponseNotInitialisedHasNoDocumentAndNoClientData) {
    CHXDwgResponse response;
    response.InitialiseCompleteDSCall(nullptr);  // refused: stays not initialised
    EXPECT_EQ(response.XMLDocument(), nullptr);
    EXPECT_TRUE(response.ClientData().IsNull());
    // Zero means that nothing was raised: without a call behind it, the response has no error to
    // pass on.
    EXPECT_EQ(ErrorNumberOf([&] { response.RaiseError(); }), 0);

    const auto errors = platform.Trace().Errors();
    // Two reports for four requests: the refused initialisation and the request for the document.
    // ClientData and RaiseError stay silent on a response that is not initialised.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].Context, "CHXDwgResponse::InitialiseCompleteDSCall");
    EXPECT_EQ(errors[1].Number, 9999);
    EXPECT_EQ(errors[1].Source, "CHXDwgResponse");
    EXPECT_EQ(errors[1].Message, "Response object is not initialised");
    EXPECT_EQ(errors[1].Context, "CHXDwgResponse::XMLDocument");
}

// One input with the exact outcome expected; document and error are checked together, so a failure
// must give both no document and one report.
struct DocumentCase {
    bool fromCall;          // a completed call's reply, or an update's second text
    std::string xml;
    std::string document;   // as rendered, "nothing" when there is none
    std::string error;      // the report after "Invalid XML ", empty when nothing is reported
};

TEST_F(CHXDwgResponseTest, TheDocumentKeepsWhiteSpaceAndXmlThatIsNotWellFormedGivesNothing) {
    // Columns count from 1 and the excerpt starts at the reported column: in "<ModifyDoc>" the
    // mismatch is at the closing bracket, character 11. An empty or blank reply of a call is valid
    // and gives an empty document, whereas an empty update is an error for want of a root element.
    // Bytes that cannot be shown are quoted as escapes such as \x80. In the case with an
    // instruction before the Sheet element, column 35 is the second "&#0;", which proves that the
    // first, inside the instruction, was passed over.
    const DocumentCase cases[] = {
        {true, "", "", ""},
        {true, "  \t ", "", ""},
        {true, "<?xml version=\"1.0\"?>\n<ModifyDoc Status=\"2\">\n  <Delete/> </ModifyDoc>\n",
         "<ModifyDoc Status=\"2\">\n  <Delete/> </ModifyDoc>", ""},
        {true, "<ModifyDoc>", "nothing", "at line 1, column 11 (Start-end tags mismatch): >"},
        {true, "<A/><B/>", "nothing", "at line 1, column 6 (a second root element): B/>"},
        {true, " text", "nothing", "at line 1, column 1 (text outside the root element):  text"},
        {false, "<Document> <Sheet/></Document>", "<Document> <Sheet/></Document>", ""},
        {false, "", "nothing", "at line 1, column 1 (no root element)"},
        {false, "<Document/>tail", "nothing", "at line 1, column 12 (text outside the root element): tail"},
        {false, "<Document>", "nothing", "at line 1, column 10 (Start-end tags mismatch): >"},
        // Bytes that are not UTF-8: a lone continuation, an overlong form, a surrogate, a cut sequence.
        {true, "<ModifyDoc Name=\"\x80\"/>", "nothing", "at line 1, column 18 (not XML 1.0 text): \\x80\"/>"},
        {true, "<ModifyDoc Name=\"\xC0\xAF\"/>", "nothing", "at line 1, column 18 (not XML 1.0 text): \\xC0\\xAF\"/>"},
        {false, "<Document Name=\"\xED\xA0\x80\"/>",
         "nothing", "at line 1, column 17 (not XML 1.0 text): \\xED\\xA0\\x80\"/>"},
        {false, "<Document Name=\"\xE2\x82\"/>", "nothing", "at line 1, column 17 (not XML 1.0 text): \\xE2\\x82\"/>"},
        {false, "<Document Name=\"\xE2\x82\xAC \xF0\x9F\x98\x80\"/>", "<Document Name=\"\xE2\x82\xAC \xF0\x9F\x98\x80\"/>", ""},
        // Characters XML refuses, referred to or as they are: NUL, other C0 controls, U+FFFE and U+FFFF, a
        // surrogate, beyond U+10FFFF (pugixml wraps a long one round to "A"), and references that are
        // none (pugixml keeps those as text).
        {true, "<ModifyDoc Name=\"&#0;\"/>", "nothing", "at line 1, column 18 (not XML 1.0 text): &#0;\"/>"},
        {false, "<Document>a&#x0b;b</Document>",
         "nothing", "at line 1, column 12 (not XML 1.0 text): &#x0b;b</Document>"},
        {false, "<Document Name=\"&#x001F;\"/>", "nothing", "at line 1, column 17 (not XML 1.0 text): &#x001F;\"/>"},
        {false, "<Document Name=\"&#8;\"/>", "nothing", "at line 1, column 17 (not XML 1.0 text): &#8;\"/>"},
        {false, "<Document Name=\"&#xFFFE;\"/>", "nothing", "at line 1, column 17 (not XML 1.0 text): &#xFFFE;\"/>"},
        {false, "<Document Name=\"&#65535;\"/>", "nothing", "at line 1, column 17 (not XML 1.0 text): &#65535;\"/>"},
        {false, "<Document><Sheet/>&#xdfff;</Document>",
         "nothing", "at line 1, column 19 (not XML 1.0 text): &#xdfff;</Document>"},
        {false, "<Document Name=\"&#55296;\"/>", "nothing", "at line 1, column 17 (not XML 1.0 text): &#55296;\"/>"},
        {false, "<Document Name=\"&#x110000;\"/>",
         "nothing", "at line 1, column 17 (not XML 1.0 text): &#x110000;\"/>"},
        {false, "<Document Name=\"&#x100000041;\"/>",
         "nothing", "at line 1, column 17 (not XML 1.0 text): &#x100000041;\"/>"},
        {false, "<Document Name=\"&#X0;\"/>", "nothing", "at line 1, column 17 (not XML 1.0 text): &#X0;\"/>"},
        {false, "<Document Name=\"&#x41\"/>", "nothing", "at line 1, column 17 (not XML 1.0 text): &#x41\"/>"},
        {false, "<Document Name=\"\x01\"/>", "nothing", "at line 1, column 17 (not XML 1.0 text): \\x01\"/>"},
        {false, "<Document>\x1F</Document>", "nothing", "at line 1, column 11 (not XML 1.0 text): \\x1F</Document>"},
        {false, "<Document Name=\"\xEF\xBF\xBF\"/>",
         "nothing", "at line 1, column 17 (not XML 1.0 text): \\xEF\\xBF\\xBF\"/>"},
        {false, "<Document><?pi &#0;?><Sheet Name=\"&#0;\"/></Document>",
         "nothing", "at line 1, column 35 (not XML 1.0 text): &#0;\"/></Document>"},
        {false, "<Document Name=\"<!--\" Status=\"&#0;\"/>",
         "nothing", "at line 1, column 31 (not XML 1.0 text): &#0;\"/>"},
        // The characters XML allows, referred to in any form; and "&#0;" in a comment, a CDATA section
        // or an instruction is plain text.
        {false, "<Document Name=\"&#9;&#xA;&#xd;&#x20;&#0065;&#xE000;&#x10FFFF;\"/>",
         "<Document Name=\"&#09;&#10;&#13; A\xEE\x80\x80\xF4\x8F\xBF\xBF\"/>", ""},
        {false, "<Document>&#9;&#xA;&#x20;&#xE000;&#x10FFFF;</Document>", "<Document>\t\n \xEE\x80\x80\xF4\x8F\xBF\xBF</Document>", ""},
        {false, "<Document><!-- &#0; --><?pi &#0;?><![CDATA[&#0;]]></Document>", "<Document><![CDATA[&#0;]]></Document>", ""},
    };
    for (const DocumentCase& c : cases) {
        SCOPED_TRACE((c.fromCall ? "call: " : "update: ") + c.xml);
        // Without this the reports of earlier cases would be counted in this one.
        platform.Trace().Clear();
        auto response = c.fromCall ? FromCall({.ResponseText = c.xml}) : FromUpdate(c.xml);
        // The document is requested before the trace is read, because a parse failure is reported
        // under XMLDocument.
        EXPECT_EQ(Render(response->XMLDocument()), c.document);

        const auto errors = platform.Trace().Errors();
        // An assertion rather than an expectation, since errors[0] is read below and must exist; a
        // wrong count ends the whole test, leaving later cases unchecked.
        ASSERT_EQ(errors.size(), c.error.empty() ? 0u : 1u);
        if (c.error.empty()) continue;
        EXPECT_EQ(errors[0].Number, 9999);
        EXPECT_EQ(errors[0].Source, "CHXDwgResponse");
        EXPECT_EQ(errors[0].Message, "Invalid XML " + c.error);
        EXPECT_EQ(errors[0].Context, "CHXDwgResponse::XMLDocument");
    }
}

TEST_F(CHXDwgResponseTest, AMessageOfMegabytesIsReportedByTheLineAndColumnWithAShortExcerpt) {
    // A drawing's worth of elements, one of them cut short deep inside, as the call's reply and as
    // an update: the report quotes a few bytes from the fault, never the message.
    std::string xml = "<ModifyDoc>\n";
    for (int line = 2; line < 100000; ++line)
        xml += line == 70000 ? "  <Construct ServerReference=70000/>\n"
                             : "  <Construct ServerReference=\"" + std::to_string(line) + "\" Category=\"Process lines\"/>\n";
    xml += "</ModifyDoc>\n";
    for (const bool fromCall : {true, false}) {
        platform.Trace().Clear();
        auto response = fromCall ? FromCall({.ResponseText = xml}) : FromUpdate(xml);
        EXPECT_EQ(response->XMLDocument(), nullptr);
        const auto errors = platform.Trace().Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].Message, "Invalid XML at line 70000, column 30 (Error parsing element attribute): 70000/>");
    }
}

TEST_F(CHXDwgResponseTest, EveryRequestGivesTheSameDocumentOrTheSameFailure) {
    auto response = FromCall({.ResponseText = "<ModifyDoc/>"});
    const auto document = response->XMLDocument();
    ASSERT_NE(document, nullptr);
    // The mark is made on the returned tree itself; finding it again below shows that a later
    // request hands out the same tree and does not parse the reply anew.
    document->first_child().append_attribute("Seen") = "True";
    EXPECT_EQ(response->XMLDocument(), document);
    EXPECT_EQ(Render(response->XMLDocument()), "<ModifyDoc Seen=\"True\"/>");

    auto empty = FromCall({.ResponseText = ""});
    // An empty reply gives a document and not null, so equal pointers mean that this one is kept
    // between requests too.
    EXPECT_EQ(empty->XMLDocument(), empty->XMLDocument());

    // A failed parse must not leave an empty document behind for the next request to take as valid.
    auto invalid = FromUpdate("<Document>");
    EXPECT_EQ(invalid->XMLDocument(), nullptr);
    EXPECT_EQ(invalid->XMLDocument(), nullptr);
    // Both failed requests report, so a failure is repeated in full and not silently remembered;
    // the valid and the empty reply add nothing to the count.
    EXPECT_EQ(platform.Trace().Errors().size(), 2u);
}

TEST_F(CHXDwgResponseTest, ASecondInitialisationIsReportedAndTheFirstContentStays) {
    auto response = FromUpdate("<First/>");
    // The call has properly ended and carries client data, so the only ground for refusal is that
    // the response already has content. Both routes are tried, as either could overwrite it.
    response->InitialiseCompleteDSCall(EndedCall({.ResponseText = "<Second/>"}, Variant("data")));
    response->InitialiseDSUpdateEvent("", "<Third/>");

    EXPECT_EQ(Render(response->XMLDocument()), "<First/>");
    // "data" belonged to the refused call; seeing it here would mean that the refusal came after
    // part of the call had been taken over.
    EXPECT_TRUE(response->ClientData().IsNull());
    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 2u);
    for (const auto& error : errors) {
        EXPECT_EQ(error.Number, 9999);
        EXPECT_EQ(error.Source, "CHXDwgResponse");
        EXPECT_EQ(error.Message, "Response object is already initialised");
    }
    // The message is the same for both, so the context alone tells which initialisation was
    // refused, in the order they were tried.
    EXPECT_EQ(errors[0].Context, "CHXDwgResponse::InitialiseCompleteDSCall");
    EXPECT_EQ(errors[1].Context, "CHXDwgResponse::InitialiseDSUpdateEvent");
}

TEST_F(CHXDwgResponseTest, ClientDataAndTheCallsErrorComeOnlyFromACompletedCall) {
    const auto item = std::make_shared<CHXDwgResponse>();  // any object will do as client data
    // Client data that is an object comes back as the same object, compared by pointer; the next
    // line checks that a plain number survives as well.
    EXPECT_EQ(FromCall({.ResponseText = "<A/>"}, Variant(item))->ClientData().ToObject(), item);
    EXPECT_EQ(FromCall({.ResponseText = "<A/>"}, Variant(42))->ClientData(), Variant(42));

    auto failed = FromCall({.Status = DataServiceCallStatus::Error, .ErrorNumber = 1234, .ErrorText = "locked"});
    // Caught by hand because both the number and the description are checked; the failure added
    // after RaiseError keeps the test from passing when nothing is raised.
    try {
        failed->RaiseError();
        ADD_FAILURE() << "the call's error was not raised";
    } catch (const AutomationError& error) {
        EXPECT_EQ(error.Number(), 1234);
        EXPECT_EQ(error.Description(), "locked");
    }
    EXPECT_EQ(ErrorNumberOf([&] { FromCall({.ResponseText = "<A/>"})->RaiseError(); }), 0);

    // An update has no call behind it, hence null client data and nothing to raise, even though
    // the response is initialised.
    auto update = FromUpdate("<A/>");
    EXPECT_TRUE(update->ClientData().IsNull());
    EXPECT_EQ(ErrorNumberOf([&] { update->RaiseError(); }), 0);
}

TEST_F(CHXDwgResponseTest, ReportErrorShowsTheTextsUnderTheCaption) {
    // The caption is the second argument and the second text the third; the distinct strings make
    // a swap show up in the checks below.
    FromUpdate("<A/>")->ReportError("Could not open", "Open Drawing", "The drawing is locked", 0);
    const auto& reports = platform.UserInterface().Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Text, "Could not open");
    EXPECT_EQ(reports[0].SecondText, "The drawing is locked");
    EXPECT_EQ(reports[0].Caption, "Open Drawing");
}

}  // namespace
