#pragma once
// The logged-on user's privileges, as the server's configuration lists them.

#include <string>

#include "foundation/automation/AutomationObject.h"

class IHXDwgUserPriv : public virtual AutomationObject {
public:
    /// True when the user holds the privilege (names compared without regard to letter case).
    virtual bool HasPrivilege(const std::string& name) = 0;
};
