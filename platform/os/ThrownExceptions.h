#pragma once
// Counts the C++ exceptions the process throws, for the programs that run the library (the host and
// the benchmarks). The library throws only for a failure: a road that succeeds throws nothing, and a
// throw there is a lookup or cast that should have asked first. Linking this counter in replaces the
// runtime's throw with one that counts, then throws as the runtime does.

#include <cstdint>

namespace ThrownExceptions {

/// The exceptions thrown by any thread since the process started.
int64_t Count();

}  // namespace ThrownExceptions
