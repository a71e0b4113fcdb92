#pragma once
// How the outside components find an attribute of an engine object's set by name: the set's own
// lookup fails for a missing name, and a component reading what may not be there asks this instead.

#include <memory>
#include <string>

#include "UserServiceInclude/engine/IRuzAttributeSets.h"
#include "foundation/automation/AutomationError.h"

/// The set's attribute of that name; nothing when it has none. One call on the set: a missing name
/// is the set's "invalid procedure call" failure, and any other failure passes on.
inline std::shared_ptr<IRuzAttribute> FindComponentAttribute(IRuzAttributeSet& set, const std::string& name) {
    try {
        return set.Item(name);
    } catch (const AutomationError& error) {
        if (error.Number() != AutomationErrors::InvalidProcedureCall) throw;
        return nullptr;
    }
}
