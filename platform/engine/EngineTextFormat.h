#pragma once
// The text format a text box of the in-memory engine hands out: the look of its characters, kept
// as given. The box owns it, so settings made through it stay with the box.

#include <cstdint>
#include <string>

#include "UserServiceInclude/engine/IRuzTextBox.h"
#include "platform/engine/EngineCalls.h"

class EngineTextFormat : public IRuzTextFormat, public EngineElement {
public:
    /// The last arguments ApplyFormatting was given.
    struct Formatting {
        int32_t Start = 0;
        int32_t Length = 0;
        int32_t Mode = 0;
    };

    using EngineElement::EngineElement;

    double FontSize() override;
    void SetFontSize(double size) override;
    bool Bold() override;
    void SetBold(bool bold) override;
    bool Italic() override;
    void SetItalic(bool italic) override;
    bool Underline() override;
    void SetUnderline(bool underline) override;
    std::string FontName() override;
    void SetFontName(const std::string& name) override;
    int32_t Color() override;
    void SetColor(int32_t color) override;
    int32_t Alignment() override;
    void SetAlignment(int32_t alignment) override;
    void ApplyFormatting(int32_t start, int32_t length, int32_t mode) override;

    /// The last formatting applied (not counted).
    const Formatting& LastFormatting() const { return formatting_; }

private:
    double fontSize_ = 10;
    bool bold_ = false;
    bool italic_ = false;
    bool underline_ = false;
    std::string fontName_ = "Arial";
    int32_t color_ = 0;
    int32_t alignment_ = 0;
    Formatting formatting_;
};
