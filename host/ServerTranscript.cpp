/*
 * Writes each exchange in two depths: a short line for the caller's stream, and the XML in full
 * for the file when one was opened. A request goes out as it came, while a reply first passes
 * through Summary, which boils it down to an error, a remark or a count.
 */
#include "host/ServerTranscript.h"

#include <cstddef>
#include <stdexcept>

#include <pugixml.hpp>

namespace {

// The reply's root and how many elements it holds, as the user reads a reply at a glance.
std::string Summary(const ServerAnswer& answer) {
    // The order matters: an error is told by its number whatever text came with it, and an empty
    // text is caught here because the parser would refuse it as not XML.
    if (answer.Status == DataServiceCallStatus::Error)
        return "error " + std::to_string(answer.ErrorNumber) + " " + answer.ErrorText;
    if (answer.ResponseText.empty()) return "empty";
    pugi::xml_document document;
    if (!document.load_string(answer.ResponseText.c_str())) return "not XML";
    const pugi::xml_node root = document.document_element();
    // Only direct children that are elements count, so a root A holding B, some text and C reads
    // "A with 2 elements", however much B and C hold themselves.
    size_t elements = 0;
    for (const pugi::xml_node child : root.children())
        if (child.type() == pugi::node_element) ++elements;
    return std::string(root.name()) + " with " + std::to_string(elements) + " elements";
}

}  // namespace

ServerTranscript::ServerTranscript(std::ostream& out, const std::string& fullFile) : out_(out) {
    if (fullFile.empty()) return;
    // Binary mode writes the line ends of the XML as they came.
    full_.open(fullFile, std::ios::binary);
    if (!full_) throw std::runtime_error("cannot write " + fullFile);
}

void ServerTranscript::Request(const ReceivedRequest& request) {
    const char* waited = request.Asynchronous ? "not waited" : "waited";
    out_ << "request " << request.Method << " (" << waited << ")\n";
    if (full_.is_open()) full_ << "request " << request.Method << " (" << waited << ")\n" << request.RequestText << "\n";
}

void ServerTranscript::Reply(const ReceivedRequest& request, const ServerAnswer& answer) {
    out_ << "reply " << request.Method << ": " << Summary(answer) << '\n';
    if (full_.is_open()) full_ << "reply " << request.Method << "\n" << answer.ResponseText << "\n";
}
