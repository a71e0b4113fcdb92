/*
 * Gives a line style its defaults, turns colour text into the stored 32-bit number and shows the
 * style to the user. SetColorFromString tries the names, then ParseHex, then the general number
 * conversion, and assigns color_ only when one of them has succeeded.
 */
#include "workspace/CLinearStyleDef.h"

#include <charconv>
#include <cstdio>

#include "UserServiceInclude/ports/PlatformPorts.h"
#include "foundation/automation/TextCase.h"
#include "foundation/automation/Variant.h"

namespace {

struct NamedColour {
    const char* Name;
    uint32_t Value;
};

// Colour names the server may send, tested in this order.
constexpr NamedColour kNamedColours[] = {
    {"White", 0xFFFFFF}, {"Black", 0},       {"Grey", 0x808080}, {"Red", 0x0000FF},     {"Yellow", 0x00FFFF},
    {"Green", 0x00FF00}, {"Cyan", 0xFFFF00}, {"Blue", 0xFF0000}, {"Magenta", 0xFF00FF}, {"Blank", 0x80000000},
};

// "&H" followed by up to eight hex digits, as the automation model writes a 32-bit hex number.
bool ParseHex(const std::string& text, int32_t& value) {
    const std::string trimmed = TrimBlanks(text);
    // At least one digit and at most eight after "&H", hence 3 to 10 characters; more could not
    // fit 32 bits.
    if (trimmed.size() < 3 || !EqualsIgnoringCase(trimmed.substr(0, 2), "&H") || trimmed.size() > 10) return false;
    uint32_t bits = 0;
    const char* end = trimmed.data() + trimmed.size();
    const auto result = std::from_chars(trimmed.data() + 2, end, bits, 16);
    // Stopping short of the end means a character that is no hex digit, as in "&H12G".
    if (result.ec != std::errc() || result.ptr != end) return false;
    // The bits are kept, not the magnitude: "&HFF" gives 255 and "&H80000000" gives -2147483648.
    value = static_cast<int32_t>(bits);
    return true;
}

}  // namespace

void CLinearStyleDef::Default() {
    baseStyle_ = "Normal";
    color_ = 0;
    width_ = 0.00035;
    pattern_ = "Continuous";
}

void CLinearStyleDef::SetColorFromString(const std::string& value) {
    for (const auto& colour : kNamedColours) {
        if (!EqualsIgnoringCase(value, colour.Name)) continue;
        color_ = static_cast<int32_t>(colour.Value);
        return;
    }
    int32_t number = 0;
    color_ = ParseHex(value, number) ? number : Variant(value).ToInt32();
}

void CLinearStyleDef::Display() const {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%X", static_cast<uint32_t>(color_));
    UserInterfacePort().MsgBox("BaseStyle = " + baseStyle_ + ", Color = &H" + hex +
                                   ", Width = " + FormatDouble(width_) + ", Pattern = " + pattern_,
                               0, "Linear Style Definition");
}
