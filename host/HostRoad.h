#pragma once
// The host's main road: what the editor does with the library from start to end. Each step prints
// what the user would see.

#include <ostream>

#include "host/HostOptions.h"

/// Runs the road; the process exit code.
int RunHostRoad(const HostOptions& options, std::ostream& out);
