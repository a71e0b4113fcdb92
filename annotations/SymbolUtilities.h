#pragma once
// Operations on symbol instances and the smart labels that host them, shared by the item proxies
// and the XML writers and readers. The module keeps no state; every operation works on the engine
// objects it is given.

#include <memory>

#include "UserServiceInclude/IRuzGeometry.h"

namespace SymbolUtilities {

/// Breaks a placement transform down: the shift (translation entries), the scale (length of the
/// image of the x unit vector), the transform's own reflection flag and the rotation (the angle of
/// the unit line from (0, 0) to (1, 0) once transformed, in (-pi, pi]). Made for transforms built as
/// reflection (in the x axis), rotation, scaling and translation in that order, which it gives back
/// exactly. A failure (no transform, no services) is reported with the context
/// "PropertiesFromTransform"; the out values keep what was set before it.
void PropertiesFromTransform(const std::shared_ptr<IRuzTransform>& transform, double& shiftX, double& shiftY,
                             double& rotation, double& scale, bool& reflected,
                             const std::shared_ptr<IRuzGeometryServices>& services);

}  // namespace SymbolUtilities
