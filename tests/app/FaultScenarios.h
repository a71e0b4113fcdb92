#pragma once
// The roads the fault loops drive on the shared server drawing: each scenario prepares a fresh
// drawing (not counted), then runs one road as the user or the server drives it (counted). The
// engine-call and server-call loop (FaultLoopTest) and the allocation loop (AllocationFaultTest)
// run the same table, so a road added here is tried under both.

#include <functional>
#include <string>
#include <vector>

#include "tests/support/ServerDrawing.h"

struct Scenario {
    const char* Name;
    std::function<void(ServerDrawing&)> Prepare;  // not counted
    // Counted; gives what the road told its caller of a failure ("" for nothing), and a failure it
    // lets out reaches the caller too.
    std::function<std::string(ServerDrawing&)> Run;
    const char* Edit;                      // the client id or server reference the user's edit goes to the server by
    int KnownQuietDrops;                   // fault points at which the edit is still dropped without a report
    bool MayRaise = false;                 // the road has no trap of its own: a failure is passed to the caller
    std::vector<std::string> Served = {};  // the items the server sends, each drawn or reported by name
    bool Sampled = false;                  // the loops fail a sample of its engine calls, not every one
};

/// Every scenario, the main roads first.
const std::vector<Scenario>& FaultScenarios();

/// The user's edit ends: the editor tells the library what the select tool modified.
void EndEdit(ServerDrawing& drawing);

/// The server's answer to a change it took: a reply that changes nothing more.
void Acknowledge(ServerDrawing& drawing);

/// Drawing 71 as the server has it, for a re-load: the two lines.
extern const char kServedDrawing[];

/// Writes a symbol file into the drawing's symbol library, C:\Symbols.
void WriteSymbol(ServerDrawing& drawing, const std::string& file, const std::string& text);
/// A pump whose connect points are defined by its symbol file, Inlet and Outlet.
std::string PumpSymbol(const std::string& name);
/// Pump 1006 drawn from the file, its inlet 1013 the end of pipe 1011.
std::string PlantPump(const std::string& file);
/// Pipe 1011, from (40, 12) free to the pump's inlet 1013.
extern const char kPlantPipe[];
