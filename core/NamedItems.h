#pragma once
// An engine collection's item by name, asked for without failing. The engine's own lookup fails for
// a name it lacks, and a failure costs many times a call: where the name may well be missing (a
// style or pattern the configuration names), the items are asked their names in turn instead.

#include <memory>
#include <string_view>

#include "UserServiceInclude/engine/IRuzCollection.h"
#include "foundation/automation/TextCase.h"

/// The first item whose name is `name` (letter case aside, as the engine compares names); nothing
/// when there is none.
template <class T>
std::shared_ptr<T> FindNamedItem(IRuzCollection<T>& collection, std::string_view name) {
    const int32_t count = collection.Count();
    for (int32_t position = 1; position <= count; ++position) {
        auto item = collection.Item(position);
        if (item && EqualsIgnoringCase(item->Name(), name)) return item;
    }
    return nullptr;
}
