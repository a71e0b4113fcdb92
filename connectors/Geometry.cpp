/*
 * Measures plane distance without taking the root, so (1, 2) to (4, 6) gives 9 + 16 = 25.
 */
#include "connectors/Geometry.h"

#include <cfenv>

namespace Geometry {

double SquareOfDistanceBetweenPoints(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double square = dx * dx + dy * dy;
    // Flags raised before this call are dropped too.
    std::feclearexcept(FE_ALL_EXCEPT);
    return square;
}

}  // namespace Geometry
