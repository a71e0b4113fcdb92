/*
 * Binds a flow arrow's symbol, glue and proxy together, places the arrow on a connector's line and
 * copies it. Initialise has to succeed before the other members have anything to work on. Allign
 * reads the symbol's origin, has ComputeAllignment project it onto the line and step off a corner,
 * then writes the result to glue and symbol. Duplicate copies the glue first, then the symbol into
 * it, and binds the copy through the same Initialise.
 */
#include "connectors/CArrow.h"

#include <string>
#include <vector>

#include "UserServiceInclude/engine/RuzTypes.h"
#include "UserServiceInclude/library/IHXDwgProxyFactory.h"
#include "connectors/CConnector.h"
#include "core/StoredKinds.h"
#include "foundation/automation/ErrorTrap.h"

namespace {

constexpr double kHalfTurn = 3.14159265359;
constexpr double kOnCorner = 0.0005;   // a point this near a corner is on it
// Must stay below kOnCorner: an arrow already moved off by 0.0001 is then still found on its
// corner by the 0.0005 test, and is placed again from the corner itself instead of drifting.
constexpr double kOffCorner = 0.0001;  // an arrow on a corner is moved this far along its segment

// Reports a failure with the step it happened at.
void ReportAtStep(const AutomationError& error, const char* context, const std::string& step) {
    ReportTrappedError(AutomationError(error.Number(), error.Source(), error.Description() + " @ " + step), context);
}

}  // namespace

void CArrow::Clear() {
    symbol_.reset();
    proxy_.reset();
    glue_.reset();
    application_.reset();
}

bool CArrow::Initialise(const std::shared_ptr<IHXDwgApp>& application, const std::shared_ptr<IRuzObject>& object) {
    std::string step;
    const bool bound = TrapWith(
        false,
        [&] {
            // Without this, an object of another type would leave the previous symbol in place and
            // pass the null test below.
            Clear();
            step = "Set m_oApp = oApp";
            application_ = application;
            step = "If oObject.Type = ruzSmartLabel2d Then";
            const int32_t type = RuzRequire(object).Type();
            if (type == ruzSmartLabel2d) {
                step = "Set m_oGlue = oObject";
                glue_ = RuzAs<IRuzSmartLabel>(object);
                step = "Set m_oSymbol = m_oGlue.DrawingObjects(1)";
                // A label whose first drawing object cannot be had gives a null symbol here and a
                // plain False below, not a reported failure.
                symbol_ = TryOr(std::shared_ptr<IRuzSymbol>(), [&] {
                    return InterfaceCast<IRuzSymbol>(RuzRequire(glue_->DrawingObjects()).Item(1));
                });
            } else if (type == ruzSymbol2d) {
                step = "Set m_oSymbol = oObject";
                symbol_ = RuzAs<IRuzSymbol>(object);
                step = "Set m_oGlue = m_oSymbol.Parent";
                // A symbol whose parent lookup fails can still bind; glue_ is then null, which
                // Allign allows for but Duplicate does not.
                glue_ = TryOr(std::shared_ptr<IRuzSmartLabel>(),
                              [&] { return InterfaceCast<IRuzSmartLabel>(symbol_->Parent()); });
            }
            step = "If Not m_oSymbol Is Nothing Then";
            if (!symbol_) return false;
            step = "Set m_oIHXObject = m_oApp.ProxyFactory.NewProxyFromObject(m_oSymbol)";
            proxy_ = RequireObject(RequireObject(application_, "CArrow").ProxyFactory(), "CArrow")
                         .NewProxyFromObject(symbol_);
            step = "If m_oIHXObject.ProxyType = eArrow Then";
            return proxy_ && proxy_->ProxyType() == ProxyTypes::Arrow;
        },
        [&](const AutomationError& error) { ReportAtStep(error, "CArrow::Initialise", step); });
    // Covers both a proxy of another type and a trapped failure, so False never leaves half a
    // binding.
    if (!bound) Clear();
    return bound;
}

std::shared_ptr<IHXAnnotationItem> CArrow::AnnotationItem() {
    return Trap("CArrow::Property Get IHXAnnotationItem", std::shared_ptr<IHXAnnotationItem>(),
                [&] { return QueryInterface<IHXAnnotationItem>(proxy_); });
}

std::shared_ptr<IHXArrow> CArrow::Arrow() {
    return Trap("CArrow::Property Get IHXArrow", std::shared_ptr<IHXArrow>(),
                [&] { return QueryInterface<IHXArrow>(proxy_); });
}

std::shared_ptr<IRuzSmartLabel> CArrow::SmartLabel() {
    return Trap("CArrow::Property Get SmartLabel", std::shared_ptr<IRuzSmartLabel>(), [&] { return glue_; });
}

std::shared_ptr<IHXObject> CArrow::Proxy() {
    return Trap("CArrow::Property Get IHXObject", std::shared_ptr<IHXObject>(), [&] { return proxy_; });
}

int32_t CArrow::Orientation() {
    return Trap("CArrow::Property Get Orientation", 0,
                [&] { return RequireObject(QueryInterface<IHXArrow>(proxy_), "CArrow").Orientation(); });
}

void CArrow::SetOrientation(int32_t orientation) {
    TrapStep("CArrow::Property Let Orientation",
             [&] { RequireObject(QueryInterface<IHXArrow>(proxy_), "CArrow").SetOrientation(orientation); });
}

IRuzGeometryServices& CArrow::GeometryServices() {
    const auto engine = RequireObject(application_, "CArrow").RUZApplication();
    return RuzRequire(RuzRequire(engine).GeometryServices());
}

void CArrow::ComputeAllignment(CConnector& connector, double x, double y, double& xOut, double& yOut, double& parameter,
                               double& angle) {
    TrapStep("CArrow::ComputeAllignment", [&] {
        parameter = connector.ProjectPoint(x, y, xOut, yOut);
        const int32_t vertex = connector.VertexAtPoint(xOut, yOut, kOnCorner);
        if (vertex >= 1) {
            // Starts from the exact corner rather than the projected point, so that the offset is
            // measured from the corner.
            connector.GetVertex(vertex, xOut, yOut);
            OffsetFromVertex(connector, vertex, xOut, yOut, parameter);
        }
        // Read after the corner step, which may have changed the parameter: at the corner itself
        // two segments meet and the line has no single direction.
        angle = connector.AngleAtParametricPoint(parameter);
        if (Orientation() == ArrowOrientation::Negative) angle += kHalfTurn;
    });
}

// A positive arrow takes the segment that ends at the corner, any other the segment that starts
// there. On a line through (0, 0), (10, 0) and (10, 5), a positive arrow at the second corner goes
// to (9.9999, 0), a negative one to (10, 0.0001). At an end of the line a missing segment leaves
// the point on the corner.
void CArrow::OffsetFromVertex(CConnector& connector, int32_t vertex, double& x, double& y, double& parameter) {
    const bool before = Orientation() == ArrowOrientation::Positive;
    if (const auto segment = connector.GetSegment(vertex, before))
        PointOnLineAtDistance(segment, x, y, kOffCorner, x, y);
    // Recomputed even when there was no segment, because the caller's parameter belongs to the
    // projected point, which can lie up to 0.0005 from the corner.
    parameter = RuzRequire(RuzRequire(connector.LineString()).GetGeometry()).GetParameterFromPoint(x, y);
}

void CArrow::PointOnLineAtDistance(const std::shared_ptr<IRuzLineGeometry>& line, double x, double y, double distance,
                                   double& xOut, double& yOut) {
    // Set before the trap, so that a failure or an empty intersection leaves the starting point as
    // the answer. x and y are copies, so the caller may pass the same variables as input and
    // output.
    xOut = x;
    yOut = y;
    TrapStep("CArrow::PointOnLineAtDistance", [&] {
        // The points at the given distance are where the segment crosses a circle of that radius
        // around (x, y).
        const auto circle = GeometryServices().CreateCircleGeometry2d();
        RuzRequire(circle).SetCircle(x, y, distance);
        int32_t count = 0;
        std::vector<double> coordinates;
        RuzRequire(line).Intersect(circle, count, coordinates);
        if (count <= 0 || coordinates.size() < 2) return;
        xOut = coordinates[0];
        yOut = coordinates[1];
    });
}

void CArrow::Allign(CConnector& connector) {
    TrapStep("CArrow::Allign", [&] {
        double x = 0, y = 0, parameter = 0, angle = 0;
        RuzRequire(symbol_).GetOrigin(x, y);
        ComputeAllignment(connector, x, y, x, y, parameter, angle);
        // The glue's attach point gets the same position as the symbol, so that the two move
        // together.
        if (glue_) glue_->SetAttachPoint(StoredKinds::kAttachMoved, Variant(x), Variant(y));
        symbol_->SetOrigin(x, y);
        symbol_->SetAngle(angle);
    });
}

// A copy that could not be made whole is deleted: left, it would hang glued to nothing or carry the
// original's server reference.
std::unique_ptr<CArrow> CArrow::Duplicate() {
    std::string step;
    std::shared_ptr<IRuzSmartLabel> glue;
    std::shared_ptr<IRuzObject> symbol;
    // Both objects are declared outside the trapped lambda so that this can reach them however far
    // the copying got. Each delete is guarded on its own, so one failing does not keep the other
    // from being tried.
    const auto discard = [&] {
        if (symbol) IgnoringFailure([&] { symbol->Delete(); });
        if (glue) IgnoringFailure([&] { glue->Delete(); });
    };
    auto duplicate = TrapWith(
        std::unique_ptr<CArrow>(),
        [&] {
            step = "Set Duplicate = New CArrow";
            auto made = std::make_unique<CArrow>();
            step = "Set oDuplicateGlue = m_oGlue.Duplicate()";
            glue = DuplicateGlue(glue_);
            step = "Call oDuplicateGlue.AddDrawingObject(m_oSymbol.Duplicate())";
            // Checked before the symbol is copied, so that a failed glue copy makes no symbol that
            // would have to be deleted again.
            IRuzSmartLabel& holder = RuzRequire(glue);
            symbol = RuzRequire(symbol_).Duplicate();
            holder.AddDrawingObject(symbol);
            step = "If Duplicate.Initialise(m_oApp, oDuplicateGlue) Then";
            if (!made->Initialise(application_, glue)) return std::unique_ptr<CArrow>();
            step = "Duplicate.IHXAnnotationItem.OnPaste";
            RequireObject(made->AnnotationItem(), "CArrow").OnPaste();
            return made;
        },
        [&](const AutomationError& error) { ReportAtStep(error, "CArrow::Duplicate", step); });
    // Reached after a False from Initialise as well as after a trapped failure, one in OnPaste
    // included.
    if (!duplicate) discard();
    return duplicate;
}

std::shared_ptr<IRuzSmartLabel> CArrow::DuplicateGlue(const std::shared_ptr<IRuzSmartLabel>& glue) {
    // Kept outside the lambda so that a copy already added to the sheet can be deleted when a
    // later step fails.
    std::shared_ptr<IRuzSmartLabel> copy;
    const bool made = TrapStep("CArrow::DuplicateGlue", [&] {
        const auto sheet = RuzRequire(RuzRequire(glue).Document()).ActiveSheet();
        copy = RuzAs<IRuzSmartLabel>(RuzRequire(RuzRequire(sheet).TagDependencyObjects(ruzSmartLabelClassId)).Add());
        double x = 0, y = 0;
        glue->GetOrigin(x, y);
        const auto tiedTo = TryOr(std::shared_ptr<IRuzObject>(), [&] { return glue->Target(1); });
        RuzRequire(tiedTo);  // the arrow's line: a copy without it would be glued to nothing
        copy->AddTarget(tiedTo);
        copy->SetGlueKind(glue->GlueKind());
        copy->SetRotation(glue->Rotation());
        copy->SetReflected(glue->Reflected());
        // Attached at the original glue's origin, so the copy starts where the original is.
        copy->SetAttachPoint(StoredKinds::kAttachAtPoint, Variant(x), Variant(y));
    });
    // Half made, the copy would be glued to nothing.
    if (!made && copy) {
        IgnoringFailure([&] { copy->Delete(); });
        copy.reset();
    }
    return copy;
}
