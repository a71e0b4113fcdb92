#pragma once
// A millisecond deadline on the monotonic clock of the clock port. The idle loop starts one slice
// per pass and applies queued server messages until it has expired. The clock counts in 64 bits, so
// a deadline stays ahead of the clock however long the machine has been up.
//
//   slice.Start(250);
//   while (!slice.Expired() && ...) { ... }

#include <cstdint>

class CTimeSlice {
public:
    /// The deadline becomes now plus the milliseconds.
    void Start(int32_t milliseconds);
    /// True once the clock is past the deadline; at the deadline itself the slice still runs.
    /// Before the first Start the deadline is 0.
    bool Expired() const;

private:
    int64_t deadline_ = 0;
};
