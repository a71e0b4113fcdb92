#pragma once
// A list of objects held weakly, in the order they were added, each at most once: an object that
// was deleted drops out. The select set, a layer group's members, a graphic's dependents and a smart
// label's targets and leaders are such lists; they refer to objects without keeping them alive.
//
// A label may have a hundred thousand leaders and an item as many labels hung on it, so count,
// position, add and removal from the end take constant time (amortised): a list of more than a few
// entries finds an object through an index by address, and looks for gone objects only when some
// listed object went since it last looked (EngineElement::ListedDepartures). A removal from the
// middle leaves a hole, closed at the next position asked for or once holes are half the entries.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "foundation/automation/InterfaceCast.h"
#include "platform/engine/EngineCalls.h"

template <class T>
class EngineWeakList {
public:
    EngineWeakList() = default;
    EngineWeakList(const EngineWeakList&) = delete;
    EngineWeakList& operator=(const EngineWeakList&) = delete;
    ~EngineWeakList() { Clear(); }

    /// The objects still there, in order.
    std::vector<std::shared_ptr<T>> Live() {
        Compact();
        std::vector<std::shared_ptr<T>> live;
        live.reserve(items_.size());
        for (const auto& weak : items_) live.push_back(weak.lock());
        return live;
    }
    int32_t Count() {
        Prune();
        return static_cast<int32_t>(items_.size() - holes_);
    }
    /// The object at a 1-based position; fails (9) outside 1..Count.
    std::shared_ptr<T> At(int32_t position) { return items_[Index(position)].lock(); }
    /// Adds the object at the end unless it is there already.
    void Add(const std::shared_ptr<T>& object) {
        if (!object || Find(object.get()) != kNone) return;
        Append(object);
    }
    /// Puts the object in place of the one at a position (which leaves the list), or takes that one
    /// out when the object is nothing; an object already elsewhere in the list leaves its old place.
    /// Fails (9) outside 1..Count.
    void Replace(int32_t position, const std::shared_ptr<T>& object) {
        const size_t at = Index(position);
        if (!object) {
            Drop(at);
            return;
        }
        const auto old = items_[at].lock();
        if (old == object) return;
        size_t slot = at;
        if (const size_t there = Find(object.get()); there != kNone) {
            Drop(there);
            slot = Find(old.get());  // the drop may have closed the holes before it
        }
        Unlist(old);
        Unindex(old.get());
        items_[slot] = object;
        Listed(object);
        if (Indexed()) index_[Address(object.get())] = slot;
    }
    /// Takes the object out; nothing happens when it is not there.
    void Remove(const std::shared_ptr<T>& object) {
        if (!object) return;
        if (const size_t at = Find(object.get()); at != kNone) Drop(at);
    }
    void Clear() {
        for (const auto& weak : items_) Unlist(weak.lock());
        items_.clear();
        index_.clear();
        holes_ = 0;
    }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);
    // Below this a list scans its few entries instead of keeping an index.
    static constexpr size_t kIndexedFrom = 16;

    static const void* Address(const T* object) { return object; }
    static EngineElement* ElementOf(const std::shared_ptr<T>& object) { return InterfaceCast<EngineElement>(object.get()); }
    static void Listed(const std::shared_ptr<T>& object) {
        if (auto* element = ElementOf(object)) element->Listed();
    }
    static void Unlist(const std::shared_ptr<T>& object) {
        if (auto* element = ElementOf(object)) element->Unlisted();
    }
    static bool IsGone(const std::shared_ptr<T>& object) {
        const auto* element = InterfaceCast<const EngineElement>(object.get());
        return !object || (element && element->IsDetached());
    }
    bool Indexed() const { return !index_.empty() || items_.size() >= kIndexedFrom; }

    void Append(const std::shared_ptr<T>& object) {
        if (!ElementOf(object)) foreign_ = true;
        items_.push_back(object);
        Listed(object);
        if (items_.size() == kIndexedFrom)
            Reindex();
        else if (Indexed())
            index_[Address(object.get())] = items_.size() - 1;
    }

    // Where the object stands; kNone when it is not there. A slot whose object went and whose
    // address a new object took does not count as the new object's.
    size_t Find(const T* object) {
        size_t at = kNone;
        if (Indexed()) {
            const auto found = index_.find(Address(object));
            if (found != index_.end()) at = found->second;
        } else {
            for (size_t i = 0; i < items_.size() && at == kNone; ++i)
                if (!items_[i].expired() && items_[i].lock().get() == object) at = i;
        }
        if (at == kNone || items_[at].lock().get() == object) return at;
        Drop(at);
        return kNone;
    }

    // Takes the entry at a slot out: at once from the end, else as a hole.
    void Drop(size_t at) {
        const auto object = items_[at].lock();
        Unlist(object);
        if (object) Unindex(object.get());
        else if (Indexed()) std::erase_if(index_, [&](const auto& entry) { return entry.second == at; });
        if (at + 1 == items_.size()) {
            items_.pop_back();
            return;
        }
        items_[at].reset();
        ++holes_;
        if (holes_ * 2 > items_.size()) Compact();
    }
    void Unindex(const T* object) {
        if (!Indexed()) return;
        const auto found = index_.find(Address(object));
        if (found != index_.end()) index_.erase(found);
    }

    // Looks for gone objects only when a listed object went since the last look, or always while
    // the list holds an object of no engine, which tells no one when it goes.
    void Prune() {
        if (foreign_ || checked_ != EngineElement::ListedDepartures()) Compact();
    }
    // Drops holes and gone objects, keeping the order.
    void Compact() {
        size_t kept = 0;
        foreign_ = false;
        for (size_t i = 0; i < items_.size(); ++i) {
            const auto object = items_[i].lock();
            if (IsGone(object)) {
                Unlist(object);
                continue;
            }
            if (!ElementOf(object)) foreign_ = true;
            if (kept != i) items_[kept] = std::move(items_[i]);
            ++kept;
        }
        items_.resize(kept);
        holes_ = 0;
        checked_ = EngineElement::ListedDepartures();
        Reindex();
    }
    void Reindex() {
        index_.clear();
        if (!Indexed()) return;
        index_.reserve(items_.size() * 2);
        for (size_t i = 0; i < items_.size(); ++i)
            if (const auto object = items_[i].lock()) index_[Address(object.get())] = i;
    }

    // The slot of a 1-based position among the objects there; fails (9) outside 1..Count.
    size_t Index(int32_t position) {
        if (position < 1 || position > Count()) ThrowEngineIndexError();
        if (holes_ > 0) Compact();
        return static_cast<size_t>(position - 1);
    }

    std::vector<std::weak_ptr<T>> items_;
    std::unordered_map<const void*, size_t> index_;  // by address, once the list is kIndexedFrom long
    size_t holes_ = 0;
    bool foreign_ = false;  // some object is no EngineElement
    uint64_t checked_ = 0;  // ListedDepartures when the list last looked for gone objects
};
