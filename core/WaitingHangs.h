#pragma once
// The items of one load or message that hang on an item not drawn yet. The server lists a drawing's
// items in any order, and a batched open brings them over several messages: a note may come before
// the pump it hangs on. Such an item is read loose and waits here; once its owner is drawn, the
// message pump reads its element again (it then finds the owner and hangs), and whatever still
// waits when the load or message ends stays loose with its warning.
//
// Kept by reference, never by engine object: between two batches the user may delete either item.
// Every context copied from the one that holds it shares it (HXContext::WaitingHangs).

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class WaitingHangs {
public:
    struct Item {
        std::string ServerReference;  ///< the waiting item's
        std::string Owner;            ///< the server reference of what it hangs on
        std::string Element;          ///< its element as the server sent it, to be read again
        std::string Warning;          ///< what the user is told should the owner never come
    };

    /// The item waits for its owner; an earlier wait of the same item is replaced.
    void Wait(Item item);
    /// The item was read again: what it waited for no longer holds.
    void Forget(const std::string& serverReference);
    /// The item of that reference is drawn: what waits for it is ready to be read again.
    void Drawn(const std::string& serverReference);
    /// The items whose owners came, in the order they began to wait; they wait no longer.
    std::vector<Item> TakeReady();
    /// Every item still waiting, in the order it began to; none waits afterwards.
    std::vector<Item> TakeAll();

private:
    struct Entry {
        Item Waiting;
        uint64_t Order = 0;
        bool Ready = false;
    };
    static std::vector<Item> InOrder(std::vector<Entry> entries);

    std::unordered_map<std::string, Entry> waiting_;                   // by the waiting item
    std::unordered_multimap<std::string, std::string> waitingFor_;     // owner → waiting items
    std::vector<std::string> ready_;                                   // waiting items whose owner came
    uint64_t nextOrder_ = 0;
};
