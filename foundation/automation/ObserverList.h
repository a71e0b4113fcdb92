#pragma once
// The subscribers of one event source: what an automation object's connection point keeps. The
// source holds its observers weakly, so an observer that owns the source (a workspace and its
// session, a stockpile level and its call) makes no cycle, and one that has gone is skipped.
//
//   observers_.Raise([&](IHXWorkspaceEvents& o) { o.OnChangeStatus(status); });

#include <algorithm>
#include <memory>
#include <vector>

template <class Observer>
class ObserverList {
public:
    /// Subscribes an observer; one already subscribed is not added twice.
    void Add(std::weak_ptr<Observer> observer) {
        std::erase_if(observers_, [](const std::weak_ptr<Observer>& kept) { return kept.expired(); });
        if (observer.expired() || Contains(observer.lock().get())) return;
        observers_.push_back(std::move(observer));
    }

    /// Unsubscribes an observer; one not subscribed is ignored.
    void Remove(const std::shared_ptr<Observer>& observer) {
        std::erase_if(observers_, [&](const std::weak_ptr<Observer>& kept) {
            auto live = kept.lock();
            return !live || live == observer;
        });
    }

    /// Calls every live observer in subscription order. The list is read once before the first
    /// call, so observers that subscribe or unsubscribe during the raise change the next one. A
    /// failing observer's exception passes to the raiser and the later ones are not called.
    template <class Call>
    void Raise(Call&& call) const {
        const std::vector<std::weak_ptr<Observer>> snapshot = observers_;
        for (const auto& kept : snapshot)
            if (auto live = kept.lock()) call(*live);
    }

private:
    bool Contains(const Observer* observer) const {
        return std::any_of(observers_.begin(), observers_.end(),
                           [&](const std::weak_ptr<Observer>& kept) { return kept.lock().get() == observer; });
    }

    std::vector<std::weak_ptr<Observer>> observers_;
};
