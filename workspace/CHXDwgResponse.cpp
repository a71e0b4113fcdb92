/*
 * Turns one finished call or one pushed update into an XML document on request. An initialiser
 * sets mode_ once, and every later method branches on it: XMLDocument uses Parse to read the
 * call's reply or the stored xml_, while RaiseError and ClientData have an answer only for a
 * completed call. Either document_ or failure_ is filled by the first parse, and that outcome
 * serves all later requests.
 */
#include "workspace/CHXDwgResponse.h"

#include "UserServiceInclude/ports/PlatformPorts.h"
#include "foundation/automation/AutomationError.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/TextCase.h"
#include "xml/XmlDom.h"

namespace {

/// The library's own error number for a response that cannot give its document; the application
/// object and the reports test it: do not change it.
constexpr int32_t kResponseError = 9999;
constexpr char kSource[] = "CHXDwgResponse";

[[noreturn]] void Fail(const std::string& text) { throw AutomationError(kResponseError, kSource, text); }

}  // namespace

void CHXDwgResponse::RequireNotInitialised() const {
    if (mode_ != ResponseMode::NotInitialised) Fail("Response object is already initialised");
}

void CHXDwgResponse::InitialiseCompleteDSCall(const std::shared_ptr<IHXDataServiceCall>& call) {
    TrapStep("CHXDwgResponse::InitialiseCompleteDSCall", [&] {
        RequireNotInitialised();
        if (!call) throw AutomationError(AutomationErrors::ObjectRequired, kSource, "Object required");
        call_ = call;
        // Set last, so a refused or missing call leaves the mode, and with it the response,
        // uninitialised.
        mode_ = ResponseMode::CompletedCall;
    });
}

void CHXDwgResponse::InitialiseDSUpdateEvent(const std::string& text, const std::string& xml) {
    TrapStep("CHXDwgResponse::InitialiseDSUpdateEvent", [&] {
        RequireNotInitialised();
        text_ = text;
        xml_ = xml;
        mode_ = ResponseMode::UpdateEvent;
    });
}

std::shared_ptr<pugi::xml_document> CHXDwgResponse::XMLDocument() {
    return Trap("CHXDwgResponse::XMLDocument", std::shared_ptr<pugi::xml_document>(), [&] {
        if (mode_ == ResponseMode::NotInitialised) Fail("Response object is not initialised");
        // A recorded failure_ also stops a second parse, so a bad reply is read only once.
        if (!document_ && failure_.empty()) document_ = Parse();
        if (!failure_.empty()) Fail(failure_);
        return document_;
    });
}

std::shared_ptr<pugi::xml_document> CHXDwgResponse::Parse() {
    const std::string reply = mode_ == ResponseMode::CompletedCall ? call_->ResponseText() : std::string();
    // A reference, to avoid copying a large message; reply is a named local because text must
    // outlive this line.
    const std::string& text = mode_ == ResponseMode::CompletedCall ? reply : xml_;
    // Only a call gets this allowance; a blank update goes on to ParseXml.
    if (mode_ == ResponseMode::CompletedCall && TrimBlanks(reply).empty())
        return std::make_shared<pugi::xml_document>();  // a call may answer nothing
    XmlFault fault;
    if (auto parsed = ParseXml(text, true, &fault)) return parsed;
    // Where it fails and a few bytes of it: a drawing's message may run to megabytes.
    failure_ = "Invalid XML " + DescribeXmlFault(text, fault);
    return nullptr;
}

void CHXDwgResponse::RaiseError() {
    // call_ cannot be null in this mode, since the initialiser refuses a missing call.
    if (mode_ == ResponseMode::CompletedCall) call_->RaiseError();
}

void CHXDwgResponse::ReportError(const std::string& text, const std::string& caption, const std::string& secondText,
                                 int64_t ownerWindow) {
    // Report takes the second text before the caption, the reverse of this method's own order.
    ClientLibraryPort().CreateGlobals()->Report(text, secondText, caption, ownerWindow);
}

Variant CHXDwgResponse::ClientData() {
    if (mode_ != ResponseMode::CompletedCall) return Variant::Null();
    return call_->ClientData();
}
