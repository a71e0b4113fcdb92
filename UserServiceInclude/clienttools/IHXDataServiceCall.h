#pragma once
// The client library's data-service call: one request to a method ("Area::Operation") of a server
// component, given as an element tree or as whole text, executed waiting or not. Calls are made by
// the session (IHXWorkspace::NewDataServiceCall); the library sets every one up through
// ServerCallBuilder and executes it.
//
//   call->SetComponent(HXNames::ServerComponent);  call->SetMethod("DwgAppStockpile::ListViews");
//   call->BeginRequest();  call->OpenElement("Organisation");  call->AddAttribute("Name", name);
//   call->CloseElement("Organisation");  call->Execute(true);
//
// A waited call (Execute(false)) has ended when Execute returns and raises no event. A call that is
// not waited for returns with Status Executing and ends later on the host thread, when the host
// pumps the client library: through the session's OnCompleteDataServiceCall when DrawingCall is
// True, otherwise through the call's own OnComplete; never through both.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/automation/AutomationObject.h"
#include "foundation/automation/Variant.h"

/// Status of a call. Callers compare with these numbers: do not change them.
enum class DataServiceCallStatus : int32_t {
    NotStarted = 1,  ///< made, not executed
    Executing = 2,   ///< sent, no answer yet
    Completed = 3,   ///< the server answered; ResponseText holds the reply
    Error = 4,       ///< the server or the transport failed; RaiseError raises the failure
};

class IHXDataServiceCall;

/// The call's event. The call keeps its observers weakly and calls them on the host thread.
class IHXDataServiceCallEvents : public virtual AutomationObject {
public:
    /// A call that was not waited for and is not a drawing call has ended; Status and ResponseText
    /// are final. Arrives once per such execution.
    virtual void OnComplete(const std::shared_ptr<IHXDataServiceCall>& request) = 0;
};

class IHXDataServiceCall : public virtual AutomationObject {
public:
    /// The server component, as HXNames::ServerComponent.
    virtual std::string Component() = 0;
    virtual void SetComponent(const std::string& component) = 0;
    /// The method, area "::" operation.
    virtual std::string Method() = 0;
    virtual void SetMethod(const std::string& method) = 0;
    /// True for the calls that open, load, compare, replace and modify drawings: they end through
    /// the session's OnCompleteDataServiceCall.
    virtual bool DrawingCall() = 0;
    virtual void SetDrawingCall(bool drawingCall) = 0;
    /// The request as XML text: the element tree serialised, or the text last set.
    virtual std::string RequestText() = 0;
    /// Replaces the request, element tree included, by the text (empty when no request is needed).
    virtual void SetRequestText(const std::string& text) = 0;
    /// Starts an empty element-tree request, dropping any earlier request.
    virtual void BeginRequest() = 0;
    /// Opens an element inside the open one (or as the root; a tree is begun when none was). Fails
    /// with error 5 for a second root element.
    virtual void OpenElement(const std::string& name) = 0;
    /// Sets an attribute of the open element to the value's text (numbers without regard to the
    /// locale, Booleans "True"/"False"). Fails with error 5 when no element is open.
    virtual void AddAttribute(const std::string& name, const Variant& value) = 0;
    /// Closes the open element; fails with error 5 when the name is not that element's.
    virtual void CloseElement(const std::string& name) = 0;
    /// A value or object kept for the caller and handed back unchanged.
    virtual Variant ClientData() = 0;
    virtual void SetClientData(const Variant& data) = 0;
    /// Sends the request. False waits for the answer; True returns at once with Status Executing.
    /// Fails with error 5 when the session is not open or the call is still executing.
    virtual void Execute(bool asynchronous) = 0;
    virtual DataServiceCallStatus Status() = 0;
    /// The reply of an ended call; empty before.
    virtual std::string ResponseText() = 0;
    /// Raises the call's failure (number and text from the server) when Status is Error; otherwise
    /// does nothing.
    virtual void RaiseError() = 0;

    /// Subscribes an observer to OnComplete; it is kept weakly.
    virtual void AddObserver(std::weak_ptr<IHXDataServiceCallEvents> observer) = 0;
    /// Unsubscribes it; an observer not subscribed is ignored.
    virtual void RemoveObserver(const std::shared_ptr<IHXDataServiceCallEvents>& observer) = 0;
};
