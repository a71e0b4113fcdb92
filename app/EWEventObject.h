#pragma once
// One engine change waiting in the application object's change queue (EWEventObjects): what
// happened (EventType), the engine path of the item (RUZReference) and, once the queue is about to
// be sent, the engine object that path names again (RUZobject). A deletion carries the item's
// deletion record and its document proxy instead of a path, since the engine object is gone.
// The engine-notification handlers make events; the queue processing reads and cancels them.

#include <cstdint>
#include <memory>
#include <string>

#include "UserServiceInclude/engine/IRuzObject.h"
#include "UserServiceInclude/library/IHXDocument.h"
#include "UserServiceInclude/library/IHXObject.h"

/// What an event records. Every later step skips a cancelled event, which stays queued.
namespace EventCodes {
constexpr int32_t Cancelled = 0;
constexpr int32_t New = 1;               ///< an item that carries no proxy tag yet
constexpr int32_t Modified = 2;
constexpr int32_t Deleted = 3;           ///< queued under DeletedItemKey, not under a path
constexpr int32_t Pasted = 4;            ///< an added item that already carries a proxy tag
constexpr int32_t ModifiedWithUndo = 5;  ///< a modification whose proxy asks for an undo mark
}  // namespace EventCodes

class EWEventObject {
public:
    int32_t EventType() const { return eventType_; }
    void SetEventType(int32_t type) { eventType_ = type; }
    /// The item's engine path (client id); "" for a deletion.
    const std::string& RUZReference() const { return reference_; }
    void SetRUZReference(const std::string& reference) { reference_ = reference; }
    /// The engine object found by the last ResolveReference; nothing before it or when the path no
    /// longer names an object.
    const std::shared_ptr<IRuzObject>& RUZobject() const { return object_; }
    /// The deleted item's deletion record (deletions only).
    const std::shared_ptr<IHXObject>& DeletedItem() const { return deletedItem_; }
    void SetDeletedItem(const std::shared_ptr<IHXObject>& item) { deletedItem_ = item; }
    /// The document proxy the deletion belongs to (deletions only), handed out as a proxy.
    std::shared_ptr<IHXObject> DeletedItemDoc() const { return QueryInterface<IHXObject>(deletedItemDoc_); }
    void SetDeletedItemDoc(const std::shared_ptr<IHXDocument>& document) { deletedItemDoc_ = document; }

    /// Looks the path up again from the engine application. Never fails: a path that does not
    /// resolve, or any failure on the way, leaves RUZobject nothing.
    void ResolveReference(const std::shared_ptr<IRuzObject>& application);

private:
    int32_t eventType_ = EventCodes::Cancelled;
    std::string reference_;
    std::shared_ptr<IRuzObject> object_;
    std::shared_ptr<IHXObject> deletedItem_;
    std::shared_ptr<IHXDocument> deletedItemDoc_;
};
