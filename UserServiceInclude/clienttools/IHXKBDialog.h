#pragma once
// A knowledge-base dialog the server asks the editor to show (the workspace's OnKBDialogRequest). The
// application object only runs it, handing it the session and the window to own it; what the dialog
// shows and asks is the server's business.

#include <cstdint>
#include <memory>

#include "UserServiceInclude/library/IHXWorkspace.h"
#include "foundation/automation/AutomationObject.h"

class IHXKBDialog : public virtual AutomationObject {
public:
    /// Shows the dialog modally over the owner window, talking to the server through the workspace.
    virtual void RunDialog(const std::shared_ptr<IHXWorkspace>& workspace, int64_t ownerWindow) = 0;
};
