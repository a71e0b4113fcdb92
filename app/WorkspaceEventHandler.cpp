/*
 * Turns the events of the workspace into what the user sees in the editor: caption, status bar,
 * panes, command states, message boxes and the closing of drawings. SinkWorkspaceEvents has to be
 * called first; it registers a sink that passes each event on to the method of the same name while
 * the application object lives. Those methods keep their failures to themselves, so none travels
 * back into the workspace that raised the event.
 */
#include "app/WorkspaceEventHandler.h"

#include "UserServiceInclude/clienttools/IHXKBDialog.h"
#include "UserServiceInclude/library/IHXDwgApp.h"
#include "UserServiceInclude/ports/IUserInterface.h"
#include "UserServiceInclude/ports/PlatformPorts.h"
#include "app/CollaboratorServices.h"
#include "app/EditorCommandStates.h"
#include "app/QualifiedName.h"
#include "core/LibraryServices.h"
#include "foundation/automation/ErrorTrap.h"
#include "workspace/CHXDwgWorkspace.h"

namespace {

// The status bar's pane ids and the panes the user name and the server go in. The editor's status
// bar is laid out by these numbers: do not change them.
const std::vector<int32_t> kStatusIndicators = {0, 59137, 59138, 59139, 61505, 61506};
// Pane numbers count from 0 in the list above: entry 4 is 61505 and entry 5 is 61506. The number
// and the id of a pane have to be changed together with the list.
constexpr int32_t kUserNamePane = 4;
constexpr int32_t kUserNamePaneId = 61505;
constexpr int32_t kServerPane = 5;
constexpr int32_t kServerPaneId = 61506;
constexpr int32_t kPaneWidthPerCharacter = 6;

}  // namespace

// Hands the workspace's events to the application object's handler while the application object
// lives; it does not keep the application object alive.
class WorkspaceEventHandler::Sink : public IHXDwgWorkspaceEvents {
public:
    // The handler is held by plain reference, which is valid only as long as the application
    // object that contains it; the weak pointer is there to find that out.
    Sink(std::weak_ptr<IHXDwgApp> application, WorkspaceEventHandler& handler)
        : application_(std::move(application)), handler_(handler) {}
    void OnChangeStatus(WorkspaceStatus status) override { Forward([&](auto& a) { a.OnChangeStatus(status); }); }
    void OnErrorMessage(const std::string& message) override { Forward([&](auto& a) { a.OnErrorMessage(message); }); }
    void OnStatusMessage(const std::string& message) override { Forward([&](auto& a) { a.OnStatusMessage(message); }); }
    void OnTraceMessage(const std::string& message) override { Forward([&](auto& a) { a.OnTraceMessage(message); }); }
    void OnWarningMessage(const std::string& message) override {
        Forward([&](auto& a) { a.OnWarningMessage(message); });
    }
    void OnKBDialogRequest(const ObjectPtr& dialog) override { Forward([&](auto& a) { a.OnKBDialogRequest(dialog); }); }
    void BeforeClose() override { Forward([](auto& a) { a.BeforeClose(); }); }

private:
    template <class Call>
    void Forward(Call&& call) {
        // The locked pointer is held until the call returns, so the application object, and the
        // handler inside it, cannot be destroyed in the middle of an event. Once it is gone,
        // events are dropped.
        if (const auto alive = application_.lock()) call(handler_);
    }
    std::weak_ptr<IHXDwgApp> application_;
    WorkspaceEventHandler& handler_;  // a member of the application object
};

WorkspaceEventHandler::WorkspaceEventHandler(IHXDwgApp& application, LibraryServices& library,
                                             CollaboratorServices& services)
    : application_(application), library_(library), services_(services) {}

WorkspaceEventHandler::~WorkspaceEventHandler() = default;

void WorkspaceEventHandler::SinkWorkspaceEvents() {
    sink_ = std::make_shared<Sink>(library_.Application(), *this);
    // Not trapped, unlike the event methods: without a workspace the caller gets the failure.
    RequireObject(services_.Workspace(), "CHXDwgApp").AddObserver(sink_);
}

void WorkspaceEventHandler::OnChangeStatus(WorkspaceStatus status) {
    // One trap covers the whole change of status, so a step that fails is reported and the steps
    // after it are not done.
    TrapStep(QualifiedName("m_oWorkspace_OnChangeStatus"), [&] {
        CHXDwgWorkspace& workspace = RequireObject(services_.Workspace(), "CHXDwgApp");
        const auto engine = application_.RUZApplication();
        const std::string& title = services_.TitleText();
        switch (status) {
            case WorkspaceStatus::Open: {
                workspace.EnableServerNotifications(true, 1);
                RequireObject(engine, "CHXDwgApp").SetCaption(title + " - " + workspace.Workspace());
                services_.CommandStates().SetSessionCommandStates(true);
                services_.CommandStates().UpdateEngFrameworkMenu();
                // Null and an empty text stand for no abort, so one kept from before this opening
                // is not carried into the new session.
                services_.SetLastTransactionAbort(Variant::Null(), "");
                engine->SetStatusBar("Connected");
                const std::string user = workspace.UserName();
                // A workspace without a user name shows as "UserName:Local User".
                UpdateStatusPanes(false, user.empty() ? "Local User" : user, workspace.Workspace());
                break;
            }
            case WorkspaceStatus::Connecting:
                RequireObject(engine, "CHXDwgApp").SetStatusBar("Connecting...");
                break;
            case WorkspaceStatus::Closed:
                // An editor that is shutting down is left alone.
                if (services_.Exiting()) break;
                RequireObject(engine, "CHXDwgApp").SetCaption(title);
                services_.CommandStates().SetSessionCommandStates(false);
                services_.CommandStates().UpdateEngFrameworkMenu();
                engine->SetStatusBar("Workspace closed");
                // Empty texts clear the names but leave the labels "UserName:" and "Server:" in
                // their panes.
                UpdateStatusPanes(false, "", "");
                break;
            default:
                break;
        }
    });
}

// The drawings are collected before the first one closes: closing takes each out of the engine's
// collection, which would otherwise shift under the loop.
void WorkspaceEventHandler::BeforeClose() {
    TrapStep(QualifiedName("m_oWorkspace_BeforeClose"), [&] {
        IRuzApplication& engine = RequireObject(application_.RUZApplication(), "CHXDwgApp");
        // Only the message depends on whether the editor is exiting; the drawings are closed
        // either way.
        if (!services_.Exiting()) engine.SetStatusBar("Closing Workspace, please wait...");
        const auto documents = engine.Documents();
        std::vector<std::shared_ptr<IRuzDocument>> open;
        for (int32_t position = 1, count = RuzRequire(documents).Count(); position <= count; ++position)
            open.push_back(RuzAs<IRuzDocument>(documents->Item(position)));
        // The list shares ownership of the drawings, so each one still exists when its turn comes,
        // even after the engine has let it go.
        for (const auto& document : open) document->Close(false);
    });
}

void WorkspaceEventHandler::OnErrorMessage(const std::string& message) {
    // When the box cannot be shown, the fallback 0 is taken and the message is dropped. The answer
    // of the box is not used in either case.
    TryOr(0, [&] {
        return UserInterfacePort().MsgBox(message, MessageBox::Exclamation, services_.TitleText() + " (server)");
    });
}

void WorkspaceEventHandler::OnWarningMessage(const std::string& message) {
    TryOr(0, [&] {
        return UserInterfacePort().MsgBox(message, MessageBox::Information, services_.TitleText() + " (server)");
    });
}

void WorkspaceEventHandler::OnStatusMessage(const std::string& message) {
    // The true and false only give TryOr a value to return; nothing reads it. Without an engine
    // the status text is dropped.
    TryOr(false, [&] {
        RequireObject(application_.RUZApplication(), "CHXDwgApp").SetStatusBar(message);
        return true;
    });
}

// The server's trace lines are not for the user.
void WorkspaceEventHandler::OnTraceMessage(const std::string&) {}

void WorkspaceEventHandler::OnKBDialogRequest(const ObjectPtr& dialog) {
    TryOr(false, [&] {
        const int64_t owner = RequireObject(application_.RUZApplication(), "CHXDwgApp").hwnd();
        // The event carries a general object, so it is asked for the dialog interface first; one
        // that lacks it fails here and no dialog is run.
        RequireObject(QueryInterface<IHXKBDialog>(dialog), "CHXDwgApp").RunDialog(application_.WorkSpace(), owner);
        return true;
    });
}

void WorkspaceEventHandler::UpdateStatusPanes(bool create, const std::string& user, const std::string& server) {
    TrapStep("CHXDwgApp::UpdateStatusPanes", [&] {
        IRuzApplication& engine = RequireObject(application_.RUZApplication(), "CHXDwgApp");
        // The layout has to exist before the panes are filled, since they are addressed by their
        // position in it. The status changes above pass false and fill the panes already there.
        if (create) engine.SetStatusBarIndicators(kStatusIndicators);
        const auto setPane = [&](int32_t pane, int32_t id, const std::string& text) {
            // The width follows the length of the whole text, label included: "UserName:Local
            // User" has 19 characters and gets 6 * 19 = 114. It is set anew with each text, so a
            // longer name widens its pane.
            engine.SetStatusBarPaneInfo(pane, id, 0, kPaneWidthPerCharacter * static_cast<int32_t>(text.size()));
            engine.SetStatusBarPaneText(pane, text, true);
        };
        setPane(kUserNamePane, kUserNamePaneId, "UserName:" + user);
        setPane(kServerPane, kServerPaneId, "Server:" + server);
    });
}
