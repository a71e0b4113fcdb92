#pragma once
// The application object's change queue: the engine changes recorded while the engine is in the
// middle of an edit, in the order they arrived, until the queue processing turns them into
// document transactions. An item's events are keyed by its engine path and a deletion by
// DeletedItemKey plus the item's server reference; keys compare without regard to letter case, and
// the first event queued under a key stands. The queue holds its events' engine objects, deletion
// records and document proxies, and lets go of them when an event leaves it.
//
//   auto event = queue.Add(EventCodes::Modified, path);   // dropped when path is queued already
//   event->SetRUZReference(path);
//   queue.ResolveReferences(engine);
//   for (const auto& entry : queue.Sort()) ...             // deletions, items, connectors, labels

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/EWEventObject.h"
#include "foundation/automation/KeyedCollection.h"
#include "foundation/automation/Variant.h"

class EWEventObjects {
public:
    /// The key prefix of a deletion; the item's server reference follows it.
    static constexpr const char* DeletedItemKey = "DeletedItem";

    /// A new event of that type, appended under the key ("" appends it without one). When the key
    /// is queued already the new event is not stored, and is still given back. Never fails.
    std::shared_ptr<EWEventObject> Add(int32_t eventType, const std::string& key);
    /// The event under a key or at a 1-based position (a text is a key); fails as a collection
    /// does when there is none.
    const std::shared_ptr<EWEventObject>& Item(const Variant& index) const { return ItemByIndex(events_, index); }
    int32_t Count() const { return events_.Count(); }
    /// The event under a key; nothing when there is none.
    std::shared_ptr<EWEventObject> Find(const std::string& key) const {
        const auto* found = events_.Find(key);
        return found ? *found : nullptr;
    }
    /// Removes the event under a key or at a position; fails as a collection does when there is none.
    void Remove(const Variant& index);
    /// Removes the event under a key when there is one; false when there is none.
    bool RemoveIfPresent(const std::string& key) { return events_.RemoveIfPresent(key); }
    /// The events with their keys, in queue order.
    auto begin() const { return events_.begin(); }
    auto end() const { return events_.end(); }

    /// ResolveReference on every event, in queue order. A failure is reported and ends the walk,
    /// leaving the later events as they were.
    void ResolveReferences(const std::shared_ptr<IRuzObject>& application);
    /// Removes every event, the last one first.
    void Clear();
    /// The events in the order they are sent, in a new queue; this one is left as it is. First the
    /// deletions (without keys), then the resolved items that are neither connectors nor smart
    /// labels, then connectors, then smart labels, each under its path and in queue order. An item
    /// whose path no longer resolves is left out; one whose kind cannot be read is reported and
    /// left out.
    EWEventObjects Sort() const;
    /// Removes the events of items a select-tool move drags along: those whose path names a
    /// connector, symbol, smart label, text box, line or point in any step (names compared exactly).
    void RemoveMovableObjects();
    /// Removes the events `taken` picks and gives them back in queue order; the others keep their
    /// order and keys.
    std::vector<std::shared_ptr<EWEventObject>> TakeOut(const std::function<bool(const EWEventObject&)>& taken);

private:
    // Appends an event under its key; fails with 457 when the key is queued already.
    void Append(const std::shared_ptr<EWEventObject>& event, const std::string& key);

    KeyedCollection<std::shared_ptr<EWEventObject>> events_;
};
