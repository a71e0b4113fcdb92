#pragma once
// The items a generated drawing ends with, beside its plain lines: with equipment, one item of each
// equipment kind from the host's symbol library (the pump and the sheet connector carrying connect
// points in their `Parts`) and a note hung on the pump's inlet with a leader; then two pipes, a bent
// one in the normal flow drawn in its own colour with a gap and a straight one flowing both ways,
// which end on the connect points when there are any and are free otherwise; with equipment, last,
// a flow arrow along the bent pipe, a tag label on the pump and one on the bent pipe, each with two
// value fields and a units field, and a pair of arrows on the straight pipe, one each way.

#include <string>
#include <utility>
#include <vector>

/// (server reference, element text) of each item in serving order, the items numbered on from
/// `firstReference` (the arrow on the bent pipe keeps the number after the note); the connect points
/// take the numbers after the pipes, the labels and then the straight pipe's arrows those after the
/// connect points.
std::vector<std::pair<std::string, std::string>> GeneratedPlantItems(long long firstReference, bool withEquipment);
