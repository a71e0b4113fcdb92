#pragma once
// The symbol utilities: small operations on symbols, smart labels and their transforms that the
// item proxies, the XML readers and the writers share. Stateless; the engine objects they work on
// are the caller's. Failures of the engine pass to the caller unless a member says otherwise.

#include <memory>

#include "UserServiceInclude/IRuzApplication.h"
#include "UserServiceInclude/IRuzGeometry.h"

namespace SymbolUtilities {

// Transforms and their parts.

/// A new transform: the reflection in the x axis (or the identity when not reflected), then the
/// rotation by `rotation` radians, the scaling by `scale`, and the shift by (shiftX, shiftY), all
/// about the origin and multiplied in that order.
std::shared_ptr<IRuzTransform> ConstructXForm(const std::shared_ptr<IRuzGeometryServices>& services, bool reflected,
                                              double rotation, double scale, double shiftX, double shiftY);

/// Breaks a placement transform down: the shift (translation entries), the scale (length of the
/// image of the x unit vector), the transform's own reflection flag and the rotation (the angle of
/// the unit line from (0, 0) to (1, 0) once transformed, in (-pi, pi]). Gives back exactly the parts
/// ConstructXForm was given. A failure (no transform, no services) is reported with the context
/// "PropertiesFromTransform"; the out values keep what was set before it.
void PropertiesFromTransform(const std::shared_ptr<IRuzTransform>& transform, double& shiftX, double& shiftY,
                             double& rotation, double& scale, bool& reflected,
                             const std::shared_ptr<IRuzGeometryServices>& services);

// Smart-label targets.

/// Takes every target away from the label, the last first; a label without targets is left alone.
void RemoveExistingTargets(const std::shared_ptr<IRuzSmartLabel>& label);

}  // namespace SymbolUtilities
