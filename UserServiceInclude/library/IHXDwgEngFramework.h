#pragma once
// The engineering-framework client services, made after logon when the configuration asks for them.

#include <memory>

#include "UserServiceInclude/components/IHXGenericServices.h"
#include "foundation/automation/AutomationObject.h"

class IHXDwgEngFramework : public virtual AutomationObject {
public:
    /// The services; nothing when they were not asked for or could not start.
    virtual std::shared_ptr<IHXEFClientServices> EFClientSvcs() = 0;
};
