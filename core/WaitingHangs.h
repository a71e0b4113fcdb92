#pragma once
// The items of one load or message that refer to an item not drawn yet: a note or label hung on it,
// a pipe whose end sits on its connect point. The server lists a drawing's items in any order, and a
// batched open brings them over several messages. Such an item is read without what it refers to
// and waits here; once that is drawn, the message pump reads its element again (it then finds it),
// and whatever still waits when the load or message ends is left as read, with its warning.
//
// An item hung on one the same message changes further on waits for that change too, so that it is
// placed against its owner as the message leaves it, whatever their order in the message.
//
// Kept by reference, never by engine object: between two batches the user may delete either item.
// Every context copied from the one that holds it shares it (HXContext::WaitingForOwners).

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class WaitingHangs {
public:
    struct Item {
        std::string ServerReference;  ///< the waiting item's
        std::string Awaited;          ///< the server reference of the item it refers to
        std::string Element;          ///< its element as the server sent it, to be read again
        std::string Warning;          ///< what the user is told should the awaited item never come
        /// Left loose when an earlier message or load ended, kept since by the drawing's id map
        /// (HXAnnotationMap::KeepLoose): read again only while the item still names what it awaits.
        bool Earlier = false;
    };

    /// The item waits for one more item; an item may wait for several (a pipe for both its ends).
    void Wait(Item item);
    /// The item's element was replaced or is read again: what it waited for no longer holds.
    void Forget(const std::string& serverReference);
    /// The item of that reference is drawn: what waits for it is ready to be read again.
    void Drawn(const std::string& serverReference);
    /// The items something came for, once each, in the order they began to wait; none of their
    /// waits holds afterwards (the read again waits anew for what is still missing).
    std::vector<Item> TakeReady();
    /// The items that wait for the item of that reference, in the order they began to wait; none of
    /// their waits holds afterwards (whoever takes them hangs them elsewhere or lets them wait anew).
    std::vector<Item> TakeWaitingFor(const std::string& serverReference);
    /// Every wait still held, in the order it began; none holds afterwards.
    std::vector<Item> TakeAll();
    bool Empty() const { return waits_.empty(); }

    /// The message holds one more element for the item of that reference, not applied yet.
    void Coming(const std::string& serverReference);
    /// One such element is being applied: once none is left, what waits for the item is ready.
    void Came(const std::string& serverReference);
    /// Whether an element of the message for the item of that reference is still to be applied.
    bool StillComing(const std::string& serverReference) const { return coming_.contains(serverReference); }

private:
    struct Entry {
        Item Waiting;
        bool Ready = false;
    };
    using Id = uint64_t;
    static std::vector<Item> InOrder(std::vector<std::pair<Id, Item>> taken);

    // Keyed by the order each wait began. The two indexes keep stale ids: what no longer waits is
    // skipped where they are read.
    std::unordered_map<Id, Entry> waits_;
    std::unordered_multimap<std::string, Id> byItem_;     // waiting item → its waits
    std::unordered_multimap<std::string, Id> byAwaited_;  // awaited item → the waits for it
    std::vector<Id> ready_;
    std::unordered_map<std::string, size_t> coming_;      // item → its elements still to be applied
    Id nextId_ = 0;
};
