#pragma once
// The events of the library's workspace, in the order the workspace declares them. The host and the
// application object listen; the workspace keeps its listeners weakly and ignores their failures.

#include <memory>
#include <string>

#include "UserServiceInclude/clienttools/IHXDataServiceCall.h"
#include "UserServiceInclude/library/IHXWorkspace.h"
#include "foundation/automation/AutomationObject.h"

class IHXDwgWorkspaceEvents : public virtual AutomationObject {
public:
    /// The session's status changed; for Open the configuration is loaded and "Opened" published.
    virtual void OnChangeStatus(WorkspaceStatus) {}
    /// A drawing call that was not waited for has ended; its response is already queued.
    virtual void OnCompleteDataServiceCall(const std::shared_ptr<IHXDataServiceCall>&) {}
    virtual void OnErrorMessage(const std::string&) {}
    virtual void OnStatusMessage(const std::string&) {}
    virtual void OnTraceMessage(const std::string&) {}
    virtual void OnWarningMessage(const std::string&) {}
    virtual void OnKBDialogRequest(const ObjectPtr&) {}
    /// The open session is about to close.
    virtual void BeforeClose() {}
};
