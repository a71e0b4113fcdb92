#include "platform/engine/geometry/LinearCurves2d.h"

#include <algorithm>
#include <cmath>

double SegmentParameter(Point2 a, Point2 b, Point2 point) {
    const Point2 edge = b - a;
    const double squared = edge.X * edge.X + edge.Y * edge.Y;
    if (squared == 0) return 0;
    const Point2 offset = point - a;
    return std::clamp((offset.X * edge.X + offset.Y * edge.Y) / squared, 0.0, 1.0);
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
    const Point2 a = Vertex(edge);
    return a + (Vertex(edge + 1) - a) * (t - static_cast<double>(edge));
}

double PolylineCurve::ParameterOf(Point2 point) const {
    double best = 0;
    double bestDistance = -1;
    for (size_t edge = 0; edge < EdgeCount(); ++edge) {
        const double t = SegmentParameter(Vertex(edge), Vertex(edge + 1), point);
        const double distance = Distance(point, PointAt(static_cast<double>(edge) + t));
        if (bestDistance >= 0 && distance >= bestDistance) continue;  // the first of equals wins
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
