/*
 * Records temporary texts without drawing them: AddText appends, Show notes how many there are at
 * that moment, and Clear resets both.
 */
#include "platform/engine/EngineDynamicsDisplay.h"

#include "UserServiceInclude/engine/IRuzObject.h"

void EngineDynamicsDisplay::BindWindow(const std::shared_ptr<IRuzWindow>& window) {
    Enter("DynamicsDisplay.BindWindow");
    RuzRequire(window);
    auto own = InterfaceCast<EngineWindow>(window);
    if (!own) ThrowEngineArgumentError("The window is not one of this engine");
    // Held weakly, so the display does not keep its window alive. A refused window leaves the
    // earlier binding in place.
    window_ = own;
}

void EngineDynamicsDisplay::AddText(double x, double y, double z, const std::string& text, const std::string& font,
                                    double size, bool bold, bool italic, bool underline, int32_t color,
                                    int32_t alignment, int32_t placement) {
    Enter("DynamicsDisplay.AddText");
    texts_.push_back({x, y, z, text, font, size, bold, italic, underline, color, alignment, placement});
}

void EngineDynamicsDisplay::Show() {
    Enter("DynamicsDisplay.Show");
    // Two texts, Show, then a third text leave the count at 2 until the next Show.
    shown_ = texts_.size();
}

void EngineDynamicsDisplay::Clear() {
    Enter("DynamicsDisplay.Clear");
    texts_.clear();
    shown_ = 0;
}
