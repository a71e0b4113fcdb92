/*
 * Does the rare work of an engine call: the log, an armed failure, a detached object. The inline
 * callers raise the count first, so Watch compares a number that includes the current call.
 */
#include "platform/engine/EngineCalls.h"

#include "foundation/automation/AutomationError.h"

void ThrowEngineArgumentError(const std::string& description) {
    throw AutomationError(AutomationErrors::InvalidProcedureCall, "RuzEngine", description);
}

void ThrowEngineIndexError() {
    throw AutomationError(AutomationErrors::SubscriptOutOfRange, "RuzEngine", "Subscript out of range");
}

void EngineCalls::Watch(std::string_view member) {
    if (logging_) log_.emplace_back(member);
    if (!failAt_) return;
    const bool falls = calls_ == *failAt_ || (mode_ == Mode::FromThenOn && calls_ > *failAt_);
    if (!falls) return;
    ++failures_;
    // Disarmed before the throw, so the next call succeeds.
    if (mode_ == Mode::Once) Disarm();
    throw AutomationError(kEngineCallFailed, "RuzEngine", "Automation error: " + std::string(member) + " failed");
}

void EngineCalls::FailCall(int64_t k, Mode mode) {
    // With 10 calls counted, FailCall(3) stores 13: calls 11 and 12 pass.
    failAt_ = calls_ + k;
    mode_ = mode;
    Rewatch();
}

void EngineElement::EnterWatched(std::string_view member) const {
    // Comes before the detached test, so calls on deleted objects are logged too.
    if (calls_->watching_) calls_->Watch(member);
    if (detached_)
        throw AutomationError(kEngineCallFailed, "RuzEngine",
                              "Automation error: " + std::string(member) + " called on a deleted object");
}
