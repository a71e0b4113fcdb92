#pragma once
// How the outside components find an attribute of an engine object's set by name: the set's own
// lookup fails for a missing name, and a component reading what may not be there asks this instead.

#include <memory>
#include <string_view>

#include "UserServiceInclude/engine/IRuzAttributeSets.h"

/// The set's attribute of that name; nothing when it has none.
inline std::shared_ptr<IRuzAttribute> FindComponentAttribute(IRuzAttributeSet& set, std::string_view name) {
    for (int32_t position = 1; position <= set.Count(); ++position)
        if (auto attribute = set.Item(position); attribute->Name() == name) return attribute;
    return nullptr;
}
