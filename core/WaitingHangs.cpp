#include "core/WaitingHangs.h"

#include <algorithm>

void WaitingHangs::Wait(Item item) {
    Forget(item.ServerReference);
    waitingFor_.emplace(item.Owner, item.ServerReference);
    const std::string reference = item.ServerReference;
    waiting_[reference] = Entry{std::move(item), nextOrder_++, false};
}

// The indexes keep their entries: what no longer waits is skipped where they are read.
void WaitingHangs::Forget(const std::string& serverReference) {
    const auto found = waiting_.find(serverReference);
    if (found != waiting_.end()) waiting_.erase(found);
}

void WaitingHangs::Drawn(const std::string& serverReference) {
    const auto [first, last] = waitingFor_.equal_range(serverReference);
    if (first == last) return;
    for (auto at = first; at != last; ++at) {
        const auto found = waiting_.find(at->second);
        if (found == waiting_.end() || found->second.Waiting.Owner != serverReference || found->second.Ready) continue;
        found->second.Ready = true;
        ready_.push_back(at->second);
    }
    waitingFor_.erase(first, last);
}

// Only the items that became ready are looked at: many may wait for an owner far down the drawing.
std::vector<WaitingHangs::Item> WaitingHangs::TakeReady() {
    std::vector<std::string> references;
    references.swap(ready_);
    std::vector<Entry> taken;
    for (const std::string& reference : references) {
        const auto found = waiting_.find(reference);
        if (found == waiting_.end() || !found->second.Ready) continue;
        taken.push_back(std::move(found->second));
        waiting_.erase(found);
    }
    return InOrder(std::move(taken));
}

std::vector<WaitingHangs::Item> WaitingHangs::TakeAll() {
    std::vector<Entry> taken;
    taken.reserve(waiting_.size());
    for (auto& [reference, entry] : waiting_) taken.push_back(std::move(entry));
    waiting_.clear();
    waitingFor_.clear();
    ready_.clear();
    return InOrder(std::move(taken));
}

std::vector<WaitingHangs::Item> WaitingHangs::InOrder(std::vector<Entry> entries) {
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.Order < b.Order; });
    std::vector<Item> items;
    items.reserve(entries.size());
    for (Entry& entry : entries) items.push_back(std::move(entry.Waiting));
    return items;
}
