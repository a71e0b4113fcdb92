#pragma once
// The server session's events: what the editor shows while the session opens, connects and closes
// (caption, session commands, status bar and its panes), and the messages and dialogs the server
// sends the user. The application object owns one for its whole life and sinks the workspace's
// events into it once the workspace is made; it reaches the engine, the session and the command
// states through the application's interfaces it is handed. Each handler keeps its failures to
// itself.

#include <cstdint>
#include <memory>
#include <string>

#include "UserServiceInclude/library/IHXWorkspace.h"
#include "foundation/automation/AutomationObject.h"

class CollaboratorServices;
class IHXDwgApp;
class LibraryServices;

class WorkspaceEventHandler {
public:
    WorkspaceEventHandler(IHXDwgApp& application, LibraryServices& library, CollaboratorServices& services);
    WorkspaceEventHandler(const WorkspaceEventHandler&) = delete;
    WorkspaceEventHandler& operator=(const WorkspaceEventHandler&) = delete;
    ~WorkspaceEventHandler();

    /// Subscribes to the application's workspace; the subscription does not keep the application
    /// object alive. Fails (91) without a workspace.
    void SinkWorkspaceEvents();

    /// Open (3): notifications on, caption, session commands, "Connected" and the panes; connecting
    /// (2): "Connecting..."; closed (1), unless the editor exits: the closed state of all of them.
    void OnChangeStatus(WorkspaceStatus status);
    /// Closes every open drawing without saving.
    void BeforeClose();
    /// Shown in a message box titled with the application's title and " (server)".
    void OnErrorMessage(const std::string& message);
    void OnWarningMessage(const std::string& message);
    /// Shown in the status bar.
    void OnStatusMessage(const std::string& message);
    /// Not for the user: dropped.
    void OnTraceMessage(const std::string& message);
    /// Runs the server's knowledge-base dialog (IHXKBDialog) over the editor's main window.
    void OnKBDialogRequest(const ObjectPtr& dialog);
    /// Sets the status bar's panes: with `create` the indicator list, then "UserName:" + user in
    /// pane 4 and "Server:" + server in pane 5. Failures are reported.
    void UpdateStatusPanes(bool create, const std::string& user, const std::string& server);

private:
    class Sink;

    IHXDwgApp& application_;
    LibraryServices& library_;
    CollaboratorServices& services_;
    std::shared_ptr<Sink> sink_;
};
