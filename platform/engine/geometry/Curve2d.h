#pragma once
// Any of the engine's curves as one value, for geometry objects that may hold any kind: the
// operations every curve has, whatever its kind.

#include <variant>

#include "platform/engine/geometry/ConicCurve2d.h"
#include "platform/engine/geometry/LinearCurves2d.h"

using Curve2d = std::variant<PointCurve, LineCurve, PolylineCurve, RectangleCurve, ConicCurve>;

/// How far the point lies from the nearest point of the curve.
template <class Curve>
double DistanceTo(const Curve& curve, Point2 point) {
    return Distance(point, curve.PointAt(curve.ParameterOf(point)));
}

inline ParameterSpan RangeOf(const Curve2d& curve) {
    return std::visit([](const auto& c) { return c.Range(); }, curve);
}
inline Point2 PointAt(const Curve2d& curve, double parameter) {
    return std::visit([&](const auto& c) { return c.PointAt(parameter); }, curve);
}
inline double ParameterOf(const Curve2d& curve, Point2 point) {
    return std::visit([&](const auto& c) { return c.ParameterOf(point); }, curve);
}
inline Curve2d Transformed(const Curve2d& curve, const Transform2d& transform) {
    return std::visit([&](const auto& c) { return Curve2d(c.Transformed(transform)); }, curve);
}
