/*
 * Stands between the client library's session and the rest of the program. Calls go down through
 * Session() to the current session or through Configuration() to the loaded configuration; events
 * come up through SessionEvents. Status changes, completed calls and updates are handled here
 * first, and the plain messages go straight on to the observers. Completed calls and updates end
 * in responses_, from which NextDataServiceResponse takes them one at a time. Create must build
 * the object, and after Quit the session, configuration, queue and event manager are gone.
 */
#include "workspace/CHXDwgWorkspace.h"

#include "UserServiceInclude/library/HXNames.h"
#include "UserServiceInclude/ports/PlatformPorts.h"
#include "core/FileSystemUtilities.h"
#include "foundation/automation/ErrorTrap.h"
#include "workspace/CWsConfiguration.h"
#include "workspace/HXEventManager.h"
#include "workspace/pipebrowser/HXPipeCollection.h"
#include "workspace/stockpile/HXStockpileOrganisations.h"

// Listens to the client library's session for the workspace, which it does not keep alive.
class CHXDwgWorkspace::SessionEvents : public IHXWorkspaceEvents {
public:
    explicit SessionEvents(std::weak_ptr<CHXDwgWorkspace> workspace) : workspace_(std::move(workspace)) {}

    void OnChangeStatus(WorkspaceStatus status) override {
        // The lock keeps the workspace alive until the handler returns, even if its last owner
        // lets go meanwhile; once the workspace is gone the event is dropped.
        if (auto workspace = workspace_.lock()) workspace->SessionStatusChanged(status);
    }
    void OnCompleteDataServiceCall(const std::shared_ptr<IHXDataServiceCall>& request) override {
        if (auto workspace = workspace_.lock()) workspace->SessionCompletedCall(request);
    }
    void OnDSUpdateEvent(const std::string& text, const std::string& xml) override {
        if (auto workspace = workspace_.lock()) workspace->SessionUpdate(text, xml);
    }
    void OnErrorMessage(const std::string& message) override {
        Forward([&](IHXDwgWorkspaceEvents& o) { o.OnErrorMessage(message); });
    }
    void OnKBDialogRequest(const ObjectPtr& request) override {
        Forward([&](IHXDwgWorkspaceEvents& o) { o.OnKBDialogRequest(request); });
    }
    void OnStatusMessage(const std::string& message) override {
        Forward([&](IHXDwgWorkspaceEvents& o) { o.OnStatusMessage(message); });
    }
    void OnTraceMessage(const std::string& message) override {
        Forward([&](IHXDwgWorkspaceEvents& o) { o.OnTraceMessage(message); });
    }
    void OnWarningMessage(const std::string& message) override {
        Forward([&](IHXDwgWorkspaceEvents& o) { o.OnWarningMessage(message); });
    }

private:
    // For events that need no work by the workspace itself: they go to its observers, and a
    // failing observer does not disturb the session.
    template <class Call>
    void Forward(Call&& call) {
        if (auto workspace = workspace_.lock()) workspace->RaiseIgnoringFailures(call);
    }
    std::weak_ptr<CHXDwgWorkspace> workspace_;
};

std::shared_ptr<CHXDwgWorkspace> CHXDwgWorkspace::Create() {
    // The constructor is private, so make_shared cannot be used. The shared pointer must exist
    // before the next line, which takes a weak reference from it.
    std::shared_ptr<CHXDwgWorkspace> workspace(new CHXDwgWorkspace());
    workspace->sessionEvents_ = std::make_shared<SessionEvents>(workspace);
    workspace->session_ = ClientLibraryPort().CreateSession();
    // The listener is also kept in sessionEvents_, because Reset and Release need the same object
    // to remove it again.
    workspace->session_->AddObserver(workspace->sessionEvents_);
    workspace->eventManager_ = std::make_shared<HXEventManager>();
    workspace->responses_ = std::make_shared<CQueue<CHXDwgResponse>>();
    workspace->configuration_ = std::make_shared<CWsConfiguration>();
    return workspace;
}

CHXDwgWorkspace::~CHXDwgWorkspace() = default;

// session_ is null once Release has run, hence the check on each use. Do not keep the returned
// reference across a Close, which may replace the session.
IHXClientSession& CHXDwgWorkspace::Session() { return RequireObject(session_, "CHXDwgWorkspace"); }

CWsConfiguration& CHXDwgWorkspace::Configuration() { return RequireObject(configuration_, "CHXDwgWorkspace"); }

// Nothing of the raise reaches the session that called: neither an observer's failure nor the list's
// snapshot failing to be taken when the heap runs out.
template <class Call>
void CHXDwgWorkspace::RaiseIgnoringFailures(Call&& call) {
    IgnoringFailure([&] {
        // The inner guard is per observer: when one fails, the next ones are still called. The
        // outer guard covers the raise itself.
        observers_.Raise([&](IHXDwgWorkspaceEvents& observer) { IgnoringFailure([&] { call(observer); }); });
    });
}

// These pass-throughs have no trap, so a failure in the session reaches the caller. Each asks
// Session() afresh and therefore works on the new session after a Reset.
WorkspaceStatus CHXDwgWorkspace::Status() { return Session().Status(); }
std::string CHXDwgWorkspace::Moniker() { return Session().Moniker(); }
void CHXDwgWorkspace::SetMoniker(const std::string& moniker) { Session().SetMoniker(moniker); }
std::string CHXDwgWorkspace::UserName() { return Session().UserName(); }
void CHXDwgWorkspace::SetUserName(const std::string& userName) { Session().SetUserName(userName); }
void CHXDwgWorkspace::SetPassword(const std::string& password) { Session().SetPassword(password); }
std::string CHXDwgWorkspace::Application() { return Session().Application(); }
void CHXDwgWorkspace::SetApplication(const std::string& application) { Session().SetApplication(application); }
std::string CHXDwgWorkspace::SessionID() { return Session().SessionID(); }
void CHXDwgWorkspace::SetSessionID(const std::string& sessionId) { Session().SetSessionID(sessionId); }
std::string CHXDwgWorkspace::BusinessServer() { return Session().BusinessServer(); }
void CHXDwgWorkspace::SetBusinessServer(const std::string& server) { Session().SetBusinessServer(server); }
std::string CHXDwgWorkspace::AuthProtocol() { return Session().AuthProtocol(); }
void CHXDwgWorkspace::SetAuthProtocol(const std::string& protocol) { Session().SetAuthProtocol(protocol); }
bool CHXDwgWorkspace::ServerNotificationEnabled() { return Session().ServerNotificationEnabled(); }
int32_t CHXDwgWorkspace::ServerTraceLevel() { return Session().ServerTraceLevel(); }
std::string CHXDwgWorkspace::Workspace() { return Session().Workspace(); }
void CHXDwgWorkspace::SetWorkspace(const std::string& workspace) { Session().SetWorkspace(workspace); }
Variant CHXDwgWorkspace::Extra() { return Session().Extra(); }
void CHXDwgWorkspace::EnableServerNotifications(bool enable, int32_t mode) {
    Session().EnableServerNotifications(enable, mode);
}
void CHXDwgWorkspace::Connect() { Session().Connect(); }
std::shared_ptr<IHXDataServiceCall> CHXDwgWorkspace::NewDataServiceCall() { return Session().NewDataServiceCall(); }
ObjectPtr CHXDwgWorkspace::NewBusinessServiceCall() { return Session().NewBusinessServiceCall(); }

void CHXDwgWorkspace::Close() {
    TrapStep("CHXDwgWorkspace::IHXWorkspace_Close", [&] {
        if (Status() != WorkspaceStatus::Open) return;
        TryOr(false, [&] {
            // Raised while the session is still open, so observers can still use it for their last
            // work.
            RaiseIgnoringFailures([](IHXDwgWorkspaceEvents& o) { o.BeforeClose(); });
            Session().Close();
            // A session that did not reach Closed is kept, with its listener, and no new one is
            // made. The application name is read from the old session before Reset replaces it.
            if (Status() == WorkspaceStatus::Closed) Reset(Session().Application());
            return true;
        });
    });
}

// A new session of the client library in place of the closed one, with the same application name.
void CHXDwgWorkspace::Reset(const std::string& application) {
    // The listener leaves the old session first, so that a late event from it cannot be taken for
    // one of the new session. Only the application name is carried over: user name, password,
    // servers and the rest must be set again. The response queue is not emptied here, so replies
    // queued earlier can still be taken.
    session_->RemoveObserver(sessionEvents_);
    session_ = ClientLibraryPort().CreateSession();
    session_->AddObserver(sessionEvents_);
    session_->SetApplication(application);
}

void CHXDwgWorkspace::Quit() {
    TrapStep("CHXDwgWorkspace::Quit", [&] {
        // Does not go through Close, which would make a fresh session only for it to be thrown
        // away. The test of session_ lets Quit run a second time, when Status() would have no
        // session to ask.
        if (session_ && Status() == WorkspaceStatus::Open) {
            RaiseIgnoringFailures([](IHXDwgWorkspaceEvents& o) { o.BeforeClose(); });
            Session().Close();
        }
        // Must follow the closing: a Closed event raised during it is handled with configuration_
        // and eventManager_, which Release drops.
        Release();
    });
}

// The two collections that were given this workspace as their owner go first, then the parts the
// event handlers use, and the session last.
void CHXDwgWorkspace::Release() {
    pipeCollection_.reset();
    stockpileOrganisations_.reset();
    configuration_.reset();
    responses_.reset();
    eventManager_.reset();
    // Dropping our reference need not end the session, as others may hold it; without this step it
    // could go on calling the listener.
    if (session_) session_->RemoveObserver(sessionEvents_);
    session_.reset();
}

std::string CHXDwgWorkspace::Path() {
    // Unlike the session's pass-throughs, the configuration's answers are trapped: on a failure,
    // such as a configuration already released, the caller gets the default given here, an empty
    // path. The getters below follow the same pattern with their own defaults.
    return Trap("CHXDwgWorkspace::IHXSymbolLibrary_Path", std::string(), [&] { return Configuration().Path(); });
}

std::optional<FileSystemItem> CHXDwgWorkspace::Folder() {
    return Trap("CHXDwgWorkspace::IHXSymbolLibrary_Folder", std::optional<FileSystemItem>(),
                [&] { return Configuration().Folder(); });
}

void CHXDwgWorkspace::SetPath(const std::string& path) {
    TrapStep("CHXDwgWorkspace::IHXSymbolLibrary_SetPath", [&] { Configuration().SetPath(path); });
}

bool CHXDwgWorkspace::HasPrivilege(const std::string& name) {
    return Trap("CHXDwgWorkspace::IHXDwgUserPriv_HasPrivilege", false, [&] { return Configuration().HasPrivilege(name); });
}

std::shared_ptr<IHXEFClientServices> CHXDwgWorkspace::EFClientSvcs() {
    return Trap("CHXDwgWorkspace::IHXDwgEngFramework_EFClientSvcs", std::shared_ptr<IHXEFClientServices>(),
                [&] { return Configuration().EFClientSvcs(); });
}

std::shared_ptr<IHXPipeCollection> CHXDwgWorkspace::PipeCollection() {
    return Trap("CHXDwgWorkspace::IHXPipeBrowser_PipeCollection", std::shared_ptr<IHXPipeCollection>(), [&] {
        if (!pipeCollection_) {
            pipeCollection_ = std::make_shared<HXPipeCollection>();
            // Passed as a weak reference, since the workspace itself owns the collection through
            // pipeCollection_.
            pipeCollection_->SetOwnerWorkspace(weak_from_this());
        }
        return std::shared_ptr<IHXPipeCollection>(pipeCollection_);
    });
}

int32_t CHXDwgWorkspace::Subscribe(const std::shared_ptr<IHXEventSink>& sink) {
    // A cookie of -1 tells the caller that the subscription failed.
    return Trap("CHXDwgWorkspace::IHXEventSource_Subscribe", int32_t{-1},
                [&] { return RequireObject(eventManager_).Subscribe(sink); });
}

void CHXDwgWorkspace::UnSubscribe(int32_t cookie) {
    TrapStep("CHXDwgWorkspace::IHXEventSource_UnSubscribe", [&] { RequireObject(eventManager_).UnSubscribe(cookie); });
}

std::shared_ptr<IHXStockpileOrganisations> CHXDwgWorkspace::StockpileOrganisations() {
    return Trap("CHXDwgWorkspace::IHXStockPile_StockpileOrganisations", std::shared_ptr<IHXStockpileOrganisations>(), [&] {
        if (!stockpileOrganisations_) {
            stockpileOrganisations_ = std::make_shared<HXStockpileOrganisations>();
            stockpileOrganisations_->SetOwnerWorkspace(shared_from_this());
        }
        return std::shared_ptr<IHXStockpileOrganisations>(stockpileOrganisations_);
    });
}

int32_t CHXDwgWorkspace::ConfigLoadStatus() {
    return Trap("CHXDwgWorkspace::ConfigLoadStatus", int32_t{0}, [&] { return Configuration().LoadStatus(); });
}

eProjectState CHXDwgWorkspace::ProjectStatus() {
    return Trap("CHXDwgWorkspace::ProjectStatus", eProject, [&] { return Configuration().ProjectStatus(); });
}

CLinearStyleDef CHXDwgWorkspace::NonEditableStyle() {
    return Trap("CHXDwgWorkspace::NonEditableStyle", CLinearStyleDef(), [&] { return Configuration().NonEditableStyle(); });
}

std::shared_ptr<IHXFieldFormatter> CHXDwgWorkspace::FieldFormatter() {
    return Trap("CHXDwgWorkspace::FieldFormatter", std::shared_ptr<IHXFieldFormatter>(),
                [&] { return Configuration().FieldFormatter(); });
}

bool CHXDwgWorkspace::ShowLoginDialog(int64_t ownerWindow) {
    return Trap("CHXDwgWorkspace::ShowLoginDialog", false,
                [&] { return ClientLibraryPort().CreateGlobals()->LoginDialog(session_, ownerWindow); });
}

std::shared_ptr<CHXDwgResponse> CHXDwgWorkspace::NextDataServiceResponse() {
    // Null comes back both for an empty queue and after a trapped failure, so the caller cannot
    // tell them apart from the result.
    return Trap("CHXDwgWorkspace::NextDataServiceResponse", std::shared_ptr<CHXDwgResponse>(),
                [&] { return RequireObject(responses_).Dequeue(); });
}

void CHXDwgWorkspace::LogTransaction(const std::string& text) {
    TryOr(false, [&] {
        std::string name = "transaction.log";
        auto log = FileSystemUtilities::OpenLogFile(name, TextFileMode::ForAppending, true, TextFileFormat::Ascii);
        // No log file means no entry, and nothing is reported.
        if (!log) return false;
        // The markers are XML comments, so each transaction stays delimited in a file that is only
        // ever appended to.
        log->WriteLine("<!-- Begin Server Transaction -->");
        log->WriteLine(text);
        log->WriteLine("<!-- End Server Transaction -->");
        log->Close();
        return true;
    });
}

// The order is fixed: the configuration changes first, then the event manager's subscribers hear
// of it, and the workspace's observers last. Listeners can therefore rely on privileges and paths
// that match the new status. A status other than Open or Closed skips the first two steps and
// still reaches the observers.
void CHXDwgWorkspace::SessionStatusChanged(WorkspaceStatus status) {
    const bool handled = TrapStep("CHXDwgWorkspace::m_oWorkspace_OnChangeStatus", [&] {
        if (status == WorkspaceStatus::Open) {
            // Loading problems do not show as a failure here; they are left as a warning level and
            // text, read by the next lines.
            Configuration().Initialize(session_);
            if (Configuration().WarningLevel() > 0)
                UserInterfacePort().MsgBox(Configuration().Warnings(), MessageBox::Exclamation, HXNames::ApplicationName);
            int32_t code = HXEventCode::SessionOpened;
            EventArguments args{Variant("Opened")};
            RequireObject(eventManager_).Raise_Event(code, args);
        } else if (status == WorkspaceStatus::Closed) {
            // Cleared before the event goes out, so subscribers to it already find no privileges
            // and an empty symbol path.
            Configuration().Clear();
            int32_t code = HXEventCode::SessionClosed;
            EventArguments args{Variant("Closed")};
            RequireObject(eventManager_).Raise_Event(code, args);
        }
    });
    // If the configuration or the event manager failed, the observers are not told of the change.
    if (!handled) return;
    RaiseIgnoringFailures([&](IHXDwgWorkspaceEvents& o) { o.OnChangeStatus(status); });
}

void CHXDwgWorkspace::SessionCompletedCall(const std::shared_ptr<IHXDataServiceCall>& request) {
    const bool queued = TrapStep("CHXDwgWorkspace::m_oWorkspace_OnCompleteDataServiceCall", [&] {
        auto response = std::make_shared<CHXDwgResponse>();
        response->InitialiseCompleteDSCall(request);
        // Queued before the observers are told, so one that reacts to the event by asking for the
        // next response can already find it.
        RequireObject(responses_).Enqueue(response);
    });
    if (!queued) return;
    // Observers get the call itself, not the response made from it.
    RaiseIgnoringFailures([&](IHXDwgWorkspaceEvents& o) { o.OnCompleteDataServiceCall(request); });
}

// An update is only queued. No observer event is raised for it, so it is noticed when the queue is
// next read.
void CHXDwgWorkspace::SessionUpdate(const std::string& text, const std::string& xml) {
    TrapStep("CHXDwgWorkspace::m_oWorkspace_OnDSUpdateEvent", [&] {
        auto response = std::make_shared<CHXDwgResponse>();
        response->InitialiseDSUpdateEvent(text, xml);
        RequireObject(responses_).Enqueue(response);
    });
}
