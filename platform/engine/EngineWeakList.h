#pragma once
// A list of objects held weakly, in the order they were added, each at most once: an object that
// was deleted drops out. The select set and a smart label's targets are such lists; they refer to
// objects without keeping them alive.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/EngineCalls.h"

template <class T>
class EngineWeakList {
public:
    /// The objects still there, in order; the others are dropped first.
    std::vector<std::shared_ptr<T>> Live() {
        Prune();
        std::vector<std::shared_ptr<T>> live;
        live.reserve(items_.size());
        for (const auto& weak : items_) live.push_back(weak.lock());
        return live;
    }
    // Count, At and Add are asked for one answer each: they drop the gone objects in place and
    // look along the list, rather than hand out a copy of it.
    int32_t Count() {
        Prune();
        return static_cast<int32_t>(items_.size());
    }
    /// The object at a 1-based position; fails (9) outside 1..Count.
    std::shared_ptr<T> At(int32_t position) { return items_[Index(position)].lock(); }
    /// Adds the object at the end unless it is there already.
    void Add(const std::shared_ptr<T>& object) {
        Prune();
        const bool known = std::any_of(items_.begin(), items_.end(),
                                       [&](const std::weak_ptr<T>& weak) { return weak.lock() == object; });
        if (!known) items_.push_back(object);
    }
    /// Puts the object in place of the one at a position; nothing removes that one. Fails (9)
    /// outside 1..Count.
    void Replace(int32_t position, const std::shared_ptr<T>& object) {
        const auto at = items_.begin() + static_cast<std::ptrdiff_t>(Index(position));
        if (object)
            *at = object;
        else
            items_.erase(at);
    }
    /// Takes the object out; nothing happens when it is not there.
    void Remove(const std::shared_ptr<T>& object) {
        std::erase_if(items_, [&](const std::weak_ptr<T>& weak) { return weak.lock() == object; });
    }
    void Clear() { items_.clear(); }

private:
    void Prune() {
        std::erase_if(items_, [](const std::weak_ptr<T>& weak) { return IsGone(weak.lock()); });
    }
    static bool IsGone(const std::shared_ptr<T>& object) {
        const auto* element = InterfaceCast<const EngineElement>(object.get());
        return !object || (element && element->IsDetached());
    }
    size_t Index(int32_t position) {
        if (position < 1 || position > Count()) ThrowEngineIndexError();
        return static_cast<size_t>(position - 1);
    }

    std::vector<std::weak_ptr<T>> items_;
};
