/*
 * Turns a length in milliseconds into a deadline: started with 250 at 1000, a slice expires at
 * 1251.
 */
#include "documents/CTimeSlice.h"

#include "UserServiceInclude/ports/PlatformPorts.h"

void CTimeSlice::Start(int32_t milliseconds) { deadline_ = ClockPort().MonotonicMilliseconds() + milliseconds; }

bool CTimeSlice::Expired() const { return ClockPort().MonotonicMilliseconds() > deadline_; }
