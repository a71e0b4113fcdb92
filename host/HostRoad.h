#pragma once
// The host's main road: what the editor does with the library from start to end. Each step prints
// what the user would see. After each edit the host delivers the client library's completions one
// at a time with an idle event after each, as the editor's message loop does (DeliverAndIdle). The
// run fails on any reported error, failed check or automation error reaching the top, which is
// printed with its number, source and text; the scenes themselves are in HostRoadSteps.h.

#include <ostream>

#include "host/HostOptions.h"
#include "host/ScriptSource.h"

/// Runs the road, or the script of --script in its place; the process exit code.
int RunHostRoad(const HostOptions& options, std::ostream& out);
/// Runs the road with the script's steps after the open in place of its own scenes (none: the road's).
int RunHostRoad(const HostOptions& options, std::ostream& out, ScriptSource* script);
