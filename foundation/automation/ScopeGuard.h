#pragma once
// Runs a function when the scope ends, however it ends. Procedures that switch a state off (event
// handling, constraint calculation, flags) switch it back through one of these, so a failing step
// never leaves the state behind.

#include <utility>

template <class F>
class ScopeGuard {
public:
    explicit ScopeGuard(F onExit) : onExit_(std::move(onExit)) {}
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;
    ~ScopeGuard() {
        if (active_) onExit_();
    }
    /// Keeps the state as it is now: the guard will not run.
    void Dismiss() { active_ = false; }

private:
    F onExit_;
    bool active_ = true;
};
