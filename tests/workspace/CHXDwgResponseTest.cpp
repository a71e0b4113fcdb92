#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/ErrorNumber.h"
#include "tests/support/ServerFixture.h"
#include "workspace/CHXDwgResponse.h"

namespace {

constexpr char kMethod[] = "DwgAppDiagram::Open";

// The document exactly as it holds its nodes, or "nothing".
std::string Render(const std::shared_ptr<pugi::xml_document>& document) {
    if (!document) return "nothing";
    std::ostringstream out;
    document->save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

class CHXDwgResponseTest : public ServerTest {
protected:
    /// A call of an open session that has ended with the answer given.
    std::shared_ptr<IHXDataServiceCall> EndedCall(ServerAnswer answer, const Variant& clientData = {}) {
        server.Answer(kMethod, std::move(answer));
        auto call = session->NewDataServiceCall();
        call->SetComponent(TestServer::Component);
        call->SetMethod(kMethod);
        call->SetClientData(clientData);
        call->Execute(false);
        return call;
    }
    std::shared_ptr<CHXDwgResponse> FromCall(ServerAnswer answer, const Variant& clientData = {}) {
        auto response = std::make_shared<CHXDwgResponse>();
        response->InitialiseCompleteDSCall(EndedCall(std::move(answer), clientData));
        return response;
    }
    static std::shared_ptr<CHXDwgResponse> FromUpdate(const std::string& xml) {
        auto response = std::make_shared<CHXDwgResponse>();
        response->InitialiseDSUpdateEvent("first text", xml);
        return response;
    }

    std::shared_ptr<IHXClientSession> session = server.OpenSession();
};

TEST_F(CHXDwgResponseTest, AResponseNotInitialisedHasNoDocumentAndNoClientData) {
    CHXDwgResponse response;
    response.InitialiseCompleteDSCall(nullptr);  // refused: stays not initialised
    EXPECT_EQ(response.XMLDocument(), nullptr);
    EXPECT_TRUE(response.ClientData().IsNull());
    EXPECT_EQ(ErrorNumberOf([&] { response.RaiseError(); }), 0);

    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].Context, "CHXDwgResponse::InitialiseCompleteDSCall");
    EXPECT_EQ(errors[1].Number, 9999);
    EXPECT_EQ(errors[1].Source, "CHXDwgResponse");
    EXPECT_EQ(errors[1].Message, "Response object is not initialised");
    EXPECT_EQ(errors[1].Context, "CHXDwgResponse::XMLDocument");
}

struct DocumentCase {
    bool fromCall;          // a completed call's reply, or an update's second text
    std::string xml;
    std::string document;   // as rendered, "nothing" when there is none
    std::string error;      // the reported text, empty when nothing is reported
};

TEST_F(CHXDwgResponseTest, TheDocumentKeepsWhiteSpaceAndXmlThatIsNotWellFormedGivesNothing) {
    const DocumentCase cases[] = {
        {true, "", "", ""},
        {true, "  \t ", "", ""},
        {true, "<?xml version=\"1.0\"?>\n<ModifyDoc Status=\"2\">\n  <Delete/> </ModifyDoc>\n",
         "<ModifyDoc Status=\"2\">\n  <Delete/> </ModifyDoc>", ""},
        {true, "<ModifyDoc>", "nothing", "Invalid XML <ModifyDoc>"},
        {true, "<A/><B/>", "nothing", "Invalid XML <A/><B/>"},
        {true, " text", "nothing", "Invalid XML  text"},
        {false, "<Document> <Sheet/></Document>", "<Document> <Sheet/></Document>", ""},
        {false, "", "nothing", "Invalid XML"},
        {false, "<Document/>tail", "nothing", "Invalid XML"},
        {false, "<Document>", "nothing", "Invalid XML"},
        // Bytes that are not UTF-8: a lone continuation, an overlong form, a surrogate, a cut sequence.
        {true, "<ModifyDoc Name=\"\x80\"/>", "nothing", "Invalid XML <ModifyDoc Name=\"\x80\"/>"},
        {true, "<ModifyDoc Name=\"\xC0\xAF\"/>", "nothing", "Invalid XML <ModifyDoc Name=\"\xC0\xAF\"/>"},
        {false, "<Document Name=\"\xED\xA0\x80\"/>", "nothing", "Invalid XML"},
        {false, "<Document Name=\"\xE2\x82\"/>", "nothing", "Invalid XML"},
        {false, "<Document Name=\"\xE2\x82\xAC \xF0\x9F\x98\x80\"/>", "<Document Name=\"\xE2\x82\xAC \xF0\x9F\x98\x80\"/>", ""},
        // Characters XML refuses, referred to or as they are: NUL, other C0 controls, U+FFFE and U+FFFF, a
        // surrogate, beyond U+10FFFF (pugixml wraps a long one round to "A"), and references that are
        // none (pugixml keeps those as text).
        {true, "<ModifyDoc Name=\"&#0;\"/>", "nothing", "Invalid XML <ModifyDoc Name=\"&#0;\"/>"},
        {false, "<Document>a&#x0b;b</Document>", "nothing", "Invalid XML"},
        {false, "<Document Name=\"&#x001F;\"/>", "nothing", "Invalid XML"},
        {false, "<Document Name=\"&#8;\"/>", "nothing", "Invalid XML"},
        {false, "<Document Name=\"&#xFFFE;\"/>", "nothing", "Invalid XML"},
        {false, "<Document Name=\"&#65535;\"/>", "nothing", "Invalid XML"},
        {false, "<Document><Sheet/>&#xdfff;</Document>", "nothing", "Invalid XML"},
        {false, "<Document Name=\"&#55296;\"/>", "nothing", "Invalid XML"},
        {false, "<Document Name=\"&#x110000;\"/>", "nothing", "Invalid XML"},
        {false, "<Document Name=\"&#x100000041;\"/>", "nothing", "Invalid XML"},
        {false, "<Document Name=\"&#X0;\"/>", "nothing", "Invalid XML"},
        {false, "<Document Name=\"&#x41\"/>", "nothing", "Invalid XML"},
        {false, "<Document Name=\"\x01\"/>", "nothing", "Invalid XML"},
        {false, "<Document>\x1F</Document>", "nothing", "Invalid XML"},
        {false, "<Document Name=\"\xEF\xBF\xBF\"/>", "nothing", "Invalid XML"},
        {false, "<Document><?pi &#0;?><Sheet Name=\"&#0;\"/></Document>", "nothing", "Invalid XML"},
        {false, "<Document Name=\"<!--\" Status=\"&#0;\"/>", "nothing", "Invalid XML"},
        // The characters XML allows, referred to in any form; and "&#0;" in a comment, a CDATA section
        // or an instruction is plain text.
        {false, "<Document Name=\"&#9;&#xA;&#xd;&#x20;&#0065;&#xE000;&#x10FFFF;\"/>",
         "<Document Name=\"&#09;&#10;&#13; A\xEE\x80\x80\xF4\x8F\xBF\xBF\"/>", ""},
        {false, "<Document>&#9;&#xA;&#x20;&#xE000;&#x10FFFF;</Document>", "<Document>\t\n \xEE\x80\x80\xF4\x8F\xBF\xBF</Document>", ""},
        {false, "<Document><!-- &#0; --><?pi &#0;?><![CDATA[&#0;]]></Document>", "<Document><![CDATA[&#0;]]></Document>", ""},
    };
    for (const DocumentCase& c : cases) {
        SCOPED_TRACE((c.fromCall ? "call: " : "update: ") + c.xml);
        platform.Trace().Clear();
        auto response = c.fromCall ? FromCall({.ResponseText = c.xml}) : FromUpdate(c.xml);
        EXPECT_EQ(Render(response->XMLDocument()), c.document);

        const auto errors = platform.Trace().Errors();
        ASSERT_EQ(errors.size(), c.error.empty() ? 0u : 1u);
        if (c.error.empty()) continue;
        EXPECT_EQ(errors[0].Number, 9999);
        EXPECT_EQ(errors[0].Source, "CHXDwgResponse");
        EXPECT_EQ(errors[0].Message, c.error);
        EXPECT_EQ(errors[0].Context, "CHXDwgResponse::XMLDocument");
    }
}

TEST_F(CHXDwgResponseTest, EveryRequestGivesTheSameDocumentOrTheSameFailure) {
    auto response = FromCall({.ResponseText = "<ModifyDoc/>"});
    const auto document = response->XMLDocument();
    ASSERT_NE(document, nullptr);
    document->first_child().append_attribute("Seen") = "True";
    EXPECT_EQ(response->XMLDocument(), document);
    EXPECT_EQ(Render(response->XMLDocument()), "<ModifyDoc Seen=\"True\"/>");

    auto empty = FromCall({.ResponseText = ""});
    EXPECT_EQ(empty->XMLDocument(), empty->XMLDocument());

    // A failed parse must not leave an empty document behind for the next request to take as valid.
    auto invalid = FromUpdate("<Document>");
    EXPECT_EQ(invalid->XMLDocument(), nullptr);
    EXPECT_EQ(invalid->XMLDocument(), nullptr);
    EXPECT_EQ(platform.Trace().Errors().size(), 2u);
}

TEST_F(CHXDwgResponseTest, ASecondInitialisationIsReportedAndTheFirstContentStays) {
    auto response = FromUpdate("<First/>");
    response->InitialiseCompleteDSCall(EndedCall({.ResponseText = "<Second/>"}, Variant("data")));
    response->InitialiseDSUpdateEvent("", "<Third/>");

    EXPECT_EQ(Render(response->XMLDocument()), "<First/>");
    EXPECT_TRUE(response->ClientData().IsNull());
    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 2u);
    for (const auto& error : errors) {
        EXPECT_EQ(error.Number, 9999);
        EXPECT_EQ(error.Source, "CHXDwgResponse");
        EXPECT_EQ(error.Message, "Response object is already initialised");
    }
    EXPECT_EQ(errors[0].Context, "CHXDwgResponse::InitialiseCompleteDSCall");
    EXPECT_EQ(errors[1].Context, "CHXDwgResponse::InitialiseDSUpdateEvent");
}

TEST_F(CHXDwgResponseTest, ClientDataAndTheCallsErrorComeOnlyFromACompletedCall) {
    const auto item = std::make_shared<CHXDwgResponse>();  // any object will do as client data
    EXPECT_EQ(FromCall({.ResponseText = "<A/>"}, Variant(item))->ClientData().ToObject(), item);
    EXPECT_EQ(FromCall({.ResponseText = "<A/>"}, Variant(42))->ClientData(), Variant(42));

    auto failed = FromCall({.Status = DataServiceCallStatus::Error, .ErrorNumber = 1234, .ErrorText = "locked"});
    try {
        failed->RaiseError();
        ADD_FAILURE() << "the call's error was not raised";
    } catch (const AutomationError& error) {
        EXPECT_EQ(error.Number(), 1234);
        EXPECT_EQ(error.Description(), "locked");
    }
    EXPECT_EQ(ErrorNumberOf([&] { FromCall({.ResponseText = "<A/>"})->RaiseError(); }), 0);

    auto update = FromUpdate("<A/>");
    EXPECT_TRUE(update->ClientData().IsNull());
    EXPECT_EQ(ErrorNumberOf([&] { update->RaiseError(); }), 0);
}

TEST_F(CHXDwgResponseTest, ReportErrorShowsTheTextsUnderTheCaption) {
    FromUpdate("<A/>")->ReportError("Could not open", "Open Drawing", "The drawing is locked", 0);
    const auto& reports = platform.UserInterface().Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Text, "Could not open");
    EXPECT_EQ(reports[0].SecondText, "The drawing is locked");
    EXPECT_EQ(reports[0].Caption, "Open Drawing");
}

}  // namespace
