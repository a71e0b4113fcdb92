#pragma once
// Clocks: the machine's local time and steady clock for real runs, the wall time written
// "YYYY-MM-DD HH:MM:SS" whatever the process locale; and a fixed clock for tests, whose monotonic
// milliseconds move only when the test moves them.

#include <cstdint>
#include <string>
#include <utility>

#include "UserServiceInclude/ports/ISystemClock.h"

class LocalSystemClock : public ISystemClock {
public:
    std::string NowText() override;
    int64_t MonotonicMilliseconds() override;
    void Sleep(int32_t milliseconds) override;
};

class FixedSystemClock : public ISystemClock {
public:
    explicit FixedSystemClock(std::string nowText = "2024-01-15 15:04:05") : nowText_(std::move(nowText)) {}
    /// The text NowText gives from now on.
    void SetNowText(std::string nowText) { nowText_ = std::move(nowText); }
    std::string NowText() override { return nowText_; }
    /// The milliseconds MonotonicMilliseconds gives from now on.
    void SetMonotonicMilliseconds(int64_t milliseconds) { milliseconds_ = milliseconds; }
    void AdvanceMilliseconds(int64_t milliseconds) { milliseconds_ += milliseconds; }
    int64_t MonotonicMilliseconds() override { return milliseconds_; }
    /// Sleeping moves the monotonic clock on by the milliseconds at once; the sleeps are counted.
    void Sleep(int32_t milliseconds) override {
        milliseconds_ += milliseconds;
        ++sleeps_;
    }
    int32_t Sleeps() const { return sleeps_; }

private:
    std::string nowText_;
    int64_t milliseconds_ = 0;
    int32_t sleeps_ = 0;
};
