#pragma once
// The library's server session. It wraps the client library's session and offers it again as
// IHXWorkspace, so that every caller talks to this class and never to the client library directly;
// it adds the user's privileges, the symbol library and the framework services (answered by the
// configuration it loads whenever the session opens) and the publishing of session events. The
// session's completed drawing calls and pushed updates are queued here as responses, for the
// application object to apply when the editor is idle. The application object makes exactly one
// and keeps it until shut-down (Quit).

#include <cstdint>
#include <memory>
#include <string>

#include "UserServiceInclude/library/IHXDwgEngFramework.h"
#include "UserServiceInclude/library/IHXDwgUserPriv.h"
#include "UserServiceInclude/library/IHXDwgWorkspaceEvents.h"
#include "UserServiceInclude/library/IHXEventSource.h"
#include "UserServiceInclude/library/IHXPipeBrowser.h"
#include "UserServiceInclude/library/IHXStockPile.h"
#include "UserServiceInclude/library/IHXSymbolLibrary.h"
#include "UserServiceInclude/library/IHXWorkspace.h"
#include "UserServiceInclude/library/eProjectState.h"
#include "foundation/automation/ObserverList.h"
#include "workspace/CHXDwgResponse.h"
#include "workspace/CLinearStyleDef.h"
#include "workspace/CQueue.h"

class CWsConfiguration;
class HXEventManager;
class HXPipeCollection;
class HXStockpileOrganisations;

class CHXDwgWorkspace : public IHXWorkspace,
                        public IHXSymbolLibrary,
                        public IHXDwgUserPriv,
                        public IHXDwgEngFramework,
                        public IHXEventSource,
                        public IHXPipeBrowser,
                        public IHXStockPile,
                        public std::enable_shared_from_this<CHXDwgWorkspace> {
public:
    /// A workspace with a new, closed session of the client library.
    static std::shared_ptr<CHXDwgWorkspace> Create();
    ~CHXDwgWorkspace() override;

    // IHXWorkspace: everything but Close passes straight to the session.
    WorkspaceStatus Status() override;
    std::string Moniker() override;
    void SetMoniker(const std::string& moniker) override;
    std::string UserName() override;
    void SetUserName(const std::string& userName) override;
    void SetPassword(const std::string& password) override;
    std::string Application() override;
    void SetApplication(const std::string& application) override;
    std::string SessionID() override;
    void SetSessionID(const std::string& sessionId) override;
    std::string BusinessServer() override;
    void SetBusinessServer(const std::string& server) override;
    std::string AuthProtocol() override;
    void SetAuthProtocol(const std::string& protocol) override;
    bool ServerNotificationEnabled() override;
    int32_t ServerTraceLevel() override;
    std::string Workspace() override;
    void SetWorkspace(const std::string& workspace) override;
    Variant Extra() override;
    void EnableServerNotifications(bool enable, int32_t mode) override;
    void Connect() override;
    /// Closes an open session (raising BeforeClose) and makes a fresh one with the same application
    /// name, so that the user can log on again; does nothing unless the session is open.
    void Close() override;
    std::shared_ptr<IHXDataServiceCall> NewDataServiceCall() override;
    ObjectPtr NewBusinessServiceCall() override;

    // The configuration's answers.
    std::string Path() override;
    std::optional<FileSystemItem> Folder() override;
    void SetPath(const std::string& path) override;
    bool HasPrivilege(const std::string& name) override;
    std::shared_ptr<IHXEFClientServices> EFClientSvcs() override;

    /// The pipe collection, made and given this workspace on first use.
    std::shared_ptr<IHXPipeCollection> PipeCollection() override;

    // IHXEventSource, through the event manager.
    int32_t Subscribe(const std::shared_ptr<IHXEventSink>& sink) override;
    void UnSubscribe(int32_t cookie) override;

    /// The stockpile's root, made and given this workspace on first use, then kept; nothing after
    /// a reported failure.
    std::shared_ptr<IHXStockpileOrganisations> StockpileOrganisations() override;

    /// The workspace's own events; listeners are kept weakly.
    void AddObserver(std::weak_ptr<IHXDwgWorkspaceEvents> observer) { observers_.Add(std::move(observer)); }
    void RemoveObserver(const std::shared_ptr<IHXDwgWorkspaceEvents>& observer) { observers_.Remove(observer); }

    // Library-internal operations.
    std::shared_ptr<IHXWorkspace> AsIHXWorkspace() { return shared_from_this(); }
    std::shared_ptr<IHXEventSource> AsIHXEventSource() { return shared_from_this(); }
    std::shared_ptr<IHXSymbolLibrary> AsIHXSymbolLibrary() { return shared_from_this(); }
    std::shared_ptr<IHXDwgUserPriv> AsIHXDwgUserPriv() { return shared_from_this(); }
    std::shared_ptr<IHXDwgEngFramework> AsIHXDwgEngFramework() { return shared_from_this(); }
    std::shared_ptr<IHXPipeBrowser> AsIHXPipeBrowser() { return shared_from_this(); }
    std::shared_ptr<IHXStockPile> AsIHXStockPile() { return shared_from_this(); }
    int32_t ConfigLoadStatus();
    eProjectState ProjectStatus();
    CLinearStyleDef NonEditableStyle();
    std::shared_ptr<IHXFieldFormatter> FieldFormatter();
    /// The client library's login dialog for the session; true when the user confirmed.
    bool ShowLoginDialog(int64_t ownerWindow);
    /// Closes an open session and releases everything; the workspace is not used afterwards.
    void Quit();
    /// The oldest queued response, taken off the queue; nothing when none waits.
    std::shared_ptr<CHXDwgResponse> NextDataServiceResponse();
    /// Appends a server transaction to "transaction.log" in the temporary folder; failures ignored.
    void LogTransaction(const std::string& text);

private:
    class SessionEvents;
    friend class SessionEvents;

    CHXDwgWorkspace() = default;
    void Reset(const std::string& application);
    void Release();
    IHXClientSession& Session();
    CWsConfiguration& Configuration();

    // What the session tells us.
    void SessionStatusChanged(WorkspaceStatus status);
    void SessionCompletedCall(const std::shared_ptr<IHXDataServiceCall>& request);
    void SessionUpdate(const std::string& text, const std::string& xml);
    template <class Call>
    void RaiseIgnoringFailures(Call&& call);

    std::shared_ptr<IHXClientSession> session_;
    std::shared_ptr<SessionEvents> sessionEvents_;
    std::shared_ptr<HXEventManager> eventManager_;
    std::shared_ptr<CQueue<CHXDwgResponse>> responses_;
    std::shared_ptr<CWsConfiguration> configuration_;
    std::shared_ptr<HXPipeCollection> pipeCollection_;
    std::shared_ptr<HXStockpileOrganisations> stockpileOrganisations_;
    ObserverList<IHXDwgWorkspaceEvents> observers_;
};
