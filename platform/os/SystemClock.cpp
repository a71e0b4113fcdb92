/*
 * Reads the wall clock for text and the steady clock for measuring spans, which setting the system
 * time does not disturb.
 */
#include "platform/os/SystemClock.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

std::string LocalSystemClock::NowText() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    // Fills the caller's own struct, where localtime would share one between threads.
    localtime_r(&now, &local);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

int64_t LocalSystemClock::MonotonicMilliseconds() {
    // The starting point is arbitrary, so only differences between two readings mean something.
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count();
}

void LocalSystemClock::Sleep(int32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
