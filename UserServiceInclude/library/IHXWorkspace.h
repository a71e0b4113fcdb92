#pragma once
// The client library's session: the user's connection to the server, through which every
// data-service call is made and every server message arrives. The library's workspace wraps one
// (made by IHXClientLibrary::CreateSession), listens to its events and offers IHXWorkspace again to
// the rest of the library and to the host.
//
// Connect moves Status from Closed through Connecting to Open, or back to Closed when the server
// refuses, raising OnChangeStatus for each change. Events arrive on the host thread: status changes
// inside Connect and Close, everything else when the host pumps the client library.

#include <cstdint>
#include <memory>
#include <string>

#include "UserServiceInclude/clienttools/IHXDataServiceCall.h"
#include "foundation/automation/AutomationObject.h"
#include "foundation/automation/Variant.h"

/// Status of a session. Callers compare with these numbers: do not change them.
enum class WorkspaceStatus : int32_t { Closed = 1, Connecting = 2, Open = 3 };

/// The session's events, in the order the session declares them. The session keeps its observers
/// weakly and calls them on the host thread.
class IHXWorkspaceEvents : public virtual AutomationObject {
public:
    /// The status has changed to the one given.
    virtual void OnChangeStatus(WorkspaceStatus status) = 0;
    /// A drawing call that was not waited for has ended; its Status and ResponseText are final.
    virtual void OnCompleteDataServiceCall(const std::shared_ptr<IHXDataServiceCall>& request) = 0;
    /// The server pushed a message; the second text is its XML.
    virtual void OnDSUpdateEvent(const std::string& text, const std::string& xml) = 0;
    virtual void OnErrorMessage(const std::string& message) = 0;
    /// The server asks for a dialog; the object is passed on unchanged.
    virtual void OnKBDialogRequest(const ObjectPtr& request) = 0;
    virtual void OnStatusMessage(const std::string& message) = 0;
    virtual void OnTraceMessage(const std::string& message) = 0;
    virtual void OnWarningMessage(const std::string& message) = 0;
};

class IHXWorkspace : public virtual AutomationObject {
public:
    virtual WorkspaceStatus Status() = 0;
    virtual std::string Moniker() = 0;
    virtual void SetMoniker(const std::string& moniker) = 0;
    virtual std::string UserName() = 0;
    virtual void SetUserName(const std::string& userName) = 0;
    /// Write only: the password sent by the next Connect.
    virtual void SetPassword(const std::string& password) = 0;
    /// The name of the application using the session.
    virtual std::string Application() = 0;
    virtual void SetApplication(const std::string& application) = 0;
    /// This client's session id; the server hands one out when the session opens.
    virtual std::string SessionID() = 0;
    virtual void SetSessionID(const std::string& sessionId) = 0;
    virtual std::string BusinessServer() = 0;
    virtual void SetBusinessServer(const std::string& server) = 0;
    virtual std::string AuthProtocol() = 0;
    virtual void SetAuthProtocol(const std::string& protocol) = 0;
    /// True while the server may push messages (OnDSUpdateEvent) to this session.
    virtual bool ServerNotificationEnabled() = 0;
    virtual int32_t ServerTraceLevel() = 0;
    /// The name of the server workspace the session works in.
    virtual std::string Workspace() = 0;
    virtual void SetWorkspace(const std::string& workspace) = 0;
    virtual Variant Extra() = 0;
    /// Switches the server's pushed messages on or off; closing the session switches them off.
    virtual void EnableServerNotifications(bool enable, int32_t mode) = 0;
    /// Opens the session. Fails with the server's error, the status back at Closed, when the server
    /// refuses. Does nothing on an open session.
    virtual void Connect() = 0;
    /// Closes an open session (status Closed); does nothing otherwise.
    virtual void Close() = 0;
    /// A new call of this session, not started.
    virtual std::shared_ptr<IHXDataServiceCall> NewDataServiceCall() = 0;
    /// A new business-service call; fails where the client library offers none.
    virtual ObjectPtr NewBusinessServiceCall() = 0;
};

/// The session as its maker holds it: IHXWorkspace and the subscription to its events. The library's
/// own workspace offers IHXWorkspace with events of its own, so the subscription lives here.
class IHXClientSession : public IHXWorkspace {
public:
    /// Subscribes an observer to the session's events; it is kept weakly.
    virtual void AddObserver(std::weak_ptr<IHXWorkspaceEvents> observer) = 0;
    /// Unsubscribes it; an observer not subscribed is ignored.
    virtual void RemoveObserver(const std::shared_ptr<IHXWorkspaceEvents>& observer) = 0;
};
