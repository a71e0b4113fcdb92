#include "platform/engine/geometry/CurveQueries2d.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>

namespace {

// A step this small against the curve's parameter range measures its direction.
constexpr double kDirectionStep = 1e-6;
// Points closer than this count as one, and a point this close to a curve lies on it.
constexpr double kTouching = 1e-9;

struct Segment {
    Point2 From;
    Point2 To;
};

// The straight edges of a linear curve, in the order it runs; nothing for a point or a conic.
std::vector<Segment> EdgesOf(const Curve2d& curve) {
    const auto edges = [](const PolylineCurve& polyline) {
        std::vector<Segment> segments;
        const size_t count = polyline.Vertices.size();
        for (size_t index = 0; index + 1 < count; ++index)
            segments.push_back({polyline.Vertices[index], polyline.Vertices[index + 1]});
        if (polyline.Closed && count > 1) segments.push_back({polyline.Vertices.back(), polyline.Vertices.front()});
        return segments;
    };
    return std::visit(
        [&](const auto& c) -> std::vector<Segment> {
            using Kind = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<Kind, PolylineCurve>) return edges(c);
            if constexpr (std::is_same_v<Kind, LineCurve> || std::is_same_v<Kind, RectangleCurve>)
                return edges(c.AsPolyline());
            return {};
        },
        curve);
}

// The parameters along each of two segments where they cross, or nothing when they run parallel:
// for segments whose differences or cross products overflow. On quarters of the coordinates, with
// each direction made a unit vector (which leaves the parameters as they are), so the cross
// products stay below the largest double; the directions are parallel when the sine of the angle
// between them is below the touching distance.
std::optional<std::pair<double, double>> FarCrossingOf(const Segment& first, const Segment& second) {
    const Point2 along = first.To * kFarScale - first.From * kFarScale;
    const Point2 other = second.To * kFarScale - second.From * kFarScale;
    const Point2 between = second.From * kFarScale - first.From * kFarScale;
    const double alongLength = along.Length(), otherLength = other.Length();
    const Point2 alongUnit{along.X / alongLength, along.Y / alongLength};
    const Point2 otherUnit{other.X / otherLength, other.Y / otherLength};
    const double sine = Cross(alongUnit, otherUnit);
    if (!(std::abs(sine) >= kTouching)) return std::nullopt;  // parallel, or a segment without length
    return std::pair{Cross(between, otherUnit) / sine / alongLength, Cross(between, alongUnit) / sine / otherLength};
}

// Where two segments cross, as the parameter along the first (0 to 1); nothing when they do not
// or run parallel.
std::optional<double> CrossingOf(const Segment& first, const Segment& second) {
    const Point2 along = first.To - first.From;
    const Point2 other = second.To - second.From;
    const double denominator = Cross(along, other);
    const Point2 between = second.From - first.From;
    const double alongCross = Cross(between, other), otherCross = Cross(between, along);
    double t = 0, u = 0;
    if (std::isfinite(denominator) && std::isfinite(alongCross) && std::isfinite(otherCross)) {
        if (std::abs(denominator) < kTouching) return std::nullopt;
        t = alongCross / denominator;
        u = otherCross / denominator;
    } else {
        const auto far = FarCrossingOf(first, second);
        if (!far) return std::nullopt;
        std::tie(t, u) = *far;
    }
    const double slack = kTouching;
    if (!(t >= -slack && t <= 1 + slack && u >= -slack && u <= 1 + slack)) return std::nullopt;
    return std::clamp(t, 0.0, 1.0);
}

// Where a segment meets a conic, in the order the segment runs. The conic is mapped to the unit
// circle (an affine map keeps a segment a segment), where the crossings lie either side of the foot
// of the perpendicular from the centre: found from there, and mapped back, they keep the precision
// of the conic's own size however far the segment's ends lie (a quadratic in the parameter along the
// segment would cancel away all of it). A point counts only where the conic's sweep holds it.
std::vector<Point2> CrossingsOf(const Segment& segment, const ConicCurve& conic) {
    const Point2 major = conic.MajorAxis;
    const Point2 minor = conic.MinorAxis();
    const auto local = [&](Point2 point) {
        const Point2 offset = point - conic.Centre;
        return Point2{(offset.X * major.X + offset.Y * major.Y) / (major.X * major.X + major.Y * major.Y),
                      (offset.X * minor.X + offset.Y * minor.Y) / (minor.X * minor.X + minor.Y * minor.Y)};
    };
    const Point2 from = local(segment.From);
    // On quarters, so that the difference of two far ends stays below the largest double.
    const Point2 quarter = local(segment.To) * kFarScale - from * kFarScale;
    const double quarterLength = quarter.Length();
    if (!(16 * quarterLength * quarterLength >= kTouching) || !std::isfinite(quarterLength)) return {};
    const Point2 unit = quarter * (1 / quarterLength);
    const double offset = Cross(from, unit);  // the centre's distance from the segment's line, signed
    if (!(std::abs(offset) <= 1)) return {};  // passes the conic by, or no number
    const Point2 foot{unit.Y * offset, -unit.X * offset};
    const double halfChord = std::sqrt(1 - offset * offset);
    std::vector<Point2> points;
    for (const double side : {-halfChord, halfChord}) {
        const Point2 at = foot + unit * side;
        const Point2 run = at - from;
        const double t = (run.X * unit.X + run.Y * unit.Y) * kFarScale / quarterLength;  // along the segment, 0 to 1
        if (!(t >= -kTouching && t <= 1 + kTouching)) continue;
        const Point2 point = conic.Centre + major * at.X + minor * at.Y;
        // A point of the whole conic maps back onto itself only inside the sweep.
        const double slack = kTouching * std::max(1.0, conic.MajorRadius());
        if (Distance(conic.PointAt(conic.ParameterOf(point)), point) > slack) continue;
        if (!points.empty() && Distance(points.back(), point) < kTouching) continue;  // a tangent
        points.push_back(point);
    }
    return points;
}

// The crossings of one edge with the other curve, in the order the edge runs.
std::vector<Point2> EdgeCrossings(const Segment& edge, const Curve2d& other) {
    if (const auto* conic = std::get_if<ConicCurve>(&other)) return CrossingsOf(edge, *conic);
    std::vector<double> parameters;
    for (const Segment& otherEdge : EdgesOf(other))
        if (const auto t = CrossingOf(edge, otherEdge)) parameters.push_back(*t);
    std::sort(parameters.begin(), parameters.end());
    std::vector<Point2> points;
    for (const double t : parameters) points.push_back(PointAlong(edge.From, edge.To, t));
    return points;
}

void AddDistinct(std::vector<Point2>& points, Point2 point) {
    for (const Point2& known : points)
        if (Distance(known, point) < kTouching) return;
    points.push_back(point);
}

}  // namespace

std::optional<Point2> DirectionAt(const Curve2d& curve, double parameter) {
    const ParameterSpan span = RangeOf(curve);
    const double step = kDirectionStep * std::max(1.0, std::abs(span.End - span.Start));
    const double low = std::min(span.Start, span.End), high = std::max(span.Start, span.End);
    const Point2 ahead = PointAt(curve, std::min(parameter + step, high));
    const Point2 behind = PointAt(curve, std::max(parameter - step, low));
    const Point2 change = ahead - behind;
    const double length = change.Length();
    if (std::isinf(length)) {  // the two points lie further apart than the largest double: their quarters do not
        const Point2 quarter = ahead * kFarScale - behind * kFarScale;
        return quarter * (1 / quarter.Length());
    }
    if (length < kTouching * step) return std::nullopt;
    return change * (1 / length);
}

std::vector<Point2> Intersections(const Curve2d& first, const Curve2d& second) {
    const bool firstConic = std::holds_alternative<ConicCurve>(first);
    const bool secondConic = std::holds_alternative<ConicCurve>(second);
    if (firstConic && secondConic) throw std::invalid_argument("The engine does not intersect two conics");
    std::vector<Point2> points;
    if (const auto* point = std::get_if<PointCurve>(&first)) {
        if (Distance(point->At, PointAt(second, ParameterOf(second, point->At))) < kTouching) points.push_back(point->At);
        return points;
    }
    if (std::holds_alternative<PointCurve>(second)) {
        const Point2 at = std::get<PointCurve>(second).At;
        if (Distance(at, PointAt(first, ParameterOf(first, at))) < kTouching) points.push_back(at);
        return points;
    }
    if (firstConic) {
        // Along the conic: the crossings found from the other side, ordered by the conic's parameter.
        points = Intersections(second, first);
        std::sort(points.begin(), points.end(),
                  [&](Point2 a, Point2 b) { return ParameterOf(first, a) < ParameterOf(first, b); });
        return points;
    }
    for (const Segment& edge : EdgesOf(first))
        for (const Point2 point : EdgeCrossings(edge, second)) AddDistinct(points, point);
    return points;
}
