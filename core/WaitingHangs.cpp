/*
 * Keeps items that wait for others in one table by ascending id, with two indexes that lead to the
 * ids by waiting and by awaited reference. Drawn, or Came once its count runs out, marks waits as
 * ready, and TakeReady later hands them out and drops the item's other waits. The table alone
 * decides what still waits, so ids left over in an index or the ready list are harmless.
 */
#include "core/WaitingHangs.h"

#include <algorithm>
#include <unordered_set>

void WaitingHangs::Wait(Item item) {
    const Id id = nextId_++;
    byItem_.emplace(item.ServerReference, id);
    byAwaited_.emplace(item.Awaited, id);
    // The move comes last because both indexes copy their keys from the item first.
    waits_.emplace(id, Entry{std::move(item), false});
}

void WaitingHangs::Forget(const std::string& serverReference) {
    const auto [first, last] = byItem_.equal_range(serverReference);
    // The ids stay behind in byAwaited_ and perhaps ready_; as ids are not reused, they simply
    // find nothing there later.
    for (auto at = first; at != last; ++at) waits_.erase(at->second);
    byItem_.erase(first, last);
}

void WaitingHangs::Drawn(const std::string& serverReference) {
    const auto [first, last] = byAwaited_.equal_range(serverReference);
    if (first == last) return;
    for (auto at = first; at != last; ++at) {
        const auto found = waits_.find(at->second);
        if (found == waits_.end() || found->second.Ready) continue;
        found->second.Ready = true;
        ready_.push_back(at->second);
    }
    // Only waits held by now are released: one added later for the same reference needs another
    // Drawn.
    byAwaited_.erase(first, last);
}

void WaitingHangs::Coming(const std::string& serverReference) {
    if (!serverReference.empty()) ++coming_[serverReference];
}

void WaitingHangs::Came(const std::string& serverReference) {
    const auto found = coming_.find(serverReference);
    if (found == coming_.end()) return;
    // With two elements announced, the first call leaves 1 and returns; the second removes the
    // entry and releases the waits.
    if (--found->second > 0) return;
    coming_.erase(found);
    Drawn(serverReference);
}

// Only the waits that became ready are looked at: many may wait for an item far down the drawing.
std::vector<WaitingHangs::Item> WaitingHangs::TakeReady() {
    std::vector<Id> ids;
    // Leaves the ready list empty for waits that become ready later.
    ids.swap(ready_);
    std::vector<std::pair<Id, Item>> taken;
    std::unordered_set<std::string> items;
    for (const Id id : ids) {
        const auto found = waits_.find(id);
        if (found == waits_.end() || !found->second.Ready) continue;
        Item item = std::move(found->second.Waiting);
        waits_.erase(found);
        // Read again once, however many of its waits ended: the read waits anew for the rest.
        if (!items.insert(item.ServerReference).second) continue;
        // A pipe waiting for A and B is taken when A is drawn, and its wait for B goes here too.
        Forget(item.ServerReference);
        taken.emplace_back(id, std::move(item));
    }
    return InOrder(std::move(taken));
}

std::vector<WaitingHangs::Item> WaitingHangs::TakeWaitingFor(const std::string& serverReference) {
    const auto [first, last] = byAwaited_.equal_range(serverReference);
    std::vector<std::pair<Id, Item>> taken;
    for (auto at = first; at != last; ++at) {
        const auto found = waits_.find(at->second);
        if (found == waits_.end()) continue;
        taken.emplace_back(at->second, std::move(found->second.Waiting));
        waits_.erase(found);
    }
    byAwaited_.erase(first, last);
    // Also ends the waits these items hold for other references.
    for (const auto& [id, item] : taken) Forget(item.ServerReference);
    return InOrder(std::move(taken));
}

std::vector<WaitingHangs::Item> WaitingHangs::TakeAll() {
    std::vector<std::pair<Id, Item>> taken;
    taken.reserve(waits_.size());
    for (auto& [id, entry] : waits_) taken.emplace_back(id, std::move(entry.Waiting));
    waits_.clear();
    byItem_.clear();
    byAwaited_.clear();
    ready_.clear();
    // The counts of announced elements go too, so StillComing answers false until Coming is called
    // again.
    coming_.clear();
    return InOrder(std::move(taken));
}

std::vector<WaitingHangs::Item> WaitingHangs::InOrder(std::vector<std::pair<Id, Item>> taken) {
    // The hash table has no useful order, but ids rise with each Wait, so sorting by them restores
    // the order of waiting.
    std::sort(taken.begin(), taken.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Item> items;
    items.reserve(taken.size());
    for (auto& [id, item] : taken) items.push_back(std::move(item));
    return items;
}
