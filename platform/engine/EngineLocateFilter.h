#pragma once
// The filter Locate takes: the kinds of object it lets through, all of them while it holds none.

#include <cstdint>
#include <unordered_set>

#include "UserServiceInclude/engine/IRuzViews.h"
#include "platform/engine/EngineCalls.h"

class EngineLocateFilter : public IRuzLocateFilter, public EngineElement {
public:
    using EngineElement::EngineElement;

    void AddType(int32_t type) override {
        Enter("LocateFilter.AddType");
        types_.insert(type);
    }

    /// Whether objects of the kind pass (not counted).
    bool Accepts(int32_t type) const { return types_.empty() || types_.count(type) != 0; }

private:
    std::unordered_set<int32_t> types_;
};
