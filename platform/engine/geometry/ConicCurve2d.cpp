#include "platform/engine/geometry/ConicCurve2d.h"

#include <algorithm>
#include <cmath>

namespace {

// Angles closer than this count as the same: a point placed on the curve and read back lands
// within rounding of its angle, never further.
constexpr double kAngleTolerance = 1e-12;

double Turn(double angle) {
    const double turned = std::fmod(angle, ConicCurve::kFullTurn);
    return turned < 0 ? turned + ConicCurve::kFullTurn : turned;
}

}  // namespace

double SweepBetween(double from, double to) {
    const double sweep = Turn(to - from);
    return sweep <= kAngleTolerance ? ConicCurve::kFullTurn : sweep;
}

ConicCurve ConicCurve::Circle(Point2 centre, double radius) { return {centre, {radius, 0}, 1, 1, 0, kFullTurn}; }

ConicCurve ConicCurve::ArcThrough(Point2 centre, Point2 start, Point2 end) {
    const Point2 toStart = start - centre;
    const Point2 toEnd = end - centre;
    const double startAngle = std::atan2(toStart.Y, toStart.X);
    const double endAngle = std::atan2(toEnd.Y, toEnd.X);
    return {centre, {toStart.Length(), 0}, 1, 1, startAngle, SweepBetween(startAngle, endAngle)};
}

ConicCurve ConicCurve::Ellipse(Point2 centre, Point2 majorAxis, double ratio, int32_t orientation) {
    return {centre, majorAxis, ratio, orientation != 0 ? 1 : 0, 0, kFullTurn};
}

ConicCurve ConicCurve::EllipticalArc(Point2 centre, Point2 majorAxis, double ratio, int32_t orientation,
                                     double startAngle, double endAngle) {
    const double sweep =
        endAngle > startAngle ? std::min(endAngle - startAngle, kFullTurn) : SweepBetween(startAngle, endAngle);
    return {centre, majorAxis, ratio, orientation != 0 ? 1 : 0, startAngle, sweep};
}

Point2 ConicCurve::PointAt(double angle) const {
    return Centre + MajorAxis * std::cos(angle) + MinorAxis() * std::sin(angle);
}

double ConicCurve::AngleOf(Point2 point) const {
    const Point2 offset = point - Centre;
    const Point2 minor = MinorAxis();
    const double area = Cross(MajorAxis, minor);
    if (area != 0) return std::atan2(Cross(MajorAxis, offset) / area, Cross(offset, minor) / area);
    // A flat curve: only the position along the major axis counts.
    return offset.X * MajorAxis.X + offset.Y * MajorAxis.Y < 0 ? std::numbers::pi : 0;
}

bool ConicCurve::Contains(double angle) const {
    return SweepAngle >= kFullTurn || Turn(angle - StartAngle) <= SweepAngle + kAngleTolerance;
}

double ConicCurve::ParameterOf(Point2 point) const {
    const double angle = StartAngle + Turn(AngleOf(point) - StartAngle);
    if (Contains(angle)) return angle > StartAngle + SweepAngle ? StartAngle + SweepAngle : angle;
    const double end = StartAngle + SweepAngle;
    return Distance(point, PointAt(StartAngle)) <= Distance(point, PointAt(end)) ? StartAngle : end;
}

Box2 ConicCurve::Bounds() const {
    Box2 box;
    box.Include(StartPoint());
    box.Include(EndPoint());
    const Point2 minor = MinorAxis();
    // x and y are extreme where their derivatives vanish: at these angles and half a turn on.
    for (double extreme : {std::atan2(minor.X, MajorAxis.X), std::atan2(minor.Y, MajorAxis.Y)}) {
        for (double angle : {extreme, extreme + std::numbers::pi})
            if (Contains(angle)) box.Include(PointAt(angle));
    }
    return box;
}

ConicCurve ConicCurve::Transformed(const Transform2d& transform) const {
    ConicCurve moved = *this;
    moved.Centre = transform.Apply(Centre);
    moved.MajorAxis = transform.ApplyToVector(MajorAxis);
    const double major = moved.MajorAxis.Length();
    if (major > 0) moved.Ratio = transform.ApplyToVector(MinorAxis()).Length() / major;
    if (transform.IsReflected()) moved.Orientation = Orientation != 0 ? 0 : 1;
    return moved;
}

ConicCurve ConicCurve::WithStartAt(Point2 point) const {
    ConicCurve moved = *this;
    const double end = StartAngle + SweepAngle;
    moved.StartAngle = AngleOf(point);
    moved.SweepAngle = SweepBetween(moved.StartAngle, end);
    return moved;
}

ConicCurve ConicCurve::WithEndAt(Point2 point) const {
    ConicCurve moved = *this;
    moved.SweepAngle = SweepBetween(StartAngle, AngleOf(point));
    return moved;
}

ConicCurve ConicCurve::WithOrientation(int32_t orientation) const {
    const int32_t wanted = orientation != 0 ? 1 : 0;
    if (wanted == Orientation) return *this;
    // Turning the minor axis over mirrors every angle: the old start and end points now sit at the
    // negated angles, and the way from one to the other in the new sense is the rest of the turn.
    ConicCurve turned = *this;
    turned.Orientation = wanted;
    turned.StartAngle = -StartAngle;
    if (SweepAngle < kFullTurn) turned.SweepAngle = kFullTurn - SweepAngle;
    return turned;
}
