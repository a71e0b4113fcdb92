#pragma once
// The machine's clocks, noting how long the library's pauses take: the idle loop sleeps through the
// clock port, so the benchmarks can tell waiting from working.

#include <chrono>
#include <cstdint>

#include "platform/os/SystemClock.h"

class WaitMeasuringClock : public LocalSystemClock {
public:
    void Sleep(int32_t milliseconds) override {
        const auto start = std::chrono::steady_clock::now();
        LocalSystemClock::Sleep(milliseconds);
        waited_ += std::chrono::steady_clock::now() - start;
    }
    /// Seconds slept since the last call, and starts counting again.
    double TakeWaitedSeconds() {
        const double seconds = std::chrono::duration<double>(waited_).count();
        waited_ = {};
        return seconds;
    }

private:
    std::chrono::steady_clock::duration waited_{};
};
