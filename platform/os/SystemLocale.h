#pragma once
// The system locale on a machine without one to ask: the id is a setting, chosen by the host
// (United States English unless told otherwise) and changed by tests to run the library as on a
// Japanese system.

#include "UserServiceInclude/ports/ISystemLocale.h"

class ConfiguredSystemLocale : public ISystemLocale {
public:
    explicit ConfiguredSystemLocale(int32_t localeId = LocaleIds::UnitedStatesEnglish) : localeId_(localeId) {}
    /// The id SystemDefaultLCID gives from now on.
    void SetSystemDefaultLCID(int32_t localeId) { localeId_ = localeId; }
    int32_t SystemDefaultLCID() override { return localeId_; }

private:
    int32_t localeId_;
};
