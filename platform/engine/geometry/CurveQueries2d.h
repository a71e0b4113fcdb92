#pragma once
// Questions asked of any of the engine's curves beyond the point at a parameter: the direction of
// travel at a parameter, and where two curves cross. They work on the straight edges of the linear
// curves and on conics (circles, ellipses and their arcs).

#include <optional>
#include <vector>

#include "platform/engine/geometry/Curve2d.h"

/// The unit direction in which the curve runs at the parameter, taken over a short stretch round
/// it (at a vertex of a line string, across both edges); nothing where the curve has no length.
std::optional<Point2> DirectionAt(const Curve2d& curve, double parameter);

/// The points where the two curves cross or touch, in the order they lie along `first`. Fails
/// (std::invalid_argument) for two conics, which no caller asks about. Segments with coordinates up
/// to the largest double cross where they do; a segment so far beyond a conic's size that the
/// squares in the conic's frame overflow meets the conic nowhere.
std::vector<Point2> Intersections(const Curve2d& first, const Curve2d& second);
