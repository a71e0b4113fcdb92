/*
 * Moves a session through Closed, Connecting and Open, and turns pushed messages and ended drawing
 * calls into observer events. Connect ends in Open, or back in Closed when the server refuses;
 * Close acts only on an open session. Accepts depends on the status and the notification flag that
 * these calls change.
 */
#include "platform/clienttools/ClientWorkspace.h"

#include "foundation/automation/AutomationError.h"
#include "platform/clienttools/ClientDataServiceCall.h"
#include "platform/clienttools/ClientLibrary.h"
#include "platform/clienttools/ClientToolsError.h"

// The server double pushes every update alike, so the mode changes nothing here.
void ClientWorkspace::EnableServerNotifications(bool enable, int32_t /*mode*/) { notificationsEnabled_ = enable; }

void ClientWorkspace::Connect() {
    // An observer that calls Connect again during Connecting changes nothing.
    if (status_ != WorkspaceStatus::Closed) return;
    ChangeStatus(WorkspaceStatus::Connecting);
    std::string sessionId;
    try {
        sessionId = library_->Server().Connect(
            ConnectAttempt{userName_, password_, workspace_, businessServer_, application_});
    } catch (const AutomationError&) {
        // Observers hear of Closed before the caller gets the refusal, and sessionId_ keeps its
        // earlier value.
        ChangeStatus(WorkspaceStatus::Closed);
        throw;
    }
    // Stored before Open is announced, so that observers can already read the new id.
    sessionId_ = sessionId;
    ChangeStatus(WorkspaceStatus::Open);
}

void ClientWorkspace::Close() {
    if (status_ != WorkspaceStatus::Open) return;
    // Notifications do not survive a close: after a new Connect they must be enabled again to
    // receive updates.
    notificationsEnabled_ = false;
    ChangeStatus(WorkspaceStatus::Closed);
}

std::shared_ptr<IHXDataServiceCall> ClientWorkspace::NewDataServiceCall() {
    // The call gets a weak reference and so does not keep the session alive.
    return std::make_shared<ClientDataServiceCall>(weak_from_this());
}

ObjectPtr ClientWorkspace::NewBusinessServiceCall() {
    ThrowClientToolsError(AutomationErrors::MemberNotFound, "This client library makes no business-service calls");
}

bool ClientWorkspace::Accepts(const ServerPush& push) const {
    if (status_ != WorkspaceStatus::Open) return false;
    return push.MessageKind != ServerPush::Kind::Update || notificationsEnabled_;
}

// Does not check the session's state itself; the caller asks Accepts first.
void ClientWorkspace::Deliver(const ServerPush& push) {
    observers_.Raise([&](IHXWorkspaceEvents& observer) {
        switch (push.MessageKind) {
        case ServerPush::Kind::Update: observer.OnDSUpdateEvent(push.Text, push.Xml); break;
        case ServerPush::Kind::ErrorMessage: observer.OnErrorMessage(push.Text); break;
        case ServerPush::Kind::StatusMessage: observer.OnStatusMessage(push.Text); break;
        case ServerPush::Kind::TraceMessage: observer.OnTraceMessage(push.Text); break;
        case ServerPush::Kind::WarningMessage: observer.OnWarningMessage(push.Text); break;
        case ServerPush::Kind::KBDialogRequest: observer.OnKBDialogRequest(push.Object); break;
        }
    });
}

// The status is not consulted, so a drawing call that ends after Close is still announced.
void ClientWorkspace::CompleteDrawingCall(const std::shared_ptr<IHXDataServiceCall>& call) {
    observers_.Raise([&](IHXWorkspaceEvents& observer) { observer.OnCompleteDataServiceCall(call); });
}

// The status is changed before the observers hear of it, so that they read the new one.
void ClientWorkspace::ChangeStatus(WorkspaceStatus status) {
    status_ = status;
    observers_.Raise([&](IHXWorkspaceEvents& observer) { observer.OnChangeStatus(status); });
}
