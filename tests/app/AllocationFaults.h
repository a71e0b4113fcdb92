#pragma once
// A switch over this test program's global operator new, for the allocation-failure loop: the
// allocations of one stretch of a test are counted, and in a later run of the same stretch the k-th
// of them throws std::bad_alloc, as a heap that has run out does. Off, the replacement passes every
// allocation straight to malloc after one test of a flag, so the rest of the program does not notice
// it; it pairs every delete with free, which keeps the address sanitizer's allocation checks whole.
//
//   AllocationFaults::StartCounting();  ...  const int64_t allocations = AllocationFaults::Stop();
//   AllocationFaults::FailAllocation(k);  ...  const bool failed = AllocationFaults::Stop() >= k;
//
// A stretch that is not the code under test (the editor stand-in raising its events, a test
// building the message it sends) runs under a Spared: its allocations are neither counted nor
// failed, so that the numbers name the same library allocations from one run to the next.
//
// One thread at a time: the tests that arm it run their stretch on the test's own thread.

#include <cstdint>

namespace AllocationFaults {

/// Counts every allocation from now on, none failing.
void StartCounting();
/// Counts every allocation from now on; the k-th (k >= 1) throws std::bad_alloc, the rest succeed.
void FailAllocation(int64_t k);
/// Stops counting and failing; gives the number of allocations counted since the start.
int64_t Stop();

/// While one lives, on this thread, allocations are neither counted nor failed; they nest.
class Spared {
public:
    Spared();
    ~Spared();
    Spared(const Spared&) = delete;
    Spared& operator=(const Spared&) = delete;
};

}  // namespace AllocationFaults
