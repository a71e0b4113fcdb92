#pragma once
// The symbol utilities: small operations on symbols, smart labels and their transforms that the
// item proxies, the XML readers and the writers share. Stateless; the engine objects they work on
// are the caller's. Failures of the engine pass to the caller unless a member says otherwise.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "UserServiceInclude/components/IHXGenericServices.h"
#include "UserServiceInclude/engine/IRuzApplication.h"
#include "UserServiceInclude/engine/IRuzGeometry.h"
#include "UserServiceInclude/ports/IFileSystem.h"

namespace SymbolUtilities {

// Transforms and their parts.

/// A new transform: the reflection in the x axis (or the identity when not reflected), then the
/// rotation by `rotation` radians, the scaling by `scale`, and the shift by (shiftX, shiftY), all
/// about the origin and multiplied in that order. A failure is reported with the context
/// "ConstructXForm" and gives nothing.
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

// Smart labels.

/// What a label is glued to: a connector stands for its line string, whose dependents its labels
/// are; anything else, or nothing, for itself. Engine failures pass to the caller.
std::shared_ptr<IRuzObject> GlueTarget(const std::shared_ptr<IRuzObject>& target);

/// The object's holder when that is a smart label, nothing when it is something else; a failure
/// (an object without a holder, a failing engine) is raised.
std::shared_ptr<IRuzSmartLabel> HoldingSmartLabel(const std::shared_ptr<IRuzObject>& object);
/// The same, nothing also on any failure, without a report.
std::shared_ptr<IRuzSmartLabel> ParentSmartLabel(const std::shared_ptr<IRuzObject>& object);
/// The smart label that hangs an item on its owner: a label item is that label itself, anything else
/// sits in one. Nothing for an item in none, also on any failure, without a report.
std::shared_ptr<IRuzSmartLabel> HangingLabel(const std::shared_ptr<IRuzObject>& item);

/// Takes every target away from the label, the last first. A failure is reported with the context
/// "RemoveExistingTargets".
void RemoveExistingTargets(const std::shared_ptr<IRuzSmartLabel>& label);

/// A new symbol behaviour component loaded from the object; fails (91, from `source`) when the
/// component cannot be made. Failures pass to the caller.
std::shared_ptr<IHXSymbolBehaviour> LoadSymbolBehaviour(const std::shared_ptr<IRuzObject>& object, const char* source);

/// A new smart label on the sheet that shows the symbol, as a label read from a drawing is built:
/// `rotation` becomes the symbol's own angle; the symbol's behaviour (the "SymbolBehaviour"
/// component) says whether the label takes member 15 and whether it is glued to the target (a
/// connector stands for its line string) at (attachX, attachY). A failure is reported with the
/// context "CreateLabelFromSymbol" and gives nothing; a label already added stays on the sheet.
std::shared_ptr<IRuzSmartLabel> CreateLabelFromSymbol(const std::shared_ptr<IRuzSheet>& sheet,
                                                      const std::shared_ptr<IRuzObject>& target, double attachX,
                                                      double attachY, const std::shared_ptr<IRuzSymbol>& symbol,
                                                      double originX, double originY, double& rotation,
                                                      bool reflected);

/// A new smart label on the sheet hosting the symbol, for an annotation symbol being attached: glued
/// to the target at (attachX, attachY) when one is given (a connector by its line string, with the
/// glue kind 4; anything else, or nothing, kind 2). Engine failures pass to the caller.
std::shared_ptr<IRuzSmartLabel> ConstructLabelFromSymbol(const std::shared_ptr<IRuzSheet>& sheet,
                                                         const std::shared_ptr<IRuzObject>& target, double attachX,
                                                         double attachY, const std::shared_ptr<IRuzSymbol>& symbol,
                                                         double originX, double originY, double rotation,
                                                         bool reflected);

/// Moves an existing label to a new target: every target taken away, the last first, then, given
/// one, glued to it at (attachX, attachY); its glue kind stays. Engine failures pass to the caller.
void RetargetLabel(const std::shared_ptr<IRuzSmartLabel>& label, const std::shared_ptr<IRuzObject>& target,
                   double attachX, double attachY, double originX, double originY, double rotation, bool reflected);

// Symbol members.

/// The object's geometry; nothing for an object without one and on any failure, without a report.
std::shared_ptr<IRuzGeometry> GeometryOf(const std::shared_ptr<IRuzObject>& object);

/// The drawing object of the holder whose geometry passes nearest to (x, y), the first of equal ones
/// and only when nearer than 1,000,000; `takeNearest` is told each better one's geometry and the
/// parameter of its point nearest to (x, y). Nothing when none; engine failures pass to the caller.
std::shared_ptr<IRuzObject> NearestMember(const std::shared_ptr<IRuzObject>& holder, double x, double y,
                                          const std::function<void(IRuzGeometry&, double)>& takeNearest);

/// The member of the symbol with a geometry that passes nearest to (x, y), the first one when
/// several are as near, and only when nearer than 1,000,000; x, y then become the nearest point on
/// it (a point's own position). Nothing, with x, y unchanged, otherwise. A failure is reported with
/// the context "NearestPrimitiveInSymbol" and gives what was found before it.
std::shared_ptr<IRuzObject> NearestPrimitiveInSymbol(const std::shared_ptr<IRuzSymbol>& symbol, double& x, double& y);

// Symbol definition files.

/// Finds the symbol definition file: the path itself when that file exists, else a relative path
/// under the symbol library folder, else a file of the path's name anywhere in the folder's tree;
/// True with the path found left in `path`. When none is found the user is told, the miss is
/// reported and the result is False with `path` unchanged; any other failure is reported with the
/// context "FixupSymbolPath" and gives False.
bool FixupSymbolPath(std::string& path, const std::optional<FileSystemItem>& folder);

/// FixupSymbolPath for the life of one server message (HXContext::SymbolFiles): a file found is not
/// looked for again while the message is applied; the next message looks afresh, so a file that
/// appeared or went away in between is seen. A file not found is looked for, and told, every time.
class FoundSymbolFiles {
public:
    bool FixupSymbolPath(std::string& path, const std::optional<FileSystemItem>& folder);

private:
    std::unordered_map<std::string, std::string> found_;  // by the folder and the path asked for
    std::string key_;  // the key being looked up, kept so that a look-up that finds needs no heap
};

}  // namespace SymbolUtilities
