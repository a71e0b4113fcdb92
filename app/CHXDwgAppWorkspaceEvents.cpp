// The server session's events: what the editor shows while the session opens, connects and closes,
// which session commands it offers, and the messages the server sends the user.

#include "UserServiceInclude/clienttools/IHXKBDialog.h"
#include "UserServiceInclude/ports/IUserInterface.h"
#include "UserServiceInclude/ports/PlatformPorts.h"
#include "app/CHXDwgApp.h"
#include "foundation/automation/ErrorTrap.h"

// Hands the workspace's events to the application object, which it does not keep alive.
class CHXDwgApp::WorkspaceSink : public IHXDwgWorkspaceEvents {
public:
    // Held weakly, as the application keeps this sink in workspaceSink_ and a strong pointer back
    // would keep both alive for good.
    explicit WorkspaceSink(std::weak_ptr<CHXDwgApp> application) : application_(std::move(application)) {}
    void OnChangeStatus(WorkspaceStatus status) override { Forward([&](CHXDwgApp& a) { a.OnChangeStatus(status); }); }
    void OnErrorMessage(const std::string& message) override { Forward([&](CHXDwgApp& a) { a.OnErrorMessage(message); }); }
    void OnStatusMessage(const std::string& message) override { Forward([&](CHXDwgApp& a) { a.OnStatusMessage(message); }); }
    void OnTraceMessage(const std::string& message) override { Forward([&](CHXDwgApp& a) { a.OnTraceMessage(message); }); }
    void OnWarningMessage(const std::string& message) override { Forward([&](CHXDwgApp& a) { a.OnWarningMessage(message); }); }
    void OnKBDialogRequest(const ObjectPtr& dialog) override { Forward([&](CHXDwgApp& a) { a.OnKBDialogRequest(dialog); }); }
    void BeforeClose() override { Forward([](CHXDwgApp& a) { a.BeforeClose(); }); }

private:
    // The lock holds the application for the length of the call; an event that arrives after its
    // end is dropped without a sign to the workspace.
    template <class Call>
    void Forward(Call&& call) {
        if (auto application = application_.lock()) call(*application);
    }
    std::weak_ptr<CHXDwgApp> application_;
};

// Call it only when the workspace is made and a shared_ptr owns the application. Without an owner
// weak_from_this gives an empty pointer, and the sink would drop every event.
void CHXDwgApp::SinkWorkspaceEvents() {
    workspaceSink_ = std::make_shared<WorkspaceSink>(weak_from_this());
    RequireObject(workspace_, "CHXDwgApp").AddObserver(workspaceSink_);
}

// Every status, even one that changes nothing here, needs the workspace first; if it is missing,
// the trap ends the handling.
void CHXDwgApp::OnChangeStatus(WorkspaceStatus status) {
    TrapStep(QualifiedName("m_oWorkspace_OnChangeStatus"), [&] {
        CHXDwgWorkspace& workspace = RequireObject(workspace_, "CHXDwgApp");
        switch (status) {
            case WorkspaceStatus::Open: {
                workspace.EnableServerNotifications(true, 1);
                // This check also covers the plain uses of engine_ further down in the case. With
                // the title "X - Drawing Editor" and the workspace "Plant", the caption reads "X -
                // Drawing Editor - Plant".
                RequireObject(engine_, "CHXDwgApp").SetCaption(title_ + " - " + workspace.Workspace());
                commandStates_.SetSessionCommandStates(true);
                commandStates_.UpdateEngFrameworkMenu();
                // An abort kept from an earlier session must not be taken for one of the session
                // that has just opened.
                ClearLastTransactionAbort();
                engine_->SetStatusBar("Connected");
                const std::string user = workspace.UserName();
                UpdateStatusPanes(false, user.empty() ? "Local User" : user, workspace.Workspace());
                break;
            }
            case WorkspaceStatus::Connecting:
                RequireObject(engine_, "CHXDwgApp").SetStatusBar("Connecting...");
                break;
            case WorkspaceStatus::Closed:
                // An editor that is shutting down is left alone.
                if (exiting_) break;
                // Takes back what Open showed: the caption loses the workspace name, the session
                // commands change over and the user and workspace panes are emptied.
                RequireObject(engine_, "CHXDwgApp").SetCaption(title_);
                commandStates_.SetSessionCommandStates(false);
                commandStates_.UpdateEngFrameworkMenu();
                engine_->SetStatusBar("Workspace closed");
                UpdateStatusPanes(false, "", "");
                break;
            default:
                break;
        }
    });
}

// The drawings are collected before the first one closes: closing takes each out of the engine's
// collection, which would otherwise shift under the loop.
void CHXDwgApp::BeforeClose() {
    TrapStep(QualifiedName("m_oWorkspace_BeforeClose"), [&] {
        IRuzApplication& engine = RequireObject(engine_, "CHXDwgApp");
        if (!exiting_) engine.SetStatusBar("Closing Workspace, please wait...");
        const auto documents = engine.Documents();
        std::vector<std::shared_ptr<IRuzDocument>> open;
        // Positions in the engine's collection start at 1, and the count is read once, as nothing
        // closes during this loop.
        for (int32_t position = 1, count = RuzRequire(documents).Count(); position <= count; ++position)
            open.push_back(RuzAs<IRuzDocument>(documents->Item(position)));
        // One trap surrounds the whole loop, so an error while closing one drawing leaves those
        // after it open.
        for (const auto& document : open) document->Close(false);
    });
}

// A box that cannot be shown is given up quietly, so the failure does not travel back into the
// workspace that raised the event. The title's ending tells the user that the text comes from the
// server.
void CHXDwgApp::OnErrorMessage(const std::string& message) {
    TryOr(0, [&] { return UserInterfacePort().MsgBox(message, MessageBox::Exclamation, title_ + " (server)"); });
}

void CHXDwgApp::OnWarningMessage(const std::string& message) {
    TryOr(0, [&] { return UserInterfacePort().MsgBox(message, MessageBox::Information, title_ + " (server)"); });
}

// Without an engine there is no status bar: RequireObject fails, TryOr absorbs it and the message
// is lost.
void CHXDwgApp::OnStatusMessage(const std::string& message) {
    TryOr(false, [&] {
        RequireObject(engine_, "CHXDwgApp").SetStatusBar(message);
        return true;
    });
}

// The server's trace lines are not for the user.
void CHXDwgApp::OnTraceMessage(const std::string&) {}

// An object that does not offer IHXKBDialog gives a null interface, and the request is dropped
// without a message. The engine is required here for the owner window, whereas ShowLoginDialog
// makes do with owner 0.
void CHXDwgApp::OnKBDialogRequest(const ObjectPtr& dialog) {
    TryOr(false, [&] {
        const int64_t owner = RequireObject(engine_, "CHXDwgApp").hwnd();
        RequireObject(QueryInterface<IHXKBDialog>(dialog), "CHXDwgApp").RunDialog(WorkSpace(), owner);
        return true;
    });
}
