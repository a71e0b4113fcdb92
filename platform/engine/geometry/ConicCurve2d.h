#pragma once
// Circles, arcs, ellipses and elliptical arcs as one plain value: an elliptical arc with a centre,
// a major semi-axis (a vector from the centre), the ratio of minor to major axis, an orientation,
// and a start angle and sweep. The point at angle t is
//
//   centre + cos t * major + sin t * minor,   minor = ratio * major turned a quarter turn
//
// anticlockwise when `Orientation` is 1 and clockwise when it is 0, so a growing angle travels the
// curve in the direction of its orientation. Angles are these parameters (radians from the major
// axis, in the curve's own sense of travel), and the parameter range is StartAngle to StartAngle +
// SweepAngle; a closed curve sweeps a full turn. A circle is the case of ratio 1.

#include <cstdint>
#include <numbers>

#include "platform/engine/geometry/LinearCurves2d.h"

struct ConicCurve {
    static constexpr double kFullTurn = 2 * std::numbers::pi;

    Point2 Centre;
    Point2 MajorAxis{1, 0};
    double Ratio = 1;
    int32_t Orientation = 1;
    double StartAngle = 0;
    double SweepAngle = kFullTurn;

    static ConicCurve Circle(Point2 centre, double radius);
    /// The anticlockwise arc round the centre from the start point to the end point; the radius is
    /// the start point's distance. Equal ends give the full circle.
    static ConicCurve ArcThrough(Point2 centre, Point2 start, Point2 end);
    static ConicCurve Ellipse(Point2 centre, Point2 majorAxis, double ratio, int32_t orientation);
    /// An elliptical arc from the start angle to the end angle in its sense of travel, at most a full
    /// turn; an end not beyond the start adds a turn (equal angles give the full ellipse).
    static ConicCurve EllipticalArc(Point2 centre, Point2 majorAxis, double ratio, int32_t orientation,
                                    double startAngle, double endAngle);

    Point2 MinorAxis() const { return MajorAxis.Perpendicular(Orientation != 0) * Ratio; }
    double MajorRadius() const { return MajorAxis.Length(); }
    double MinorRadius() const { return Ratio * MajorRadius(); }
    Point2 StartPoint() const { return PointAt(StartAngle); }
    Point2 EndPoint() const { return PointAt(StartAngle + SweepAngle); }

    ParameterSpan Range() const { return {StartAngle, StartAngle + SweepAngle}; }
    Point2 PointAt(double angle) const;
    /// The angle of the point as seen on the curve (exact for points on it and for any point of a
    /// circle; elsewhere the angle of the point's scaled position), moved into the range, or the
    /// nearer end when it falls outside.
    double ParameterOf(Point2 point) const;
    Box2 Bounds() const;
    /// Exact for shifts, rotations, reflections and uniform scalings (a reflection turns the
    /// orientation, so every angle keeps its point); other transforms keep the images of the axes.
    ConicCurve Transformed(const Transform2d& transform) const;

    /// The same curve with its start moved to the angle of `point` and its end kept.
    ConicCurve WithStartAt(Point2 point) const;
    /// The same curve with its end moved to the angle of `point` and its start kept.
    ConicCurve WithEndAt(Point2 point) const;
    /// The curve travelled the other way between the same start and end points: for an arc the
    /// complement of the old one; a closed curve stays closed.
    ConicCurve WithOrientation(int32_t orientation) const;

private:
    /// The angle of the point in (-pi, pi], without regard to the range.
    double AngleOf(Point2 point) const;
    bool Contains(double angle) const;
};

/// The angle turned from `from` to `to` in the positive sense, in (0, 2 pi]: equal angles give a
/// full turn.
double SweepBetween(double from, double to);
