#pragma once
// A dynamics display of the in-memory engine: temporary texts over the window it is bound to. It
// keeps the texts it was given and how many of them the last Show drew, for tests to read.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "UserServiceInclude/engine/IRuzViews.h"
#include "platform/engine/EngineCalls.h"
#include "platform/engine/EngineWindow.h"

class EngineDynamicsDisplay : public IRuzDynamicsDisplay, public EngineElement {
public:
    /// One text as AddText was given it.
    struct Text {
        double X = 0, Y = 0, Z = 0;
        std::string Content;
        std::string Font;
        double Size = 0;
        bool Bold = false, Italic = false, Underline = false;
        int32_t Color = 0;
        int32_t Alignment = 0;
        int32_t Placement = 0;
    };

    using EngineElement::EngineElement;

    void BindWindow(const std::shared_ptr<IRuzWindow>& window) override;
    void AddText(double x, double y, double z, const std::string& text, const std::string& font, double size,
                 bool bold, bool italic, bool underline, int32_t color, int32_t alignment, int32_t placement) override;
    void Show() override;
    void Clear() override;

    /// The stand-in's record (not counted): the window, the texts, and how many the last Show drew.
    std::shared_ptr<EngineWindow> Window() const { return window_.lock(); }
    const std::vector<Text>& Texts() const { return texts_; }
    size_t ShownCount() const { return shown_; }

private:
    std::weak_ptr<EngineWindow> window_;
    std::vector<Text> texts_;
    size_t shown_ = 0;
};
