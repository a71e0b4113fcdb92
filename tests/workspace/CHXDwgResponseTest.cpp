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
