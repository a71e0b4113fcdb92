#pragma once
// A first-in, first-out queue of object references. The workspace keeps the server responses that
// wait for the idle loop in one: the session's events put them at the tail, the application object
// takes them from the head. The queue owns nothing but its references; both ends work in constant
// time, however long the queue grows while the editor is busy.

#include <deque>
#include <memory>
#include <utility>

template <class Item>
class CQueue {
public:
    /// True when the queue holds no item.
    bool IsEmpty() const { return items_.empty(); }
    /// Adds the item at the tail and gives it back.
    std::shared_ptr<Item> Enqueue(std::shared_ptr<Item> item) {
        items_.push_back(item);
        return item;
    }
    /// Takes the head off the queue and gives it; nothing when the queue is empty.
    std::shared_ptr<Item> Dequeue() {
        if (items_.empty()) return nullptr;
        std::shared_ptr<Item> head = std::move(items_.front());
        items_.pop_front();
        return head;
    }
    /// The head, left in the queue; nothing when the queue is empty.
    std::shared_ptr<Item> Peek() const { return items_.empty() ? nullptr : items_.front(); }
    /// Drops every item.
    void Clear() { items_.clear(); }

private:
    std::deque<std::shared_ptr<Item>> items_;
};
