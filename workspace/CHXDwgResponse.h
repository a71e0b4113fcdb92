#pragma once
// One server message waiting to be applied: a data-service call that has completed, or an update the
// server pushed. Neither may be applied inside the session event that delivered it, so the
// workspace wraps each in a response and queues it; the application object takes responses off the
// queue on idle, asks each for its XML document and applies it. The application object also wraps a
// completed call of its own to apply the reply at once.
//
// A response is initialised once, from a call or from an update's two texts, never again. It owns
// the call (or the texts) and the document parsed from the reply, made on the first request and
// handed out, the same object, on every later one. White space in the reply is kept.

#include <cstdint>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "UserServiceInclude/clienttools/IHXDataServiceCall.h"
#include "foundation/automation/AutomationObject.h"
#include "foundation/automation/Variant.h"

/// What a response was made from.
enum class ResponseMode : int32_t {
    NotInitialised = 0,
    CompletedCall = 1,
    UpdateEvent = 2,
};

class CHXDwgResponse : public virtual AutomationObject {
public:
    /// Makes the response from a completed call. A second initialisation or a missing call is
    /// reported and the response keeps what it had.
    void InitialiseCompleteDSCall(const std::shared_ptr<IHXDataServiceCall>& call);
    /// Makes the response from an update event: the second text is the XML, the first is kept
    /// unused. A second initialisation is reported and the response keeps what it had.
    void InitialiseDSUpdateEvent(const std::string& text, const std::string& xml);
    /// The document of the message, parsed on the first request; the same object every time. A
    /// completed call with an empty or blank reply gives an empty document. Gives nothing, and
    /// reports (number 9999), when the response is not initialised or its XML is not well formed;
    /// a response that failed once fails the same way on every request.
    std::shared_ptr<pugi::xml_document> XMLDocument();
    /// From a completed call that ended in error, raises that error; otherwise does nothing.
    void RaiseError();
    /// Shows the text with the second text under the caption, through the client library's
    /// global object. Failures reach the caller.
    void ReportError(const std::string& text, const std::string& caption, const std::string& secondText,
                     int64_t ownerWindow);
    /// The client data of the completed call, object or plain value as it was stored; Null for an
    /// update or a response not initialised.
    Variant ClientData();

private:
    void RequireNotInitialised() const;
    /// The reply's document, or nothing with failure_ set when the XML is not well formed.
    std::shared_ptr<pugi::xml_document> Parse();

    ResponseMode mode_ = ResponseMode::NotInitialised;
    std::shared_ptr<IHXDataServiceCall> call_;
    std::string text_;  // the update's first text: kept, not used
    std::string xml_;
    std::shared_ptr<pugi::xml_document> document_;
    std::string failure_;  // the error text of a reply that did not parse
};
