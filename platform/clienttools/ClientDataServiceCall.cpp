/*
 * Builds a data-service request, sends it and passes the answer on. OpenElement, AddAttribute and
 * CloseElement grow a tree in which the last entry of openElements_ is the innermost open element,
 * while SetRequestText swaps the tree for plain text. Execute needs an open session and hands the
 * request to the server at once, even for an asynchronous call: only taking the answer is put off,
 * until the library's queue runs Complete. Status, response and error change together in Take.
 */
#include "platform/clienttools/ClientDataServiceCall.h"

#include <sstream>

#include "foundation/automation/AutomationError.h"
#include "platform/clienttools/ClientLibrary.h"
#include "platform/clienttools/ClientToolsError.h"
#include "platform/clienttools/ClientWorkspace.h"

namespace {
[[noreturn]] void ThrowMisuse(const std::string& text) {
    ThrowClientToolsError(AutomationErrors::InvalidProcedureCall, text);
}
}  // namespace

std::string ClientDataServiceCall::RequestText() {
    if (!requestIsTree_) return requestText_;
    std::ostringstream text;
    requestTree_.save(text, "", pugi::format_raw | pugi::format_no_declaration);
    return text.str();
}

void ClientDataServiceCall::SetRequestText(const std::string& text) {
    BeginRequest();
    requestIsTree_ = false;
    requestText_ = text;
}

void ClientDataServiceCall::BeginRequest() {
    // The handles in openElements_ point into the tree, so both are emptied together; a handle
    // kept past the reset would refer to freed nodes.
    requestTree_.reset();
    openElements_.clear();
    requestText_.clear();
    requestIsTree_ = true;
}

// Some callers give their first element without BeginRequest: that begins the tree too.
void ClientDataServiceCall::OpenElement(const std::string& name) {
    if (!requestIsTree_) BeginRequest();
    // With nothing open, a child of the document means the root was already opened and closed.
    if (openElements_.empty() && requestTree_.first_child())
        ThrowMisuse("The request already has its root element; " + name + " cannot be a second one");
    pugi::xml_node parent = openElements_.empty() ? pugi::xml_node(requestTree_) : openElements_.back();
    openElements_.push_back(parent.append_child(name.c_str()));
}

void ClientDataServiceCall::AddAttribute(const std::string& name, const Variant& value) {
    if (!requestIsTree_ || openElements_.empty()) ThrowMisuse("No element is open for the attribute " + name);
    const std::string text = value.ToText();
    pugi::xml_node element = openElements_.back();
    pugi::xml_attribute attribute = element.attribute(name.c_str());
    // Setting a name again overwrites its value, so an element never gets the same attribute twice
    // from here.
    if (!attribute) attribute = element.append_attribute(name.c_str());
    attribute.set_value(text.c_str());
}

void ClientDataServiceCall::CloseElement(const std::string& name) {
    // The comparison respects letter case, and the empty check must come first because back()
    // needs an entry.
    if (!requestIsTree_ || openElements_.empty() || name != openElements_.back().name())
        ThrowMisuse("The element " + name + " is not the open one");
    openElements_.pop_back();
}

void ClientDataServiceCall::Execute(bool asynchronous) {
    auto session = session_.lock();
    if (!session || session->Status() != WorkspaceStatus::Open) ThrowMisuse("The session is not open");
    if (awaitingAnswer_) ThrowMisuse("The call is still executing");

    const ReceivedRequest request{component_, method_, drawingCall_, RequestText(), asynchronous};
    const ServerAnswer answer = session->Library().Server().Receive(request);
    if (!asynchronous) {
        // WaitedStatus, when given, overrides Status for a waited call only. With Status Completed
        // and WaitedStatus Executing, the caller sees Executing and an empty response.
        Take(answer, answer.WaitedStatus.value_or(answer.Status));
        return;
    }
    // Clears the results of an earlier run, so that nothing stale is read while the answer waits.
    Take(ServerAnswer{}, DataServiceCallStatus::Executing);
    awaitingAnswer_ = true;
    // The queued function shares ownership of the call, which therefore lives until delivery even
    // if the caller lets go of it.
    session->Library().Post([call = shared_from_this(), answer, drawingCall = drawingCall_] {
        call->Complete(answer, drawingCall);
    });
}

void ClientDataServiceCall::RaiseError() {
    if (status_ == DataServiceCallStatus::Error) ThrowClientToolsError(errorNumber_, errorText_);
}

void ClientDataServiceCall::Take(const ServerAnswer& answer, DataServiceCallStatus status) {
    status_ = status;
    const bool ended = status == DataServiceCallStatus::Completed || status == DataServiceCallStatus::Error;
    // An error keeps its response text too; a status that ends nothing leaves the text empty and
    // the number 0.
    responseText_ = ended ? answer.ResponseText : std::string();
    errorNumber_ = status == DataServiceCallStatus::Error ? answer.ErrorNumber : 0;
    errorText_ = status == DataServiceCallStatus::Error ? answer.ErrorText : std::string();
}

// The route is the one the call was executed with, whatever DrawingCall was set to since.
void ClientDataServiceCall::Complete(const ServerAnswer& answer, bool drawingCall) {
    // Cleared before anyone is told, so that a completion handler may execute the same call again.
    awaitingAnswer_ = false;
    Take(answer, answer.Status);
    auto self = shared_from_this();
    if (drawingCall) {
        // When the session is gone, the drawing call ends without telling anyone; its own
        // observers are not used instead.
        if (auto session = session_.lock()) session->CompleteDrawingCall(self);
        return;
    }
    observers_.Raise([&](IHXDataServiceCallEvents& observer) { observer.OnComplete(self); });
}
