#pragma once
// GUID sources: random version-4 GUIDs for real runs, and a scripted source for tests that hands out
// given GUIDs in turn and can be told to fail.

#include <deque>
#include <random>

#include "UserServiceInclude/ports/IGuidSource.h"

class RandomGuidSource : public IGuidSource {
public:
    RandomGuidSource();
    bool NewGuid(Guid& guid) override;

private:
    std::mt19937_64 random_;
};

class ScriptedGuidSource : public IGuidSource {
public:
    /// Queues a GUID to hand out; when the queue is empty, GUIDs count up from 1 in Data1.
    void Push(const Guid& guid) { queued_.push_back(guid); }
    /// While set, NewGuid reports that no GUID can be made.
    void SetFailing(bool failing) { failing_ = failing; }
    bool NewGuid(Guid& guid) override;

private:
    std::deque<Guid> queued_;
    uint32_t counter_ = 0;
    bool failing_ = false;
};
