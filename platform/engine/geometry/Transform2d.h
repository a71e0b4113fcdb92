#pragma once
// Plane points, boxes and affine transforms: the pure arithmetic under the engine's geometry. The
// engine uses row vectors, so a point is transformed as point x M with the shift in the last row,
// and the product A x B applies A first, then B. In the 4 x 4 form that callers read, entries 12
// and 13 hold the shift:
//
//   | a b 0 0 |      Rotation(t) = | cos t  sin t |      (x, y) x M = (a x + c y + e, b x + d y + f)
//   | c d 0 0 |                    | -sin t cos t |
//   | 0 0 1 0 |
//   | e f 0 1 |

#include <array>

struct Point2 {
    double X = 0;
    double Y = 0;

    Point2 operator+(Point2 other) const { return {X + other.X, Y + other.Y}; }
    Point2 operator-(Point2 other) const { return {X - other.X, Y - other.Y}; }
    Point2 operator*(double factor) const { return {X * factor, Y * factor}; }
    bool operator==(const Point2&) const = default;

    double Length() const;
    /// The vector turned a quarter turn: anticlockwise when `anticlockwise`, else clockwise.
    Point2 Perpendicular(bool anticlockwise) const { return anticlockwise ? Point2{-Y, X} : Point2{Y, -X}; }
};

double Distance(Point2 a, Point2 b);
/// The z part of the cross product: positive when b lies anticlockwise of a.
double Cross(Point2 a, Point2 b);

/// An axis-aligned box; an empty box takes the first point or box it includes.
struct Box2 {
    double XMin = 0, YMin = 0, XMax = 0, YMax = 0;
    bool Empty = true;

    void Include(Point2 point);
    void Include(const Box2& box);
    /// How far the point lies outside the box; 0 inside or on it, and for an empty box the
    /// distance is infinite.
    double DistanceTo(Point2 point) const;
};

class Transform2d {
public:
    Transform2d() = default;
    Transform2d(double a, double b, double c, double d, double e, double f) : a_(a), b_(b), c_(c), d_(d), e_(e), f_(f) {}

    static Transform2d Translation(double dx, double dy) { return {1, 0, 0, 1, dx, dy}; }
    /// Anticlockwise by `angle` radians about the centre.
    static Transform2d Rotation(double angle, Point2 centre = {});
    /// Uniform scaling by `factor` about the centre.
    static Transform2d Scaling(double factor, Point2 centre = {});
    /// The mirror image in the line through `on` along `direction`; fails (error 5) for a zero direction.
    static Transform2d Reflection(Point2 on, Point2 direction);

    /// This x other: this transform first, then the other.
    Transform2d operator*(const Transform2d& other) const;
    /// Fails (error 5) when the transform flattens the plane and so has no inverse.
    Transform2d Inverse() const;
    /// Entry by entry within a tolerance relative to each entry's size.
    bool NearlyEquals(const Transform2d& other) const;

    Point2 Apply(Point2 point) const { return {a_ * point.X + c_ * point.Y + e_, b_ * point.X + d_ * point.Y + f_}; }
    /// The linear part only, for directions and lengths.
    Point2 ApplyToVector(Point2 vector) const { return {a_ * vector.X + c_ * vector.Y, b_ * vector.X + d_ * vector.Y}; }
    double Determinant() const { return a_ * d_ - b_ * c_; }
    bool IsReflected() const { return Determinant() < 0; }
    Point2 Shift() const { return {e_, f_}; }
    /// The 4 x 4 form, row by row.
    std::array<double, 16> Entries() const;

private:
    double a_ = 1, b_ = 0, c_ = 0, d_ = 1, e_ = 0, f_ = 0;
};
