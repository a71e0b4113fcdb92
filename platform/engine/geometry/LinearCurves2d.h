#pragma once
// The straight-edged curves of the engine as plain values: a point, a line, a line string (open or
// closed) and a rectangle. Each has a parameter range, the point at a parameter, the parameter of
// the nearest point, its bounding box and its image under a transform.
//
// Parameters count edges: a line runs from 0 at its start to 1 at its end, a line string from 0 at
// its first vertex to n - 1 at its last (n for a closed one, back at the first), a rectangle from
// 0 at its anchor round its four corners to 4. A point's range is 0 to 0. Parameters outside the
// range are taken as its nearer end.
//
// Finite coordinates of any size, up to the largest double, give finite parameters and points:
// where an edge's squared length, or even the difference of two coordinates, would overflow, the
// few such edges are measured on quarters of their coordinates instead (exact, a power of two),
// and ordinary ones exactly as before.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/geometry/Transform2d.h"

struct ParameterSpan {
    double Start = 0;
    double End = 0;
};

struct PointCurve {
    Point2 At;

    ParameterSpan Range() const { return {}; }
    Point2 PointAt(double) const { return At; }
    double ParameterOf(Point2) const { return 0; }
    Box2 Bounds() const;
    PointCurve Transformed(const Transform2d& transform) const { return {transform.Apply(At)}; }
};

struct PolylineCurve {
    std::vector<Point2> Vertices;
    bool Closed = false;

    ParameterSpan Range() const;
    /// The start when there are no vertices.
    Point2 PointAt(double parameter) const;
    double ParameterOf(Point2 point) const;
    Box2 Bounds() const;
    PolylineCurve Transformed(const Transform2d& transform) const;

private:
    Point2 Vertex(size_t index) const { return Vertices[index % Vertices.size()]; }
    size_t EdgeCount() const;
};

struct LineCurve {
    Point2 Start;
    Point2 End;

    ParameterSpan Range() const { return {0, 1}; }
    Point2 PointAt(double parameter) const { return AsPolyline().PointAt(parameter); }
    double ParameterOf(Point2 point) const { return AsPolyline().ParameterOf(point); }
    Box2 Bounds() const { return AsPolyline().Bounds(); }
    LineCurve Transformed(const Transform2d& transform) const { return {transform.Apply(Start), transform.Apply(End)}; }
    PolylineCurve AsPolyline() const { return {{Start, End}, false}; }
};

/// A rectangle: its anchor corner, the width along `Angle` (radians) and the height a quarter turn
/// from there, anticlockwise when `Orientation` is 1 and clockwise when it is 0. Its edges run from
/// the anchor along the width first.
struct RectangleCurve {
    Point2 Anchor;
    double Width = 0;
    double Height = 0;
    double Angle = 0;
    int32_t Orientation = 1;

    ParameterSpan Range() const { return {0, 4}; }
    Point2 PointAt(double parameter) const { return AsPolyline().PointAt(parameter); }
    double ParameterOf(Point2 point) const { return AsPolyline().ParameterOf(point); }
    Box2 Bounds() const { return AsPolyline().Bounds(); }
    /// Exact for shifts, rotations, reflections and uniform scalings; other transforms keep the
    /// lengths of the images of the two edges and square the corner again.
    RectangleCurve Transformed(const Transform2d& transform) const;
    /// The corners from the anchor, in the order the edges run.
    PolylineCurve AsPolyline() const;
};

/// The scale far coordinates are measured at: times this (exact, a power of two) any two finite
/// coordinates differ by at most half the largest double, so their differences, lengths and dot
/// products with unit vectors cannot overflow.
inline constexpr double kFarScale = 0.25;

/// The parameter along a to b (0 to 1) of the point of that segment nearest to `point`; 0 when a
/// and b coincide. Finite for any finite points, even where the segment's squared length or the
/// difference of two coordinates would overflow (coordinates beyond about 1e154).
double SegmentParameter(Point2 a, Point2 b, Point2 point);

/// The point `fraction` of the way from a to b: a + (b - a) * fraction, finite for finite points
/// and a fraction from 0 to 1 even where b - a overflows.
Point2 PointAlong(Point2 a, Point2 b, double fraction);
