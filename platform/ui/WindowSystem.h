#pragma once
// Window-system ports without a screen. The fixed one answers what a test set (a 96-dpi screen, 15
// twips per pixel, until told otherwise; windows where the test put them); the console one, for the
// host program, has that screen with every window at its origin.

#include <cstdint>
#include <map>

#include "UserServiceInclude/ports/IWindowSystem.h"

/// Twips per pixel on a 96-dpi screen.
constexpr double kStandardTwipsPerPixel = 15;

class FixedWindowSystem : public IWindowSystem {
public:
    void SetTwipsPerPixel(double across, double down) {
        across_ = across;
        down_ = down;
    }
    /// Puts the window (a handle) at that rectangle of the screen.
    void SetWindowRect(int64_t window, const ScreenRectangle& rectangle) { windows_[window] = rectangle; }

    double TwipsPerPixelX() override { return across_; }
    double TwipsPerPixelY() override { return down_; }
    ScreenRectangle GetWindowRect(int64_t window) override {
        const auto found = windows_.find(window);
        return found == windows_.end() ? ScreenRectangle{} : found->second;
    }

private:
    double across_ = kStandardTwipsPerPixel;
    double down_ = kStandardTwipsPerPixel;
    std::map<int64_t, ScreenRectangle> windows_;
};

class ConsoleWindowSystem : public IWindowSystem {
public:
    double TwipsPerPixelX() override { return kStandardTwipsPerPixel; }
    double TwipsPerPixelY() override { return kStandardTwipsPerPixel; }
    ScreenRectangle GetWindowRect(int64_t) override { return {}; }
};
