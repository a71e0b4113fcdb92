#include "platform/engine/EngineGeometry.h"

#include <algorithm>
#include <cmath>

#include "UserServiceInclude/IRuzObject.h"
#include "platform/engine/EngineTransform.h"

namespace {

// A parameter this close to a range end, relative to the range's size, still lies in it: a point
// read back from the curve lands within rounding of its end.
constexpr double kRangeTolerance = 1e-9;

struct GeometryKind {
    int32_t ObjectType;
    int32_t GeometryType;
};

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
    const double low = std::min(start, end);
    const double high = std::max(start, end);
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
    curve_ = Transformed(curve_, TransformValue(transform));
}

void EngineLineGeometry::SetEndPoints(double x1, double y1, double x2, double y2) {
    Enter("Geometry.SetEndPoints");
    curve_ = LineCurve{{x1, y1}, {x2, y2}};
}

double EngineLineGeometry::Angle() {
    Enter("Geometry.Angle");
    const auto& line = std::get<LineCurve>(curve_);
    const Point2 direction = line.End - line.Start;
    return std::atan2(direction.Y, direction.X);
}

void EngineRectangleGeometry::SetRectangle(double x, double y, double width, double height, double angle,
                                           int32_t orientation) {
    Enter("Geometry.SetRectangle");
    curve_ = RectangleCurve{{x, y}, width, height, angle, orientation != 0 ? 1 : 0};
}

void EngineEllipticalArcGeometry::SetEllipticalArc(double xc, double yc, double xm, double ym, double ratio,
                                                   int32_t orientation, double startAngle, double endAngle) {
    Enter("Geometry.SetEllipticalArc");
    curve_ = ConicCurve::EllipticalArc({xc, yc}, {xm, ym}, ratio, orientation, startAngle, endAngle);
}

std::shared_ptr<EngineGeometry> MakeGeometry(std::shared_ptr<EngineCalls> calls, int32_t type, Curve2d curve) {
    if (type == EngineGeometryType::Line)
        return std::make_shared<EngineLineGeometry>(std::move(calls), type, std::move(curve));
    if (type == EngineGeometryType::Rectangle)
        return std::make_shared<EngineRectangleGeometry>(std::move(calls), type, std::move(curve));
    if (type == EngineGeometryType::EllipticalArc)
        return std::make_shared<EngineEllipticalArcGeometry>(std::move(calls), type, std::move(curve));
    return std::make_shared<EngineGeometry>(std::move(calls), type, std::move(curve));
}

const Curve2d& GeometryCurve(const std::shared_ptr<IRuzGeometry>& geometry, int32_t type) {
    auto* own = dynamic_cast<EngineGeometry*>(&RuzRequire(geometry));
    if (!own || own->GeometryType() != type) ThrowEngineArgumentError("The geometry is not of the kind needed");
    return own->Curve();
}

const LineCurve& LineValue(const std::shared_ptr<IRuzLineGeometry>& line) {
    return std::get<LineCurve>(GeometryCurve(line, EngineGeometryType::Line));
}
