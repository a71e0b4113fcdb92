#pragma once
// The session of the client-library stand-in. Connect asks the server double to open it and reports
// each status change to the observers as it happens; pushed server messages reach the observers when
// the host pumps the client library, updates only while notifications are on. Made by
// ClientLibrary::CreateSession; its calls are ClientDataServiceCall objects.

#include <cstdint>
#include <memory>
#include <string>

#include "UserServiceInclude/library/IHXWorkspace.h"
#include "foundation/automation/ObserverList.h"
#include "platform/clienttools/ServerDouble.h"

class ClientLibrary;

class ClientWorkspace : public IHXClientSession, public std::enable_shared_from_this<ClientWorkspace> {
public:
    explicit ClientWorkspace(std::shared_ptr<ClientLibrary> library) : library_(std::move(library)) {}

    WorkspaceStatus Status() override { return status_; }
    std::string Moniker() override { return moniker_; }
    void SetMoniker(const std::string& moniker) override { moniker_ = moniker; }
    std::string UserName() override { return userName_; }
    void SetUserName(const std::string& userName) override { userName_ = userName; }
    void SetPassword(const std::string& password) override { password_ = password; }
    std::string Application() override { return application_; }
    void SetApplication(const std::string& application) override { application_ = application; }
    std::string SessionID() override { return sessionId_; }
    void SetSessionID(const std::string& sessionId) override { sessionId_ = sessionId; }
    std::string BusinessServer() override { return businessServer_; }
    void SetBusinessServer(const std::string& server) override { businessServer_ = server; }
    std::string AuthProtocol() override { return authProtocol_; }
    void SetAuthProtocol(const std::string& protocol) override { authProtocol_ = protocol; }
    bool ServerNotificationEnabled() override { return notificationsEnabled_; }
    int32_t ServerTraceLevel() override { return 0; }
    std::string Workspace() override { return workspace_; }
    void SetWorkspace(const std::string& workspace) override { workspace_ = workspace; }
    Variant Extra() override { return {}; }
    void EnableServerNotifications(bool enable, int32_t mode) override;
    void Connect() override;
    void Close() override;
    std::shared_ptr<IHXDataServiceCall> NewDataServiceCall() override;
    ObjectPtr NewBusinessServiceCall() override;

    void AddObserver(std::weak_ptr<IHXWorkspaceEvents> observer) override { observers_.Add(std::move(observer)); }
    void RemoveObserver(const std::shared_ptr<IHXWorkspaceEvents>& observer) override { observers_.Remove(observer); }

    // For the client library and the calls of this session.

    ClientLibrary& Library() { return *library_; }
    /// True when the server sends this session the message: it is open and, for an update, has
    /// notifications on. Asked when the server pushes and again when the message is delivered.
    bool Accepts(const ServerPush& push) const;
    /// Raises a pushed message as the event of its kind.
    void Deliver(const ServerPush& push);
    /// Raises OnCompleteDataServiceCall for an ended drawing call.
    void CompleteDrawingCall(const std::shared_ptr<IHXDataServiceCall>& call);

private:
    void ChangeStatus(WorkspaceStatus status);

    std::shared_ptr<ClientLibrary> library_;
    WorkspaceStatus status_ = WorkspaceStatus::Closed;
    std::string moniker_;
    std::string userName_;
    std::string password_;
    std::string application_;
    std::string sessionId_;
    std::string businessServer_;
    std::string authProtocol_;
    std::string workspace_;
    bool notificationsEnabled_ = false;
    ObserverList<IHXWorkspaceEvents> observers_;
};
