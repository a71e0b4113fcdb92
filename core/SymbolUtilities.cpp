/*
 * Builds and takes apart placement transforms, creates and re-aims the smart labels that carry
 * symbols, finds the member of a symbol nearest to a point, and locates symbol definition files.
 * The label builders resolve their target through GlueTarget, set the placement, and attach the
 * target with Watch only when there is one. Functions wrapped in Trap or TrapStep report a failure
 * and go on with a fallback, those in TryOr fall back silently, and the rest let it reach the
 * caller. Only FoundSymbolFiles keeps anything between calls.
 */
#include "core/SymbolUtilities.h"

#include <cmath>
#include <functional>

#include "UserServiceInclude/engine/IRuzObject.h"
#include "UserServiceInclude/ports/PlatformPorts.h"
#include "core/FileSystemUtilities.h"
#include "core/StoredKinds.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/trace/TraceLog.h"

namespace SymbolUtilities {

namespace {

// What the user is told when a symbol definition cannot be found, under the editor's own title.
constexpr const char* kCannotLocateSymbol = "Cannot locate symbol definition file:";
constexpr const char* kEditorTitle = "Quobrin";

// Nothing farther than this is ever the nearest primitive.
constexpr double kFarAway = 1000000;

// Neither argument is checked here, so callers test the target before they call.
void Watch(IRuzSmartLabel& label, const std::shared_ptr<IRuzObject>& target, int32_t kind, double x, double y) {
    label.AddTarget(target);
    label.SetAttachPoint(kind, Variant(x), Variant(y));
}

// A drive ("C:") or a network share ("\\server") makes a path absolute; anything else is taken
// relative to the symbol library.
bool IsRelativePath(const std::string& path) {
    // The colon must be the second character: "C:\a.sym" is absolute, "lib\a.sym" is relative, and
    // so is "\a.sym", because one leading backslash is neither a drive nor a share.
    const bool drive = path.size() >= 2 && path[1] == ':';
    return !drive && path.rfind("\\\\", 0) != 0;
}

// Goes from the most exact place to the widest, so a file at the stated path wins over one of the
// same name elsewhere in the library.
std::optional<std::string> LocateSymbolFile(const std::string& path, const std::optional<FileSystemItem>& folder) {
    if (FileSystemUtilities::FileExists(path)) return path;
    if (IsRelativePath(path)) {
        // Only a relative path insists on a folder; the failure leaves through FixupSymbolPath's
        // trap, without the message box for a missing file.
        if (!folder) RaiseObjectVariableNotSet("SymbolUtilities");
        // Folder "D:\Sym" and path "Valves\Gate.sym" give "D:\Sym\Valves\Gate.sym".
        const std::string candidate = FileSystemUtilities::AddTrailingBackslash(folder->Path) + path;
        if (FileSystemUtilities::FileExists(candidate)) return candidate;
    }
    // The directories of the path are dropped here: "Old\Gate.sym" is matched by a "Gate.sym" in
    // another directory of the tree.
    const auto found = FileSystemUtilities::FindFileInFolder(folder, FileSystemUtilities::FileNameFromPath(path));
    if (found) return found->Path;
    return std::nullopt;
}

}  // namespace

std::shared_ptr<IRuzTransform> ConstructXForm(const std::shared_ptr<IRuzGeometryServices>& services, bool reflected,
                                              double rotation, double scale, double shiftX, double shiftY) {
    return Trap("ConstructXForm", std::shared_ptr<IRuzTransform>(), [&] {
        IRuzGeometryServices& factory = RuzRequire(services);
        auto reflection = factory.CreateTransform();
        // Without a reflection this transform stays as created and serves as the neutral first
        // factor of the product.
        if (reflected) {
            // Mirror in the x axis.
            auto axis = factory.CreateLineGeometry2d();
            axis->SetByAngle(0, 0, 0, 1);
            reflection->SetReflection(axis);
        }
        auto rotate = factory.CreateTransform();
        rotate->SetRotation(rotation, 0, 0);
        auto scaling = factory.CreateTransform();
        scaling->SetScaling(scale, 0, 0);
        auto shift = factory.CreateTransform();
        shift->SetTranslation(shiftX, shiftY);
        // The shift comes last so that neither rotation nor scale alters it, which lets
        // PropertiesFromTransform read it straight from the matrix. With a reflection, a rotation
        // of pi/2, scale 2 and shift (10, 0), the point (0, 1) goes to (0, -1), (1, 0), (2, 0) and
        // ends at (12, 0).
        return reflection->Product(rotate)->Product(scaling)->Product(shift);
    });
}

std::shared_ptr<IRuzObject> GlueTarget(const std::shared_ptr<IRuzObject>& target) {
    if (target && target->Type() == ruzConnector2d) return RuzAs<IRuzConnector>(target)->LineString();
    return target;
}

std::shared_ptr<IRuzSmartLabel> HoldingSmartLabel(const std::shared_ptr<IRuzObject>& object) {
    // Both a missing object and a missing holder raise; ParentSmartLabel is the variant for
    // callers that expect such items.
    const auto holder = RuzRequire(object).Parent();
    return RuzRequire(holder).Type() == ruzSmartLabel2d ? RuzAs<IRuzSmartLabel>(holder) : nullptr;
}

std::shared_ptr<IRuzSmartLabel> ParentSmartLabel(const std::shared_ptr<IRuzObject>& object) {
    return TryOr(std::shared_ptr<IRuzSmartLabel>(), [&] { return HoldingSmartLabel(object); });
}

std::shared_ptr<IRuzSmartLabel> HangingLabel(const std::shared_ptr<IRuzObject>& item) {
    return TryOr(std::shared_ptr<IRuzSmartLabel>(), [&] {
        // The type is read inside the TryOr, so a missing item gives nothing instead of raising.
        return RuzRequire(item).Type() == ruzSmartLabel2d ? RuzAs<IRuzSmartLabel>(item) : ParentSmartLabel(item);
    });
}

void RemoveExistingTargets(const std::shared_ptr<IRuzSmartLabel>& label) {
    TrapStep("RemoveExistingTargets", [&] {
        IRuzSmartLabel& owner = RuzRequire(label);
        // Positions are 1-based and the count is read once. Going down, as 3, 2, 1, keeps the
        // positions still to be visited valid even if clearing one shortens the list.
        for (int32_t position = owner.TargetCount(); position >= 1; --position) owner.SetTarget(position, nullptr);
    });
}

std::shared_ptr<IHXSymbolBehaviour> LoadSymbolBehaviour(const std::shared_ptr<IRuzObject>& object, const char* source) {
    auto behaviour = ComponentsPort().CreateSymbolBehaviour();
    RequireObject(behaviour, source).LoadFrom(object);
    return behaviour;
}

std::shared_ptr<IRuzSmartLabel> CreateLabelFromSymbol(const std::shared_ptr<IRuzSheet>& sheet,
                                                      const std::shared_ptr<IRuzObject>& target, double attachX,
                                                      double attachY, const std::shared_ptr<IRuzSymbol>& symbol,
                                                      double originX, double originY, double& rotation,
                                                      bool reflected) {
    return Trap("CreateLabelFromSymbol", std::shared_ptr<IRuzSmartLabel>(), [&] {
        // The caller's rotation is overwritten before anything is created, so it holds the
        // symbol's angle even if a later step fails. A missing symbol also fails here, before a
        // label is added to the sheet.
        rotation = RuzRequire(symbol).Angle();
        auto label = RuzAs<IRuzSmartLabel>(RuzRequire(sheet).AddObjectByClassId(ruzSmartLabelClassId));
        const auto behaviour = LoadSymbolBehaviour(symbol, "SymbolUtilities");
        const auto glueTo = GlueTarget(target);
        label->SetFloating(false);
        label->SetMember15(behaviour->Member7());
        label->SetGlueKind(StoredKinds::kGlueFromSymbol);
        label->SetGlued(true);
        label->SetFrozen(false);
        label->SetRotation(rotation);
        label->SetReflected(reflected);
        label->SetOrigin(originX, originY);
        // Member17 decides only whether the target is watched; the glue kind and the glued flag
        // above are set either way.
        if (glueTo && behaviour->Member17()) Watch(*label, glueTo, StoredKinds::kAttachAtPoint, attachX, attachY);
        label->SetSymbol(symbol);
        return label;
    });
}

std::shared_ptr<IRuzSmartLabel> ConstructLabelFromSymbol(const std::shared_ptr<IRuzSheet>& sheet,
                                                         const std::shared_ptr<IRuzObject>& target, double attachX,
                                                         double attachY, const std::shared_ptr<IRuzSymbol>& symbol,
                                                         double originX, double originY, double rotation,
                                                         bool reflected) {
    auto label = RuzAs<IRuzSmartLabel>(RuzRequire(sheet).AddObjectByClassId(ruzSmartLabelClassId));
    // Asked of the target as given: GlueTarget swaps a connector for its line string, after which
    // the type no longer tells that a connector was meant.
    const bool onConnector = target && target->Type() == ruzConnector2d;
    const auto glueTo = GlueTarget(target);
    label->SetFloating(false);
    label->SetGlueKind(onConnector ? StoredKinds::kGlueToLineString : StoredKinds::kGlueToPrimitive);
    label->SetRotation(rotation);
    label->SetReflected(reflected);
    label->SetOrigin(originX, originY);
    if (glueTo) Watch(*label, glueTo, StoredKinds::kAttachAtPoint, attachX, attachY);
    label->SetGlued(true);
    label->SetFrozen(false);
    // The symbol is put into the label as a drawing object, whereas CreateLabelFromSymbol assigns
    // it with SetSymbol.
    label->AddDrawingObject(symbol);
    return label;
}

void RetargetLabel(const std::shared_ptr<IRuzSmartLabel>& label, const std::shared_ptr<IRuzObject>& target,
                   double attachX, double attachY, double originX, double originY, double rotation, bool reflected) {
    IRuzSmartLabel& owner = RuzRequire(label);
    // The same walk as RemoveExistingTargets but without its trap, so a failure stops the move and
    // reaches the caller before the label gets a new target or placement.
    for (int32_t position = owner.TargetCount(); position >= 1; --position) owner.SetTarget(position, nullptr);
    const auto glueTo = GlueTarget(target);
    owner.SetFloating(false);
    owner.SetRotation(rotation);
    owner.SetReflected(reflected);
    owner.SetOrigin(originX, originY);
    // Attached with kAttachMoved, where the functions that build a new label use kAttachAtPoint.
    // Without a new target the label ends up watching nothing.
    if (glueTo) Watch(owner, glueTo, StoredKinds::kAttachMoved, attachX, attachY);
    owner.SetGlued(true);
    owner.SetFrozen(false);
}

// Asked, not tried: a symbol or a label, which has no curve, is met on every item's write.
std::shared_ptr<IRuzGeometry> GeometryOf(const std::shared_ptr<IRuzObject>& object) {
    const auto primitive = InterfaceCast<IRuzPrimitive>(object);
    if (!primitive) return nullptr;
    return TryOr(std::shared_ptr<IRuzGeometry>(), [&] { return primitive->GetGeometry(); });  // deleted meanwhile
}

std::shared_ptr<IRuzObject> NearestMember(const std::shared_ptr<IRuzObject>& holder, double x, double y,
                                          const std::function<void(IRuzGeometry&, double)>& takeNearest) {
    const auto members = RuzAs<IRuzContainer>(holder)->DrawingObjects();
    const int32_t count = RuzRequire(members).Count();
    std::shared_ptr<IRuzObject> best;
    // The starting value doubles as the cut-off: a member at exactly 1,000,000 is already refused
    // by the comparison below.
    double bestDistance = kFarAway;
    for (int32_t position = 1; position <= count; ++position) {
        const auto member = members->Item(position);
        const auto geometry = GeometryOf(member);
        if (!geometry) continue;
        double parameter = 0;
        const double distance = geometry->MinDistanceFromPoint(x, y, parameter);
        // Not strictly nearer means skipped, which keeps the first of equals: distances 5, 3, 3
        // take the first member, then the second, and pass over the third.
        if (distance >= bestDistance) continue;
        // Called for each improvement, not just for the final winner, so the callback must
        // overwrite what it stored before and not add to it.
        takeNearest(*geometry, parameter);
        best = member;
        bestDistance = distance;
    }
    return best;
}

std::shared_ptr<IRuzObject> NearestPrimitiveInSymbol(const std::shared_ptr<IRuzSymbol>& symbol, double& x, double& y) {
    std::shared_ptr<IRuzObject> best;
    // The scan measures from the point as given, although the callback moves x and y with each
    // better member.
    const double fromX = x, fromY = y;
    TrapStep("NearestPrimitiveInSymbol", [&] {
        best = NearestMember(symbol, fromX, fromY, [&](IRuzGeometry& geometry, double parameter) {
            const auto point = InterfaceCast<IRuzPointGeometry>(&geometry);
            // A point answers with its own position; for other geometry the parameter found by the
            // distance query is turned into coordinates.
            if (point && geometry.Type() == ruzPointGeometry2d) {
                x = point->X();
                y = point->Y();
            } else {
                geometry.GetPointFromParameter(parameter, x, y);
            }
        });
    });
    return best;
}

bool FixupSymbolPath(std::string& path, const std::optional<FileSystemItem>& folder) {
    return Trap("FixupSymbolPath", false, [&] {
        // The path is replaced only on a hit, so the message and the report below name the path
        // that was asked for.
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

bool FoundSymbolFiles::FixupSymbolPath(std::string& path, const std::optional<FileSystemItem>& folder) {
    key_.clear();
    if (folder) key_ += folder->Path;
    // The line feed keeps folder and path apart: without it "ab" with "c" and "a" with "bc" would
    // share one key.
    key_ += '\n';
    key_ += path;
    if (const auto found = found_.find(key_); found != found_.end()) {
        path = found->second;
        return true;
    }
    // The qualification matters: the bare name would call this member again without end. A miss
    // returns before anything is stored, so the next request searches again.
    if (!SymbolUtilities::FixupSymbolPath(path, folder)) return false;
    // The key was built before the call replaced the path, so the entry leads from the path asked
    // for to the file found.
    found_.emplace(key_, path);
    return true;
}

void PropertiesFromTransform(const std::shared_ptr<IRuzTransform>& transform, double& shiftX, double& shiftY,
                             double& rotation, double& scale, bool& reflected,
                             const std::shared_ptr<IRuzGeometryServices>& services) {
    TrapStep("PropertiesFromTransform", [&] {
        const auto matrix = RuzRequire(transform).GetMatrix();
        shiftX = matrix[12];
        shiftY = matrix[13];
        // The first three entries are the image of the x unit vector, whose length neither
        // rotation nor reflection changes. A rotation of pi/2 with scale 2 gives (0, 2, 0), hence
        // 2; being a length, the result is never negative.
        scale = std::sqrt(matrix[0] * matrix[0] + matrix[1] * matrix[1] + matrix[2] * matrix[2]);
        reflected = transform->IsReflected();
        // The services are needed only from here on, so without them the shift, scale and
        // reflection flag have already been set.
        auto direction = RuzRequire(services).CreateLineGeometry2d();
        // This line lies on the mirror axis ConstructXForm uses, so a reflection leaves it alone
        // and its angle is the rotation by itself. With a rotation of pi/2, scale 2 and shift (10,
        // 0) it runs from (10, 0) to (10, 2), at the angle pi/2.
        direction->SetEndPoints(0, 0, 1, 0);
        direction->Transform(transform);
        rotation = direction->Angle();
    });
}

}  // namespace SymbolUtilities
