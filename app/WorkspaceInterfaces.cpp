/*
 * Looks the workspace up afresh on every call and caches nothing, so an answer reflects the
 * workspace held at that moment, and a failed lookup becomes a fallback value for the caller.
 */
#include "app/WorkspaceInterfaces.h"

#include "app/CollaboratorServices.h"
#include "foundation/automation/ErrorTrap.h"
#include "workspace/CHXDwgWorkspace.h"

std::shared_ptr<IHXWorkspace> WorkspaceInterfaces::WorkSpace() {
    return TryOr(std::shared_ptr<IHXWorkspace>(),
                 [&] { return RequireObject(services_.Workspace()).AsIHXWorkspace(); });
}

// Queries whatever the virtual WorkSpace() gives, so a subclass that overrides WorkSpace() changes
// this result too.
std::shared_ptr<IHXStockPile> WorkspaceInterfaces::Stockpile() {
    return TryOr(std::shared_ptr<IHXStockPile>(), [&] { return QueryInterface<IHXStockPile>(WorkSpace()); });
}

std::shared_ptr<IHXEventSource> WorkspaceInterfaces::WorkspaceEvents() {
    return TryOr(std::shared_ptr<IHXEventSource>(), [&] { return QueryInterface<IHXEventSource>(WorkSpace()); });
}

std::shared_ptr<IHXPipeBrowser> WorkspaceInterfaces::PipeBrowser() {
    return TryOr(std::shared_ptr<IHXPipeBrowser>(), [&] { return QueryInterface<IHXPipeBrowser>(WorkSpace()); });
}

// Goes to the services' workspace directly, so overriding WorkSpace() does not affect the
// formatter.
std::shared_ptr<IHXFieldFormatter> WorkspaceInterfaces::FieldFormatter() {
    return TryOr(std::shared_ptr<IHXFieldFormatter>(),
                 [&] { return RequireObject(services_.Workspace()).FieldFormatter(); });
}

std::shared_ptr<IHXSymbolLibrary> WorkspaceInterfaces::SymbolLibrary() {
    return TryOr(std::shared_ptr<IHXSymbolLibrary>(), [&] { return QueryInterface<IHXSymbolLibrary>(WorkSpace()); });
}

// Also bypasses WorkSpace(), so a subclass must override this separately; the trap is given the
// application object's method name, not this class's.
CLinearStyleDef WorkspaceInterfaces::NonEditableStyle() {
    return Trap("CHXDwgApp::NonEditableStyle", CLinearStyleDef(),
                [&] { return RequireObject(services_.Workspace()).NonEditableStyle(); });
}
