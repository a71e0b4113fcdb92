#pragma once
// The operating system's default locale, as a port: the dialogs switch their fonts to the Japanese
// character set on a Japanese system, and tests choose the locale.

#include <cstdint>

#include "foundation/automation/AutomationObject.h"

/// Locale ids the library tells apart, by the operating system's numbers.
namespace LocaleIds {
constexpr int32_t UnitedStatesEnglish = 1033;
constexpr int32_t Japanese = 1041;
}  // namespace LocaleIds

class ISystemLocale : public virtual AutomationObject {
public:
    /// The system's default locale id. Never fails.
    virtual int32_t SystemDefaultLCID() = 0;
};
