#pragma once
// One line style as the server's configuration gives it: the style that marks items the user may
// not edit. Colours are 0x00BBGGRR values; "Blank" is 0x80000000.

#include <cstdint>
#include <string>

class CLinearStyleDef {
public:
    CLinearStyleDef() { Default(); }

    /// "Normal", colour 0, width 0.00035, "Continuous".
    void Default();

    const std::string& BaseStyle() const { return baseStyle_; }
    void SetBaseStyle(const std::string& style) { baseStyle_ = style; }
    int32_t Color() const { return color_; }
    void SetColor(int32_t color) { color_ = color; }
    double Width() const { return width_; }
    void SetWidth(double width) { width_ = width; }
    const std::string& Pattern() const { return pattern_; }
    void SetPattern(const std::string& pattern) { pattern_ = pattern; }

    /// Sets the colour from a colour name (letter case aside) or a number, decimal or "&H" hex.
    /// Fails with "Type mismatch" for any other text, leaving the colour as it was.
    void SetColorFromString(const std::string& value);

    /// Shows the style in a message box titled "Linear Style Definition".
    void Display() const;

private:
    std::string baseStyle_;
    int32_t color_ = 0;
    double width_ = 0;
    std::string pattern_;
};
