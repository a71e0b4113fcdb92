/*
 * Answers geometric questions about one connector's line by asking the engine afresh on each call.
 * Initialise must come first: it finds the connector and its proxy, and the members then go
 * through LineString and Geometry for the shape and through the proxy for the flow direction.
 * LineString and Geometry are untrapped, so their failures are reported under the member here that
 * called them. Segments are built as new geometries between neighbouring corners.
 */
#include "connectors/CConnector.h"

#include <string>

#include "UserServiceInclude/engine/RuzTypes.h"
#include "UserServiceInclude/library/IHXDwgProxyFactory.h"
#include "core/Geometry.h"
#include "foundation/automation/ErrorTrap.h"

namespace {

// Half a turn as the arrows have always been placed with: not the machine's pi.
constexpr double kHalfTurn = 3.14159265359;

}  // namespace

void CConnector::Clear() {
    connector_.reset();
    proxy_.reset();
    application_.reset();
}

bool CConnector::Initialise(const std::shared_ptr<IHXDwgApp>& application, const std::shared_ptr<IRuzObject>& object) {
    return Trap("CConnector::Initialise", false, [&] {
        // Otherwise an object of another type would be judged by the connector bound before it.
        Clear();
        application_ = application;
        const int32_t type = RuzRequire(object).Type();
        // A line string is held by its connector, so its parent is what gets bound.
        if (type == ruzLineString2d)
            connector_ = object->Parent();
        else if (type == ruzConnector2d)
            connector_ = object;
        proxy_ = RequireObject(RequireObject(application_, "CConnector").ProxyFactory(), "CConnector")
                     .NewProxyFromObject(connector_);
        return proxy_ && proxy_->ProxyType() == ProxyTypes::Connector;
    });
}

std::shared_ptr<IRuzLineString> CConnector::LineString() { return RuzAs<IRuzConnector>(connector_)->LineString(); }

std::shared_ptr<IRuzLineStringGeometry> CConnector::Geometry() {
    return RuzAs<IRuzLineStringGeometry>(RuzRequire(LineString()).GetGeometry());
}

std::shared_ptr<IHXConnector> CConnector::Connector() {
    return Trap("Property Get CConnector::IHXConnector", std::shared_ptr<IHXConnector>(),
                [&] { return QueryInterface<IHXConnector>(proxy_); });
}

std::shared_ptr<IHXObject> CConnector::Proxy() {
    return Trap("Property Get CConnector::IHXObject", std::shared_ptr<IHXObject>(), [&] { return proxy_; });
}

double CConnector::ProjectPoint(double x, double y, double& xOut, double& yOut) {
    double parameter = 0;
    return Trap("CConnector::ProjectPoint", 0.0, [&] {
        const auto geometry = Geometry();
        // NearestPoint fills the parameter, which then yields the point, so the two results agree.
        geometry->NearestPoint(x, y, parameter);
        geometry->GetPointFromParameter(parameter, xOut, yOut);
        return parameter;
    });
}

double CConnector::AngleAtParametricPoint(double parameter) {
    double angle = 0;
    // Lives outside the lambdas so that the failure handler can read the step reached.
    const char* step = "";
    return TrapWith(
        0.0,
        [&] {
            step = "Set oLineGeom = LineString.GetGeometry()";
            const auto geometry = Geometry();
            step = "Set oVector = oLineGeom.GetNormal(dparam)";
            const auto normal = geometry->GetNormal(parameter);
            step = "AngleAtParametricPoint = oVector.Angle - (PI / 2)";
            // A normal at 1.5708 gives a line angle of 0; one at 0 gives -1.5708, which is why
            // normalising follows.
            angle = RuzRequire(normal).Angle() - kHalfTurn / 2;
            step = "AngleAtParametricPoint = NormalizeAngle(AngleAtParametricPoint)";
            angle = Geometry::NormalizeAngle(Variant(angle));
            return angle;
        },
        [&](const AutomationError& error) {
            ReportTrappedError(AutomationError(error.Number(), error.Source(), error.Description() + " @ " + step),
                               "CConnector::AngleAtParametricPoint");
        });
}

double CConnector::FlowAngleAtParametricPoint(double parameter) {
    return Trap("CConnector::FlowAngleAtParametricPoint", 0.0, [&] {
        // This angle comes back normalised, but half a turn more can leave the range, so the sum
        // is normalised again. Only Reverse adds it; lines of the other directions, Bidirectional
        // included, keep the line's own angle.
        double angle = AngleAtParametricPoint(parameter);
        if (FlowDirection() == FlowDirections::Reverse) angle += kHalfTurn;
        return Geometry::NormalizeAngle(Variant(angle));
    });
}

void CConnector::PointFromParameter(double parameter, double& x, double& y) {
    TrapStep("CConnector::PointFromParameter", [&] { Geometry()->GetPointFromParameter(parameter, x, y); });
}

int32_t CConnector::VertexAtPoint(double x, double y, double tolerance) {
    return Trap("CConnector::VertexAtPoint", -1, [&] {
        // Squares are compared, which spares the root: a tolerance of 0.0005 becomes 0.00000025.
        const double limit = tolerance * tolerance;
        const auto geometry = Geometry();
        const int32_t count = geometry->VertexCount();
        for (int32_t vertex = 1; vertex <= count; ++vertex) {
            double vx = 0, vy = 0;
            geometry->GetVertex(vertex, vx, vy);
            // The first match in line order wins, even if a later corner is nearer.
            if (Geometry::SquareOfDistanceBetweenPoints(x, y, vx, vy) <= limit) return vertex;
        }
        return -1;
    });
}

void CConnector::GetVertex(int32_t vertex, double& x, double& y) {
    TrapStep("CConnector::GetVertex", [&] { RuzRequire(LineString()).GetVertex(vertex, x, y); });
}

std::shared_ptr<IRuzLineGeometry> CConnector::GetSegmentFromLineString(
    const std::shared_ptr<IRuzLineStringGeometry>& geometry, int32_t vertex, bool before) {
    return Trap("CConnector::GetSegmentFromLineString", std::shared_ptr<IRuzLineGeometry>(), [&] {
        // With four corners, corner 3 gives 2 to 3 before and 3 to 4 after. Corner 1 before would
        // start at 0 and corner 4 after would end at 5, so both give nothing. Either segment runs
        // in line order, so its angle follows the line.
        const int32_t from = before ? vertex - 1 : vertex;
        const int32_t to = from + 1;
        if (from < 1 || to > RuzRequire(geometry).VertexCount()) return std::shared_ptr<IRuzLineGeometry>();
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        geometry->GetVertex(from, x1, y1);
        geometry->GetVertex(to, x2, y2);
        const auto engine = RequireObject(application_, "CConnector").RUZApplication();
        auto segment = RuzRequire(RuzRequire(engine).GeometryServices()).CreateLineGeometry2d();
        segment->SetEndPoints(x1, y1, x2, y2);
        return segment;
    });
}

std::shared_ptr<IRuzLineGeometry> CConnector::GetSegment(int32_t vertex, bool before) {
    return Trap("CConnector::GetSegment", std::shared_ptr<IRuzLineGeometry>(),
                [&] { return GetSegmentFromLineString(Geometry(), vertex, before); });
}

double CConnector::AngleOfSegment(int32_t vertex, bool before) {
    return Trap("CConnector::AngleOfSegment", 0.0, [&] {
        const auto geometry = Geometry();
        auto segment = GetSegmentFromLineString(geometry, vertex, before);
        // At an end of the line one side is missing, so the other is tried. A failure trapped in
        // the first attempt also comes back as null and leads here.
        if (!segment) segment = GetSegmentFromLineString(geometry, vertex, !before);
        return segment ? segment->Angle() : 0.0;
    });
}

// The 0 given after a failure is also the value of Normal, so FlowAngleAtParametricPoint then adds
// no half turn.
int32_t CConnector::FlowDirection() {
    return Trap("CConnector::FlowDirection", 0,
                [&] { return RequireObject(QueryInterface<IHXConnector>(proxy_), "CConnector").FlowDirection(); });
}
