#pragma once
// Small plane-geometry helpers that the connector code and the XML readers share. Stateless.

namespace Geometry {

/// (x2 - x1)² + (y2 - y1)². Leaves the floating-point status flags clear, so that an overflow here
/// is not taken later for a fault of someone else's arithmetic.
double SquareOfDistanceBetweenPoints(double x1, double y1, double x2, double y2);

}  // namespace Geometry
