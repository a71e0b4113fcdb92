/*
 * Makes connect points and settles which allowed angle a connector end leaves by. Both creating
 * functions run the same building steps and differ in what a failure leaves behind: one reports it
 * and returns what exists, the other removes it and lets the failure out. Both angle selections
 * end in the same nearest-angle search, after bringing the listed angles into the frame of the
 * wanted one. The remaining functions find the connectors on a point and detach them from it.
 */
#include "connectors/ConnectorUtils.h"

#include <cmath>

#include "UserServiceInclude/engine/RuzTypes.h"
#include "UserServiceInclude/library/IHXConnectorFeature.h"
#include "UserServiceInclude/library/IHXConnectorFeatureDef.h"
#include "UserServiceInclude/library/IHXDwgProxyFactory.h"
#include "connectors/SymbolAndConnectorUtilities.h"
#include "core/HXCnst.h"
#include "core/StoredKinds.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/ScopeGuard.h"
#include "foundation/trace/TraceLog.h"

namespace ConnectorUtils {

namespace {

constexpr const char* kPendingLayer = "_Pending";

void Report(const char* source, const std::string& message) {
    TraceLog::Instance().ReportError(source, message, "", 0, 0, "", 48);
}

// The point's allowed angles: as the connector reads them off a point (a negative one brought up
// a turn), as stored for anything else.
std::vector<double> AllowedAngles(const std::shared_ptr<IRuzObject>& object, IRuzAttributeSet& set,
                                  IRuzConnector& connector) {
    std::vector<double> allowed = SymbolAndConnectorUtilities::AngleValues(set);
    if (object->Type() != ruzPoint2d) return allowed;
    // ConnectAngle counts from 1 while the vector counts from 0. Positions are kept, so an index
    // found in this list is also the number the connector knows the angle by.
    for (size_t number = 1; number <= allowed.size(); ++number) {
        double angle = 0;
        connector.ConnectAngle(object, static_cast<int32_t>(number), angle);
        // The search expects angles counted from 0 up: -1.5708 becomes 4.7124.
        allowed[number - 1] = angle < 0 ? angle + kFullTurn : angle;
    }
    return allowed;
}

}  // namespace

// Takes the shorter way round for each angle. With {0, 3.14} allowed and 6.0 wanted, 0 is 6.0 away
// directly but 0.283 across the full turn, so it beats 3.14 at 2.86, and the result is 0 with
// index 1. The measure holds for angles less than a turn apart.
void ClosestOf(const std::vector<double>& allowed, double wanted, double& snapped, int32_t& index) {
    index = 0;
    snapped = wanted;
    double best = 999.0;
    for (size_t position = 0; position < allowed.size(); ++position) {
        const double a = allowed[position];
        double distance = std::fabs(wanted - a);
        const double roundTheTurn = wanted < a ? wanted + kFullTurn - a : a + kFullTurn - wanted;
        if (roundTheTurn < distance) distance = roundTheTurn;
        // The first angle is taken whatever its distance, so a list with entries never ends with
        // index 0.
        if (distance < best || position == 0) {
            index = static_cast<int32_t>(position + 1);
            snapped = a;
            best = distance;
        }
    }
}

namespace {

// The point and its label as CreateConnectPoint describes them; a failure is raised, and `holder` and
// `point` hold what was made by then.
void MakeConnectPoint(IRuzApplication& engine, IHXDwgApp& application, const std::shared_ptr<IRuzObject>& definition,
                      double x, double y, double angle, bool flag, std::shared_ptr<IRuzSmartLabel>& holder,
                      std::shared_ptr<IRuzObject>& point) {
    const auto sheet = RuzRequire(engine.ActiveDocument()).ActiveSheet();
    RuzRequire(sheet);
    // Label and point go straight into the caller's variables, so that a later failure still
    // leaves the caller able to return or delete them.
    holder = RuzAs<IRuzSmartLabel>(sheet->AddObjectByClassId(ruzSmartLabelClassId));
    point = sheet->AddPoint(x, y);
    const auto factory = application.ProxyFactory();
    RequireObject(factory, "CreateConnectPoint");
    factory->InitialiseObjectAsType(point, ProxyTypes::ConnectorFeature);
    holder->SetFloating(false);
    holder->SetGlueKind(StoredKinds::kGlueToPrimitive);
    holder->SetRotation(angle);
    holder->SetReflected(flag);
    holder->SetOrigin(x, y);
    holder->AddTarget(definition);
    holder->SetAttachPoint(StoredKinds::kAttachAtPoint, Variant(x), Variant(y));
    holder->SetGlued(true);
    holder->SetFrozen(false);
    holder->AddDrawingObject(point);
    point->SetLayer(kPendingLayer);
    holder->SetLayer(kPendingLayer);
    // A definition without an angle set is reported but does not stop the work: the point is still
    // tied to its definition, only with no angles copied.
    if (const auto angles = HXCnst::FindConnectAnglesSet(definition))
        SymbolAndConnectorUtilities::CopyAngleAttributes(*angles, point, *HXCnst::AddConnectAnglesSet(point));
    else
        Report("CreateConnectPoint", "This is not a connect point def ");
    const auto defined = QueryInterface<IHXConnectorFeatureDef>(factory->NewProxyFromObject(definition));
    const auto feature = QueryInterface<IHXConnectorFeature>(factory->NewProxyFromObject(point));
    RequireObject(feature, "CreateConnectPoint").SetDefinition(defined);
}

}  // namespace

std::shared_ptr<IRuzObject> CreateConnectPoint(IRuzApplication& engine, IHXDwgApp& application,
                                               const std::shared_ptr<IRuzObject>& definition, double x, double y,
                                               double& angle, bool& flag) {
    std::shared_ptr<IRuzSmartLabel> holder;
    std::shared_ptr<IRuzObject> point;
    // The point is returned from the variable, not from the trap's result. It is null when the
    // failure came before the point was added to the sheet.
    TrapWith(
        false,
        [&] {
            MakeConnectPoint(engine, application, definition, x, y, angle, flag, holder, point);
            return true;
        },
        [&](const AutomationError& error) { Report("CreateConnectPoint ", error.Description()); });
    return point;
}

std::shared_ptr<IRuzObject> CreateWholeConnectPoint(IRuzApplication& engine, IHXDwgApp& application,
                                                    const std::shared_ptr<IRuzObject>& definition, double x, double y,
                                                    double angle, bool flag) {
    std::shared_ptr<IRuzSmartLabel> holder;
    std::shared_ptr<IRuzObject> point;
    // A half-made point would stay drawn with a half-made set, or in a label that holds nothing.
    ScopeGuard unmake([&] {
        // Each deletion ignores its own failure, so one that fails neither keeps the other from
        // running nor replaces the failure that is on its way to the caller.
        if (point) IgnoringFailure([&] { point->Delete(); });
        if (holder) IgnoringFailure([&] { holder->Delete(); });
    });
    MakeConnectPoint(engine, application, definition, x, y, angle, flag, holder, point);
    // Reached only after the last building step; until then every exit deletes what was made.
    unmake.Dismiss();
    return point;
}

void SelectClosestConnectAngle(const std::shared_ptr<IRuzConnector>& connector, int32_t end, double angle) {
    TrapStep("ConnectorUtils.SelectClosestConnectAngle", [&] {
        std::shared_ptr<IRuzObject> object, parent;
        int32_t ignored = 0;
        // The object and its parent are kept for attaching the end again below; only the old angle
        // number is dropped.
        RuzRequire(connector).GetEnd(end, object, ignored, parent);
        double snapped = angle;
        int32_t index = 0;
        if (const auto angles = HXCnst::FindConnectAnglesSet(object))
            ClosestOf(AllowedAngles(object, *angles, *connector), angle, snapped, index);
        connector->SetEndAngle(end, snapped);
        // Index 0 means no allowed angle was found, so the attachment is left as it is and only
        // the end's angle has changed.
        if (index >= 1) connector->SetEnd(end, object, index, parent);
    });
}

// Each stored angle is read in the symbol's own frame and compared in the sheet's.
void NearestConnectAngle(const std::shared_ptr<IRuzObject>& connectPoint, double angle, double& snapped,
                         int32_t& index, const std::shared_ptr<IRuzObject>& rangeObject, IRuzApplication& engine) {
    // Set before the guarded part, and the search runs last in it, so a failure at any angle
    // leaves the wanted angle and index 0.
    index = 0;
    snapped = angle;
    IgnoringFailure([&] {
        const auto angles = HXCnst::FindConnectAnglesSet(connectPoint);
        if (!angles) return;
        const auto placement = RuzAs<IRuzGraphic>(rangeObject)->GetTransform();
        const auto line = RuzRequire(engine.GeometryServices()).CreateLineGeometry2d();
        std::vector<double> allowed;
        for (const double stored : SymbolAndConnectorUtilities::AngleValues(*angles)) {
            // A unit line drawn at the stored angle goes through the symbol's whole transform,
            // which accounts for mirroring as well as rotation; adding a rotation angle would miss
            // the first. Under a quarter turn, 3.1416 becomes 4.7124, also when the line gives it
            // as -1.5708.
            line->SetByAngle(0, 0, stored, 1);
            line->Transform(placement);
            const double turned = line->Angle();
            allowed.push_back(turned < 0 ? turned + kFullTurn : turned);
        }
        ClosestOf(allowed, angle, snapped, index);
    });
}

std::vector<std::shared_ptr<IRuzConnector>> EndingOn(const std::shared_ptr<IRuzObject>& connectPoint) {
    std::vector<std::shared_ptr<IRuzConnector>> connectors;
    // Matches are gathered into a separate list, so a caller can free ends while walking it
    // without disturbing the walk.
    for (const auto& dependent : RuzAs<IRuzGraphic>(connectPoint)->Dependents())
        if (dependent && dependent->Type() == ruzConnector2d) connectors.push_back(RuzAs<IRuzConnector>(dependent));
    return connectors;
}

void FreeEndsOn(IRuzConnector& connector, const std::shared_ptr<IRuzObject>& connectPoint) {
    // Both ends are checked, since a connector may start and finish on the same point; then both
    // are freed.
    for (int32_t end : {0, 1}) {
        std::shared_ptr<IRuzObject> point, carrier;
        int32_t number = 0;
        connector.GetEnd(end, point, number, carrier);
        if (point == connectPoint) connector.SetEnd(end, nullptr, 0, nullptr);
    }
}

}  // namespace ConnectorUtils
