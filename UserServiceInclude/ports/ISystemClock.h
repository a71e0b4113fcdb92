#pragma once
// The clocks, as one port. The wall clock gives the current date and time as the platform writes
// them by default; only texts meant for people use it (the saved error report). The monotonic clock
// counts milliseconds in 64 bits from an arbitrary start and never goes back; deadlines (the idle
// loop's time slice) are measured on it. Tests fix both and move the monotonic one by hand.

#include <cstdint>
#include <string>

#include "foundation/automation/AutomationObject.h"

class ISystemClock : public virtual AutomationObject {
public:
    /// The current local date and time in the platform's default text form. Never fails.
    virtual std::string NowText() = 0;
    /// Milliseconds since an arbitrary start, never decreasing. Never fails.
    virtual int64_t MonotonicMilliseconds() = 0;
    /// Gives the processor away for the milliseconds (the idle loop's pause). Never fails.
    virtual void Sleep(int32_t milliseconds) = 0;
};
