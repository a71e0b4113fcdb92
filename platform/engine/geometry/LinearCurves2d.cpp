#include "platform/engine/geometry/LinearCurves2d.h"

#include <algorithm>
#include <cmath>

namespace {

// The parameter of SegmentParameter for a segment whose squared length or dot product overflows
// or underflows: on quarters of the coordinates, projected onto the unit direction. Out of line,
// so that the common case stays small.
[[gnu::noinline]] double FarSegmentParameter(Point2 a, Point2 b, Point2 point) {
    const Point2 edge = b * kFarScale - a * kFarScale;
    const double length = edge.Length();
    if (length == 0) return 0;
    const Point2 offset = point * kFarScale - a * kFarScale;
    const double along = offset.X * (edge.X / length) + offset.Y * (edge.Y / length);
    return std::clamp(along / length, 0.0, 1.0);
}

// PointAlong where b - a overflows, which takes coordinates of opposite signs: there neither
// product below overflows, nor their sum.
[[gnu::noinline]] Point2 FarPointAlong(Point2 a, Point2 b, double fraction) {
    const auto along = [&](double from, double to) {
        const double difference = to - from;
        return std::isfinite(difference) ? from + difference * fraction : from * (1 - fraction) + to * fraction;
    };
    return {along(a.X, b.X), along(a.Y, b.Y)};
}

// Whether `at` lies no nearer to the point than `best` when both lie further from it than the
// largest double: their quarters do not.
[[gnu::noinline]] bool NoNearerFar(Point2 point, Point2 at, Point2 best) {
    return Distance(point * kFarScale, at * kFarScale) >= Distance(point * kFarScale, best * kFarScale);
}

}  // namespace

double SegmentParameter(Point2 a, Point2 b, Point2 point) {
    const Point2 edge = b - a;
    const double squared = edge.X * edge.X + edge.Y * edge.Y;
    const Point2 offset = point - a;
    const double dot = offset.X * edge.X + offset.Y * edge.Y;
    // A segment without length lands here too, and gets 0.
    if (!std::isnormal(squared) || !std::isfinite(dot)) [[unlikely]]
        return FarSegmentParameter(a, b, point);
    return std::clamp(dot / squared, 0.0, 1.0);
}

Point2 PointAlong(Point2 a, Point2 b, double fraction) {
    const Point2 difference = b - a;
    if (!std::isfinite(difference.X) || !std::isfinite(difference.Y)) [[unlikely]]
        return FarPointAlong(a, b, fraction);
    return a + difference * fraction;
}

Box2 PointCurve::Bounds() const {
    Box2 box;
    box.Include(At);
    return box;
}

size_t PolylineCurve::EdgeCount() const {
    if (Vertices.size() < 2) return 0;
    return Closed ? Vertices.size() : Vertices.size() - 1;
}

ParameterSpan PolylineCurve::Range() const { return {0, static_cast<double>(EdgeCount())}; }

Point2 PolylineCurve::PointAt(double parameter) const {
    if (Vertices.empty()) return {};
    const size_t edges = EdgeCount();
    if (edges == 0) return Vertices.front();
    const double t = std::clamp(parameter, 0.0, static_cast<double>(edges));
    const size_t edge = std::min(static_cast<size_t>(t), edges - 1);
    return PointAlong(Vertex(edge), Vertex(edge + 1), t - static_cast<double>(edge));
}

double PolylineCurve::ParameterOf(Point2 point) const {
    double best = 0;
    double bestDistance = -1;
    for (size_t edge = 0; edge < EdgeCount(); ++edge) {
        const double t = SegmentParameter(Vertex(edge), Vertex(edge + 1), point);
        const Point2 at = PointAt(static_cast<double>(edge) + t);
        const double distance = Distance(point, at);
        // The first of equals wins; two distances beyond the largest double are both infinite.
        if (bestDistance >= 0 && distance >= bestDistance && (std::isfinite(distance) || NoNearerFar(point, at, PointAt(best))))
            continue;
        best = static_cast<double>(edge) + t;
        bestDistance = distance;
    }
    return best;
}

Box2 PolylineCurve::Bounds() const {
    Box2 box;
    for (Point2 vertex : Vertices) box.Include(vertex);
    return box;
}

PolylineCurve PolylineCurve::Transformed(const Transform2d& transform) const {
    PolylineCurve moved{{}, Closed};
    moved.Vertices.reserve(Vertices.size());
    for (Point2 vertex : Vertices) moved.Vertices.push_back(transform.Apply(vertex));
    return moved;
}

PolylineCurve RectangleCurve::AsPolyline() const {
    const Point2 along{std::cos(Angle), std::sin(Angle)};
    const Point2 across = along.Perpendicular(Orientation != 0);
    const Point2 far = Anchor + along * Width;
    return {{Anchor, far, far + across * Height, Anchor + across * Height}, true};
}

RectangleCurve RectangleCurve::Transformed(const Transform2d& transform) const {
    const Point2 along{std::cos(Angle), std::sin(Angle)};
    const Point2 width = transform.ApplyToVector(along * Width);
    const Point2 height = transform.ApplyToVector(along.Perpendicular(Orientation != 0) * Height);
    RectangleCurve moved = *this;
    moved.Anchor = transform.Apply(Anchor);
    moved.Width = width.Length();
    moved.Height = height.Length();
    const Point2 direction = transform.ApplyToVector(along);
    moved.Angle = std::atan2(direction.Y, direction.X);
    if (transform.IsReflected()) moved.Orientation = Orientation != 0 ? 0 : 1;
    return moved;
}
