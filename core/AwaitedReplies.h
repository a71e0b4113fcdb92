#pragma once
// The items of one drawing that this client sent as new and the server has not answered yet, by the
// client id the request named them by: a drawn or pasted item, a split's half, a flow change's
// arrow, a new symbol's connect point, wherever it lies. Until the reply gives such an item its
// reference no server can resolve its client id outside the request that made it, so a change
// naming it that way waits here, by the item changed, and goes once the reply has come. Kept by the
// drawing's id map (HXAnnotationMap::Awaited); the transaction notes what it sends
// (HXDocument::RecordChange), the reply what it answers (XML_IO::OnModify). Never fails.

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class AwaitedReplies {
public:
    /// A request made the item of that client id: it awaits the reply. "" is not noted.
    void Sent(const std::string& clientId) {
        if (!clientId.empty()) awaited_.insert(clientId);
    }
    bool Awaits(const std::string& clientId) const { return !awaited_.empty() && awaited_.contains(clientId); }
    /// Whether any item awaits its reply: when none does, no change need be searched for one.
    bool AwaitsAny() const { return !awaited_.empty(); }
    /// The reply named the item: it awaits no more, and the changes that waited for it are ready.
    void Came(const std::string& clientId) {
        if (awaited_.erase(clientId) == 0) return;
        const auto waiting = held_.find(clientId);
        if (waiting == held_.end()) return;
        for (const std::string& changed : waiting->second) ready_.push_back(changed);
        held_.erase(waiting);
    }
    /// The change of the item `changed` names the awaited item by client id: it waits for its reply.
    void Hold(const std::string& awaited, const std::string& changed) {
        auto& waiting = held_[awaited];
        for (const std::string& each : waiting)
            if (each == changed) return;
        waiting.push_back(changed);
    }
    /// The items whose changes waited for replies that have come, in the order they came; taken.
    std::vector<std::string> TakeReady() {
        std::vector<std::string> ready;
        ready.swap(ready_);
        return ready;
    }

private:
    std::unordered_set<std::string> awaited_;
    std::unordered_map<std::string, std::vector<std::string>> held_;  // by the awaited client id
    std::vector<std::string> ready_;
};
