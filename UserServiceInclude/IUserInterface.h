#pragma once
// The user-interface port: every message box and dialog the library shows goes through it, so that
// tests script the answers and the host prints what would be shown.

#include <cstdint>
#include <string>

#include "platform/automation/AutomationObject.h"

/// Message box buttons and icons, and the answers, by the automation model's numbers.
namespace MessageBox {
constexpr int32_t OkOnly = 0;
constexpr int32_t OkCancel = 1;
constexpr int32_t YesNoCancel = 3;
constexpr int32_t YesNo = 4;
constexpr int32_t Critical = 16;
constexpr int32_t Question = 32;
constexpr int32_t Exclamation = 48;
constexpr int32_t Information = 64;

constexpr int32_t Ok = 1;
constexpr int32_t Cancel = 2;
constexpr int32_t Yes = 6;
constexpr int32_t No = 7;
}  // namespace MessageBox

class IUserInterface : public virtual AutomationObject {
public:
    /// Shows a message box and gives back the button chosen.
    virtual int32_t MsgBox(const std::string& prompt, int32_t buttons, const std::string& title) = 0;
};
