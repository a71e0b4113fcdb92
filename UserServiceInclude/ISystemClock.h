#pragma once
// The wall clock, as a port: the current date and time as the platform writes them by default. Only
// texts meant for people use it (the saved error report), so tests fix it to one value.

#include <string>

#include "platform/automation/AutomationObject.h"

class ISystemClock : public virtual AutomationObject {
public:
    /// The current local date and time in the platform's default text form. Never fails.
    virtual std::string NowText() = 0;
};
