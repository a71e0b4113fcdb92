/*
 * Builds and takes apart placement transforms, hosts symbols in smart labels, finds the curve of a
 * symbol nearest to a point and locates symbol definition files. ConstructXForm and
 * PropertiesFromTransform are a pair: the second relies on the order in which the first multiplies
 * its parts, so they must change together. The functions share no state and work on the engine
 * objects they are handed. Some trap and report their failures, while others let them through to
 * the caller.
 */
#include "annotations/SymbolUtilities.h"

#include <cmath>

#include "UserServiceInclude/IRuzObject.h"
#include "UserServiceInclude/PlatformPorts.h"
#include "connectors/Geometry.h"
#include "core/FileSystemUtilities.h"
#include "platform/automation/ErrorTrap.h"
#include "platform/trace/TraceLog.h"

namespace SymbolUtilities {

namespace {

// What the user is told when a symbol definition cannot be found, under the editor's own title.
constexpr const char* kCannotLocateSymbol = "Cannot locate symbol definition file:";
constexpr const char* kEditorTitle = "Quobrin";

// How a new label hosting a symbol sits: glued by the engine's kind 3, and, given a target, attached
// to it by kind 2. The numbers are the engine's.
constexpr int32_t kHostedSymbolGlueKind = 3;
constexpr int32_t kAttachAtPoint = 2;

// A drive ("C:") or a network share ("\\server") makes a path absolute; anything else is taken
// relative to the symbol library.
bool IsRelativePath(const std::string& path) {
    // Only the start of the text is examined. "C:\a.sym" and "\\server\a.sym" are absolute;
    // "Valves\a.sym" is relative, and so is "\Valves\a.sym" with its single backslash.
    const bool drive = path.size() >= 2 && path[1] == ':';
    return !drive && path.rfind("\\\\", 0) != 0;
}

std::optional<std::string> LocateSymbolFile(const std::string& path, const std::optional<FileSystemItem>& folder) {
    if (FileSystemUtilities::FileExists(path)) return path;
    if (IsRelativePath(path)) {
        // The folder is demanded only once the path has failed as it stands. This error ends in
        // FixupSymbolPath's trap, so it is reported without the message box shown for a file that
        // was not found.
        if (!folder)
            throw AutomationError(AutomationErrors::ObjectVariableNotSet, "SymbolUtilities",
                                  "Object variable or With block variable not set");
        const std::string candidate = FileSystemUtilities::AddTrailingBackslash(folder->Path) + path;
        if (FileSystemUtilities::FileExists(candidate)) return candidate;
    }
    // The last resort searches by file name alone, so any subfolder given in the path is ignored
    // and a file of the same name elsewhere in the tree is accepted.
    const auto found = FileSystemUtilities::FindFileInFolder(folder, FileSystemUtilities::FileNameFromPath(path));
    if (found) return found->Path;
    return std::nullopt;
}

}  // namespace

std::shared_ptr<IRuzTransform> ConstructXForm(const std::shared_ptr<IRuzGeometryServices>& services, bool reflected,
                                              double rotation, double scale, double shiftX, double shiftY) {
    IRuzGeometryServices& factory = RuzRequire(services);
    auto reflection = factory.CreateTransform();
    if (reflected) {
        // Mirror in the x axis.
        auto axis = factory.CreateLineGeometry2d();
        axis->SetEndPoints(0, 0, 1, 0);
        reflection->SetReflection(axis);
    }
    auto rotate = factory.CreateTransform();
    rotate->SetRotation(rotation, 0, 0);
    auto scaling = factory.CreateTransform();
    scaling->SetScaling(scale, 0, 0);
    auto shift = factory.CreateTransform();
    shift->SetTranslation(shiftX, shiftY);
    // The leftmost factor acts first. With reflection, a rotation of pi/2, scale 2 and shift (10,
    // 5), the point (0, 1) goes to (0, -1), (1, 0), (2, 0) and finally (12, 5). The shift comes
    // last so that it is neither turned nor scaled, which lets PropertiesFromTransform read it
    // straight from the matrix.
    return reflection->Product(rotate)->Product(scaling)->Product(shift);
}

void RemoveExistingTargets(const std::shared_ptr<IRuzSmartLabel>& label) {
    IRuzSmartLabel& owner = RuzRequire(label);
    // Counting down keeps the positions still to be visited valid even if the targets close up
    // after a removal.
    for (int32_t position = owner.TargetCount(); position >= 1; --position) owner.SetTarget(position, nullptr);
}

std::shared_ptr<IRuzSmartLabel> CreateLabelFromSymbol(const std::shared_ptr<IRuzSheet>& sheet,
                                                      const std::shared_ptr<IRuzObject>& target, double attachX,
                                                      double attachY, const std::shared_ptr<IRuzSymbol>& symbol,
                                                      double originX, double originY, double rotation,
                                                      bool reflected) {
    return Trap("CreateLabelFromSymbol", std::shared_ptr<IRuzSmartLabel>(), [&] {
        auto label = RuzAs<IRuzSmartLabel>(RuzRequire(sheet).AddObjectByClassId(ruzSmartLabelClassId));
        std::shared_ptr<IRuzObject> glueTo = target;
        // A connector cannot serve as the glue target itself here; its line string takes its
        // place.
        if (target && target->Type() == ruzConnector2d) glueTo = RuzAs<IRuzConnector>(target)->LineString();
        label->SetFloating(false);
        label->SetGlueKind(kHostedSymbolGlueKind);
        label->SetGlued(true);
        label->SetFrozen(false);
        label->SetRotation(rotation);
        label->SetReflected(reflected);
        label->SetOrigin(originX, originY);
        if (glueTo) {
            label->AddTarget(glueTo);
            label->SetAttachPoint(kAttachAtPoint, Variant(attachX), Variant(attachY));
        }
        // The symbol is handed over last, so a failure in any earlier step leaves it with its
        // present holder.
        label->SetSymbol(symbol);
        return label;
    });
}

std::shared_ptr<IRuzObject> NearestPrimitiveInSymbol(const std::shared_ptr<IRuzSymbol>& symbol, double& x, double& y) {
    const auto members = RuzRequire(symbol).DrawingObjects();
    const int32_t count = RuzRequire(members).Count();
    std::shared_ptr<IRuzObject> nearest;
    // x and y must stay the point asked about until the loop ends, so the best point is gathered
    // separately. The starting square of 0 is not compared, because the first candidate is
    // accepted while nearest is still empty.
    double nearestX = x, nearestY = y, nearestSquare = 0;
    for (int32_t position = 1; position <= count; ++position) {
        const auto member = members->Item(position);
        if (!IsRuzPrimitiveType(RuzRequire(member).Type())) continue;
        const auto geometry = RuzAs<IRuzPrimitive>(member)->GetGeometry();
        double px = 0, py = 0;
        RuzRequire(geometry).GetPointFromParameter(geometry->GetParameterFromPoint(x, y), px, py);
        const double square = Geometry::SquareOfDistanceBetweenPoints(x, y, px, py);
        // Squares order the same way as distances, so no root is needed. An equal square is passed
        // over: with 9, 4 and 4 the second member wins.
        if (nearest && square >= nearestSquare) continue;
        nearest = member;
        nearestX = px;
        nearestY = py;
        nearestSquare = square;
    }
    x = nearestX;
    y = nearestY;
    return nearest;
}

bool FixupSymbolPath(std::string& path, const std::optional<FileSystemItem>& folder) {
    return Trap("FixupSymbolPath", false, [&] {
        if (const auto found = LocateSymbolFile(path, folder)) {
            path = *found;
            return true;
        }
        UserInterfacePort().MsgBox(std::string(kCannotLocateSymbol) + "\r\n\r\n" + path, MessageBox::Information,
                                   kEditorTitle);
        TraceLog::Instance().ReportError("", std::string(kCannotLocateSymbol) + " " + path, "", 0, 0, "");
        return false;
    });
}

void PropertiesFromTransform(const std::shared_ptr<IRuzTransform>& transform, double& shiftX, double& shiftY,
                             double& rotation, double& scale, bool& reflected,
                             const std::shared_ptr<IRuzGeometryServices>& services) {
    TrapStep("PropertiesFromTransform", [&] {
        const auto matrix = RuzRequire(transform).GetMatrix();
        shiftX = matrix[12];
        shiftY = matrix[13];
        // Entries 0 to 2 are the image of the x unit vector. A quarter turn at scale 2 gives (0,
        // 2, 0), hence a length of 2. Reflection in the x axis leaves that vector alone, so it
        // disturbs neither the scale nor the rotation.
        scale = std::sqrt(matrix[0] * matrix[0] + matrix[1] * matrix[1] + matrix[2] * matrix[2]);
        reflected = transform->IsReflected();
        // The services are needed only from here on, so without them the shift, scale and
        // reflection are already set and the rotation alone keeps its old value.
        auto direction = RuzRequire(services).CreateLineGeometry2d();
        direction->SetEndPoints(0, 0, 1, 0);
        direction->Transform(transform);
        rotation = direction->Angle();
    });
}

}  // namespace SymbolUtilities
