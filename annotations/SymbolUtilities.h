#pragma once
// The symbol utilities: small operations on symbols, smart labels and their transforms that the
// item proxies, the XML readers and the writers share. Stateless; the engine objects they work on
// are the caller's. Failures of the engine pass to the caller unless a member says otherwise.

#include <memory>
#include <optional>
#include <string>

#include "UserServiceInclude/IFileSystem.h"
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

/// A new smart label on the sheet that hosts the symbol: not floating, glued, not frozen, turned and
/// reflected as given, its origin at (originX, originY). Given a target (a connector stands for its
/// line string), the label is glued to it at (attachX, attachY). The symbol leaves its holder for
/// the label. A failure is reported with the context "CreateLabelFromSymbol" and gives nothing; a
/// label already added stays on the sheet.
std::shared_ptr<IRuzSmartLabel> CreateLabelFromSymbol(const std::shared_ptr<IRuzSheet>& sheet,
                                                      const std::shared_ptr<IRuzObject>& target, double attachX,
                                                      double attachY, const std::shared_ptr<IRuzSymbol>& symbol,
                                                      double originX, double originY, double rotation,
                                                      bool reflected);

// Symbol members.

/// The member of the symbol with a curve (its points, lines, arcs and so on) that passes nearest to
/// (x, y), the first one when several are as near; x, y then become the nearest point on it. Nothing,
/// with x, y unchanged, when the symbol has no such member. Engine failures pass to the caller.
std::shared_ptr<IRuzObject> NearestPrimitiveInSymbol(const std::shared_ptr<IRuzSymbol>& symbol, double& x, double& y);

// Symbol definition files.

/// Finds the symbol definition file: the path itself when that file exists, else a relative path
/// under the symbol library folder, else a file of the path's name anywhere in the folder's tree;
/// True with the path found left in `path`. When none is found the user is told, the miss is
/// reported and the result is False with `path` unchanged; any other failure is reported with the
/// context "FixupSymbolPath" and gives False.
bool FixupSymbolPath(std::string& path, const std::optional<FileSystemItem>& folder);

}  // namespace SymbolUtilities
