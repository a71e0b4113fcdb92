#pragma once
// The host's main road: what the editor does with the library from start to end. Each step prints
// what the user would see. After each edit the host delivers the client library's completions one
// at a time with an idle event after each, as the editor's message loop does (DeliverAndIdle). The
// run fails on any reported error, failed check or automation error reaching the top, which is
// printed with its number, source and text; the scenes themselves are in HostRoadSteps.h.

#include <ostream>

#include "host/HostOptions.h"

/// Runs the road; the process exit code.
int RunHostRoad(const HostOptions& options, std::ostream& out);
