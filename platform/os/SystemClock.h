#pragma once
// Wall clocks: the machine's local time for real runs, written "YYYY-MM-DD HH:MM:SS" whatever the
// process locale, and a fixed one for tests.

#include <string>
#include <utility>

#include "UserServiceInclude/ISystemClock.h"

class LocalSystemClock : public ISystemClock {
public:
    std::string NowText() override;
};

class FixedSystemClock : public ISystemClock {
public:
    explicit FixedSystemClock(std::string nowText = "2024-01-15 15:04:05") : nowText_(std::move(nowText)) {}
    /// The text NowText gives from now on.
    void SetNowText(std::string nowText) { nowText_ = std::move(nowText); }
    std::string NowText() override { return nowText_; }

private:
    std::string nowText_;
};
