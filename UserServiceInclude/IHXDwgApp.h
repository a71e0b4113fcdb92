#pragma once
// The application object as the host and every proxy hold it: the root through which the library's
// services are reached. The application object (CHXDwgApp) implements it.

#include <memory>

#include "UserServiceInclude/IHXGenericServices.h"
#include "UserServiceInclude/IHXWorkspace.h"
#include "platform/automation/AutomationObject.h"

class IHXDwgApp : public virtual AutomationObject {
public:
    /// The field formatter of the session's configuration (value fields format their display text
    /// with it); nothing when the workspace cannot hand one out.
    virtual std::shared_ptr<IHXFieldFormatter> FieldFormatter() = 0;
    /// The library's server session; nothing when there is none. Never fails.
    virtual std::shared_ptr<IHXWorkspace> WorkSpace() = 0;
};
