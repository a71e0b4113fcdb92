#include "platform/engine/EngineSelectSet.h"

#include <algorithm>

#include "platform/engine/EngineGraphic.h"

std::vector<std::shared_ptr<EngineObject>> EngineSelectSet::Selected() {
    std::erase_if(selected_, [](const auto& weak) {
        auto object = weak.lock();
        return !object || object->IsDetached();
    });
    std::vector<std::shared_ptr<EngineObject>> live;
    for (const auto& weak : selected_) live.push_back(weak.lock());
    return live;
}

int32_t EngineSelectSet::Count() {
    Enter("SelectSet.Count");
    return static_cast<int32_t>(Selected().size());
}

std::shared_ptr<IRuzObject> EngineSelectSet::Item(int32_t position) {
    Enter("SelectSet.Item");
    const auto live = Selected();
    if (position < 1 || static_cast<size_t>(position) > live.size()) ThrowEngineIndexError();
    return live[static_cast<size_t>(position) - 1];
}

void EngineSelectSet::Add(const std::shared_ptr<IRuzObject>& object) {
    Enter("SelectSet.Add");
    auto graphic = std::dynamic_pointer_cast<EngineGraphic>(object);
    const auto document = document_.lock();
    if (!graphic || !document || graphic->OwningDocument() != document)
        ThrowEngineArgumentError("Only drawing objects of the document can be selected");
    const auto live = Selected();
    if (std::find(live.begin(), live.end(), graphic) != live.end()) return;
    selected_.push_back(graphic);
}

void EngineSelectSet::RemoveAll() {
    Enter("SelectSet.RemoveAll");
    selected_.clear();
}
