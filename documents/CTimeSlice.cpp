#include "documents/CTimeSlice.h"

#include "UserServiceInclude/PlatformPorts.h"

void CTimeSlice::Start(int32_t milliseconds) { deadline_ = ClockPort().MonotonicMilliseconds() + milliseconds; }

bool CTimeSlice::Expired() const { return ClockPort().MonotonicMilliseconds() > deadline_; }
