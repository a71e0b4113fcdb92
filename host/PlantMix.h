#pragma once
// The items of a generated process-flow drawing, as the server's elements. The mix comes in cells of
// 20 items laid out on a grid, per cell: two pumps (two connect points each) and a vessel (four),
// four pipes of three to six vertices ending on those connect points (one gapped, one flowing both
// ways), two flow arrows, five tag labels with value and units fields, a note hung on the vessel
// with a leader, a hold cloud or a sheet connector, and four plain lines, line strings, arcs and
// text boxes; so per 100 items 15 equipment items, 20 pipes and 25 labels. Each item has its
// category (categories become layers) and its server reference. A drawing of one kind alone (plain
// graphics, equipment with its connect points, free pipes of two to six vertices, loose labels)
// shows what each kind costs. The host serves the mix (`--items`); the benchmarks time it.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

enum class DrawingKind { Mix, Graphics, Equipment, Pipes, Labels };

/// How many items a cell holds: a generated drawing holds whole cells.
constexpr int32_t kPlantCellItems = 20;

/// (server reference, element text) of each item of the drawing, in serving order (what an item
/// hangs on or ends on comes first), each moved by `shift` in x and y. Fails
/// (std::invalid_argument) for a count that is not whole cells.
std::vector<std::pair<std::string, std::string>> PlantMixElements(int32_t items, DrawingKind kind, double shift = 0);
