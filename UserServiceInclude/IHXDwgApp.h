#pragma once
// The application object as the host and every proxy hold it: the root through which the library's
// services are reached. The application object (CHXDwgApp) implements it.

#include <memory>

#include "UserServiceInclude/IHXCTGlobals.h"
#include "platform/automation/AutomationObject.h"

class IHXDwgApp : public virtual AutomationObject {
public:
    /// The number formatter of the session's configuration (value fields format their text with it,
    /// XML numbers are read back through it); nothing when the workspace cannot hand one out.
    virtual std::shared_ptr<IHXCTGlobals> FieldFormatter() = 0;
};
