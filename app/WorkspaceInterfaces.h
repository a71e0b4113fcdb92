#pragma once
// The session's interfaces as the application object hands them out (IHXDwgApp's WorkSpace,
// Stockpile, WorkspaceEvents, PipeBrowser, FieldFormatter and SymbolLibrary) and the style of items the
// user may not edit, each taken from the application's workspace. The application object owns one
// for its whole life; it reaches the workspace through the application's CollaboratorServices, which
// it is handed. A test may put one of its own in its place (CHXDwgApp::SetWorkspaceInterfaces); the
// others ask WorkSpace.

#include <memory>

#include "workspace/CLinearStyleDef.h"

class CollaboratorServices;
class IHXEventSource;
class IHXFieldFormatter;
class IHXPipeBrowser;
class IHXStockPile;
class IHXSymbolLibrary;
class IHXWorkspace;

class WorkspaceInterfaces {
public:
    explicit WorkspaceInterfaces(CollaboratorServices& services) : services_(services) {}
    WorkspaceInterfaces(const WorkspaceInterfaces&) = delete;
    WorkspaceInterfaces& operator=(const WorkspaceInterfaces&) = delete;
    virtual ~WorkspaceInterfaces() = default;

    /// Each gives nothing, without a report, when there is no workspace.
    virtual std::shared_ptr<IHXWorkspace> WorkSpace();
    std::shared_ptr<IHXStockPile> Stockpile();
    std::shared_ptr<IHXEventSource> WorkspaceEvents();
    std::shared_ptr<IHXPipeBrowser> PipeBrowser();
    std::shared_ptr<IHXFieldFormatter> FieldFormatter();
    virtual std::shared_ptr<IHXSymbolLibrary> SymbolLibrary();
    /// The workspace's style; the default style, reported, when there is no workspace.
    virtual CLinearStyleDef NonEditableStyle();

private:
    CollaboratorServices& services_;
};
