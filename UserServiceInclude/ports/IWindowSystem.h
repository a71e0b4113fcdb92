#pragma once
// The window-system port: what the library asks the screen and its windows that the engine does not
// know, so that a dialog can be placed over a point of a drawing window.

#include <cstdint>

#include "foundation/automation/AutomationObject.h"

/// A window's rectangle on the screen, in pixels from the screen's top left corner.
struct ScreenRectangle {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    bool operator==(const ScreenRectangle&) const = default;
};

class IWindowSystem : public virtual AutomationObject {
public:
    /// The screen's twips per pixel, across and down.
    virtual double TwipsPerPixelX() = 0;
    virtual double TwipsPerPixelY() = 0;
    /// The window's rectangle on the screen (a handle, as the engine gives its windows); a handle
    /// that names no window gives the empty rectangle at the origin, as a failed query leaves it.
    virtual ScreenRectangle GetWindowRect(int64_t window) = 0;
};
