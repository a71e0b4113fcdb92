// The road's first scene: the user logs on through the login dialog, answered from the command
// line, and sees the session's status changes and the configuration the server hands out.

#include <memory>
#include <ostream>

#include "host/HostRoadSteps.h"
#include "workspace/CHXDwgWorkspace.h"

namespace {

const char* const kPrivileges[] = {"DRAWING_APPLICATION_AUTHOR", "DRAWING_APPLICATION_READER"};

const char* StatusName(WorkspaceStatus status) {
    switch (status) {
    case WorkspaceStatus::Closed: return "Workspace closed";
    case WorkspaceStatus::Connecting: return "Connecting...";
    case WorkspaceStatus::Open: return "Connected";
    }
    return "?";
}

const char* ProjectName(eProjectState state) {
    switch (state) {
    case eProject: return "Project";
    case eSubProject: return "SubProject";
    case eAsBuilt: return "AsBuilt";
    }
    return "?";
}

}  // namespace

// Prints what the editor's status bar and event sinks would show.
class HostListener : public IHXDwgWorkspaceEvents, public IHXEventSink {
public:
    explicit HostListener(std::ostream& out) : out_(out) {}
    void OnChangeStatus(WorkspaceStatus status) override { out_ << "status: " << StatusName(status) << '\n'; }
    void OnEvent(int32_t& code, EventArguments& args) override {
        out_ << "event " << code << ": " << (args.empty() ? "" : args[0].ToText()) << '\n';
    }

private:
    std::ostream& out_;
};

bool HostRoad::LogOn() {
    const auto workspace = application_->Workspace();
    listener_ = std::make_shared<HostListener>(out_);
    workspace->AddObserver(listener_);
    workspace->Subscribe(listener_);
    application_->ShowLoginDialog();
    if (workspace->Status() != WorkspaceStatus::Open) {
        out_ << "logon cancelled\n";
        return false;
    }
    PrintConfiguration();
    DeliverAndIdle();  // the library applies what the server sent at logon
    return true;
}

void HostRoad::PrintConfiguration() {
    CHXDwgWorkspace& workspace = *application_->Workspace();
    out_ << "user: " << workspace.UserName() << ", session " << workspace.SessionID() << '\n';
    for (const char* privilege : kPrivileges)
        out_ << "privilege " << privilege << ": " << (workspace.HasPrivilege(privilege) ? "yes" : "no") << '\n';
    out_ << "symbol library: " << (workspace.Path().empty() ? "(none)" : workspace.Path()) << '\n';
    out_ << "project status: " << ProjectName(workspace.ProjectStatus()) << '\n';
}
