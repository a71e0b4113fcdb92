/*
 * Answers questions about a curve and changes it, by passing the curve value held in curve_ to the
 * free curve functions and turning the results into the interface's out parameters. MakeGeometry
 * picks the class whose members suit a kind, and Copy goes through it too. The kind in type_ is
 * fixed at construction, while transforms and setters replace the curve or its vertices. Code that
 * takes geometries from callers gets at their curves through GeometryCurve, which checks engine
 * and kind first.
 */
#include "platform/engine/EngineGeometry.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "UserServiceInclude/engine/IRuzObject.h"
#include "platform/engine/EngineLinearPrimitives.h"
#include "platform/engine/EngineTransform.h"
#include "platform/engine/geometry/CurveQueries2d.h"

namespace {

// A parameter this close to a range end, relative to the range's size, still lies in it: a point
// read back from the curve lands within rounding of its end.
constexpr double kRangeTolerance = 1e-9;

struct GeometryKind {
    int32_t ObjectType;
    int32_t GeometryType;
};

// Pairs a drawing object's type with its geometry's type. The two are separate number sets, so a
// new kind of object with a curve needs a row here, or GeometryTypeOf gives 0 for it.
constexpr GeometryKind kGeometryKinds[] = {
    {ruzPoint2d, EngineGeometryType::Point},
    {ruzLine2d, EngineGeometryType::Line},
    {ruzArc2d, EngineGeometryType::Arc},
    {ruzCircle2d, EngineGeometryType::Circle},
    {ruzEllipse2d, EngineGeometryType::Ellipse},
    {ruzEllipticalArc2d, EngineGeometryType::EllipticalArc},
    {ruzLineString2d, EngineGeometryType::LineString},
    {ruzRectangle2d, EngineGeometryType::Rectangle},
};

}  // namespace

int32_t GeometryTypeOf(int32_t objectType) {
    for (const auto& kind : kGeometryKinds)
        if (kind.ObjectType == objectType) return kind.GeometryType;
    return 0;
}

int32_t EngineGeometry::Type() {
    Enter("Geometry.Type");
    return type_;
}

void EngineGeometry::GetParameterRange(double& start, double& end) {
    Enter("Geometry.GetParameterRange");
    const ParameterSpan span = RangeOf(curve_);
    start = span.Start;
    end = span.End;
}

bool EngineGeometry::IsParameterInRange(double parameter, double start, double end) {
    Enter("Geometry.IsParameterInRange");
    // The bounds may come in either order, as for a range that runs backwards.
    const double low = std::min(start, end);
    const double high = std::max(start, end);
    // The slack grows with the larger bound but never falls below 1e-9: for 0 to 1000 it is 1e-6,
    // for 0 to 0.5 it stays 1e-9. Without the floor of 1, a range close to zero would have almost
    // no slack.
    const double slack = kRangeTolerance * std::max({1.0, std::abs(low), std::abs(high)});
    return parameter >= low - slack && parameter <= high + slack;
}

double EngineGeometry::GetParameterFromPoint(double x, double y) {
    Enter("Geometry.GetParameterFromPoint");
    return ParameterOf(curve_, {x, y});
}

void EngineGeometry::GetPointFromParameter(double parameter, double& x, double& y) {
    Enter("Geometry.GetPointFromParameter");
    const Point2 point = PointAt(curve_, parameter);
    x = point.X;
    y = point.Y;
}

void EngineGeometry::Transform(const std::shared_ptr<IRuzTransform>& transform) {
    Enter("Geometry.Transform");
    // The curve is replaced as a whole and type_ stays as it was. Copies handed out earlier hold
    // their own curve and do not move.
    curve_ = Transformed(curve_, TransformValue(transform));
}

double EngineGeometry::MinDistanceFromPoint(double x, double y, double& parameter) {
    Enter("Geometry.MinDistanceFromPoint");
    // The distance is measured to the curve's point at the parameter found, so the two results
    // belong together: passing the parameter to GetPointFromParameter gives the very point
    // measured to.
    parameter = ParameterOf(curve_, {x, y});
    return Distance({x, y}, PointAt(curve_, parameter));
}

double EngineGeometry::NearestPoint(double x, double y, double& parameter) {
    Enter("Geometry.NearestPoint");
    parameter = ParameterOf(curve_, {x, y});
    return Distance({x, y}, PointAt(curve_, parameter));
}

std::shared_ptr<IRuzVector> EngineGeometry::GetNormal(double parameter) {
    Enter("Geometry.GetNormal");
    const auto direction = DirectionAt(curve_, parameter);
    // DirectionAt may give nothing, and without a direction there is no perpendicular to take, so
    // the call fails instead of handing out an arbitrary angle.
    if (!direction) ThrowEngineArgumentError("The curve has no direction there");
    const Point2 normal = direction->Perpendicular(true);
    // Only the angle is kept, in radians from -pi to pi; the length of the perpendicular is lost.
    return std::make_shared<EngineVector>(Counter(), std::atan2(normal.Y, normal.X));
}

std::shared_ptr<IRuzGeometry> EngineGeometry::Copy() {
    Enter("Geometry.Copy");
    // Going through MakeGeometry gives the copy the class of its kind, so a copied line still
    // offers the line members; a plain EngineGeometry would not. The copy counts its calls with
    // the same counter.
    return MakeGeometry(Counter(), type_, curve_);
}

void EngineGeometry::GetEndPoints(double& startX, double& startY, double& endX, double& endY) {
    Enter("Geometry.GetEndPoints");
    const ParameterSpan span = RangeOf(curve_);
    const Point2 start = PointAt(curve_, span.Start), end = PointAt(curve_, span.End);
    startX = start.X;
    startY = start.Y;
    endX = end.X;
    endY = end.Y;
}

void EngineGeometry::Intersect(const std::shared_ptr<IRuzGeometry>& other, int32_t& count,
                               std::vector<double>& coordinates) {
    Enter("Geometry.Intersect");
    auto* own = InterfaceCast<EngineGeometry>(&RuzRequire(other));
    if (!own) ThrowEngineArgumentError("The geometry is not of this engine");
    std::vector<Point2> points;
    // The curve code reports what it cannot intersect with a standard exception; it is turned into
    // the engine's argument error here so that callers meet one kind of failure. The out
    // parameters are written only after this succeeds.
    try {
        points = Intersections(curve_, own->Curve());
    } catch (const std::invalid_argument& error) {
        ThrowEngineArgumentError(error.what());
    }
    // Counts points, not numbers: two crossings give a count of 2 and four coordinates in the
    // order x1, y1, x2, y2. With no crossing the count is 0 and the array is emptied of earlier
    // content.
    count = static_cast<int32_t>(points.size());
    coordinates.clear();
    for (const Point2& point : points) {
        coordinates.push_back(point.X);
        coordinates.push_back(point.Y);
    }
}

double EngineVector::Angle() {
    Enter("Vector.Angle");
    return angle_;
}

double EnginePointGeometry::X() {
    Enter("Geometry.X");
    // Relies on the object having been made with a PointCurve; std::get throws when the curve is
    // of another kind. The other typed members depend on their curve kind in the same way.
    return std::get<PointCurve>(curve_).At.X;
}

double EnginePointGeometry::Y() {
    Enter("Geometry.Y");
    return std::get<PointCurve>(curve_).At.Y;
}

int32_t EngineLineStringGeometry::VertexCount() {
    Enter("Geometry.VertexCount");
    return static_cast<int32_t>(std::get<PolylineCurve>(curve_).Vertices.size());
}

void EngineLineStringGeometry::GetVertex(int32_t index, double& x, double& y) {
    Enter("Geometry.GetVertex");
    const auto& vertices = std::get<PolylineCurve>(curve_).Vertices;
    // Vertices are numbered from 1 to VertexCount, so an empty line string fails for every index.
    if (index < 1 || index > static_cast<int32_t>(vertices.size())) ThrowEngineIndexError();
    x = vertices[static_cast<size_t>(index - 1)].X;
    y = vertices[static_cast<size_t>(index - 1)].Y;
}

void EngineLineStringGeometry::SetVertices(int32_t pointCount, const VariantArray<double>& coordinates) {
    Enter("Geometry.SetVertices");
    // The helper takes the number of coordinates, not of points: 3 points need 6 numbers. The new
    // vertices replace the old ones entirely.
    std::get<PolylineCurve>(curve_).Vertices = PointsFromCoordinates(2 * pointCount, coordinates);
}

void EngineCircleGeometry::SetCircle(double xc, double yc, double radius) {
    Enter("Geometry.SetCircle");
    curve_ = ConicCurve::Circle({xc, yc}, radius);
}

void EngineLineGeometry::SetByAngle(double x, double y, double angle, double length) {
    Enter("Geometry.SetByAngle");
    // The angle is in radians. From (1, 2) with angle pi/2 and length 3, the end lies at (1, 5),
    // within rounding.
    curve_ = LineCurve{{x, y}, {x + length * std::cos(angle), y + length * std::sin(angle)}};
}

void EngineLineGeometry::SetEndPoints(double x1, double y1, double x2, double y2) {
    Enter("Geometry.SetEndPoints");
    curve_ = LineCurve{{x1, y1}, {x2, y2}};
}

double EngineLineGeometry::Angle() {
    Enter("Geometry.Angle");
    const auto& line = std::get<LineCurve>(curve_);
    const Point2 direction = line.End - line.Start;
    // Gives radians from -pi to pi, measured from start to end, so swapping the ends turns the
    // result by pi. A line of no length gives 0.
    return std::atan2(direction.Y, direction.X);
}

void EngineRectangleGeometry::SetRectangle(double x, double y, double width, double height, double angle,
                                           int32_t orientation) {
    Enter("Geometry.SetRectangle");
    // Any nonzero orientation is stored as 1, so the curve holds just 0 or 1.
    curve_ = RectangleCurve{{x, y}, width, height, angle, orientation != 0 ? 1 : 0};
}

void EngineEllipticalArcGeometry::SetEllipticalArc(double xc, double yc, double xm, double ym, double ratio,
                                                   int32_t orientation, double startAngle, double endAngle) {
    Enter("Geometry.SetEllipticalArc");
    curve_ = ConicCurve::EllipticalArc({xc, yc}, {xm, ym}, ratio, orientation, startAngle, endAngle);
}

// The type and the curve must agree, as nothing here compares them; a mismatch shows only later,
// when a typed member reads the curve. Arcs and ellipses have no members of their own and take the
// default branch, as does an unknown type.
std::shared_ptr<EngineGeometry> MakeGeometry(std::shared_ptr<EngineCalls> calls, int32_t type, Curve2d curve) {
    switch (type) {
    case EngineGeometryType::Point:
        return std::make_shared<EnginePointGeometry>(std::move(calls), type, std::move(curve));
    case EngineGeometryType::Line:
        return std::make_shared<EngineLineGeometry>(std::move(calls), type, std::move(curve));
    case EngineGeometryType::LineString:
        return std::make_shared<EngineLineStringGeometry>(std::move(calls), type, std::move(curve));
    case EngineGeometryType::Rectangle:
        return std::make_shared<EngineRectangleGeometry>(std::move(calls), type, std::move(curve));
    case EngineGeometryType::Circle:
        return std::make_shared<EngineCircleGeometry>(std::move(calls), type, std::move(curve));
    case EngineGeometryType::EllipticalArc:
        return std::make_shared<EngineEllipticalArcGeometry>(std::move(calls), type, std::move(curve));
    default:
        return std::make_shared<EngineGeometry>(std::move(calls), type, std::move(curve));
    }
}

const Curve2d& GeometryCurve(const std::shared_ptr<IRuzGeometry>& geometry, int32_t type) {
    auto* own = InterfaceCast<EngineGeometry>(&RuzRequire(geometry));
    if (!own || own->GeometryType() != type) ThrowEngineArgumentError("The geometry is not of the kind needed");
    // The reference points into the geometry: it is valid only while that object lives, and it
    // shows later changes to the curve. Copy the value to keep it.
    return own->Curve();
}

const LineCurve& LineValue(const std::shared_ptr<IRuzLineGeometry>& line) {
    // The kind is checked before std::get runs, so a circle passed as a line fails with the
    // engine's argument error, not a variant exception.
    return std::get<LineCurve>(GeometryCurve(line, EngineGeometryType::Line));
}
