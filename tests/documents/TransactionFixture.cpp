/*
 * Brings the requests the server double received and the request a test expects into the same
 * canonical XML, so they compare as plain strings.
 */
#include "tests/documents/TransactionFixture.h"

#include "tests/support/XmlText.h"

std::vector<std::string> TransactionTest::SentRequests() {
    std::vector<std::string> requests;
    for (const auto& request : server.Server().Requests()) requests.push_back(CanonicalXml(request.RequestText));
    return requests;
}

std::string TransactionTest::ModifyDoc(const std::string& changes, const std::string& documentId,
                                       const std::string& status) {
    // The changes go in unescaped, so they must be finished elements.
    return CanonicalXml("<ModifyDoc RequestorClientId=\"" + session->SessionID() + "\" DocumentId=\"" + documentId +
                        "\" Status=\"" + status + "\">" + changes + "</ModifyDoc>");
}
