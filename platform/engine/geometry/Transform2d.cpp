/*
 * Does the plane arithmetic: boxes grow by their corners, and a turn, scaling or mirror image
 * about a point is a product of three transforms: shift that point to the origin, apply the linear
 * part, shift back. The left factor acts first, so the order of the three matters. A zero
 * direction or a transform without an inverse goes to ThrowEngineArgumentError.
 */
#include "platform/engine/geometry/Transform2d.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/EngineCalls.h"

namespace {

// Entries closer than this, relative to their size, count as equal: rounding in a chain of
// products and inverses stays far below it, any change a user makes far above.
constexpr double kRelativeTolerance = 1e-9;

// The floor of 1.0 makes the tolerance absolute for small entries, so 0 and 1e-10 are equal; at
// 1,000,000 the allowed gap is 0.001.
bool Near(double a, double b) { return std::abs(a - b) <= kRelativeTolerance * std::max({1.0, std::abs(a), std::abs(b)}); }

}  // namespace

double Point2::Length() const { return std::hypot(X, Y); }

double Distance(Point2 a, Point2 b) { return (a - b).Length(); }

double Cross(Point2 a, Point2 b) { return a.X * b.Y - a.Y * b.X; }

void Box2::Include(Point2 point) {
    if (Empty) {
        *this = {point.X, point.Y, point.X, point.Y, false};
        return;
    }
    XMin = std::min(XMin, point.X);
    YMin = std::min(YMin, point.Y);
    XMax = std::max(XMax, point.X);
    YMax = std::max(YMax, point.Y);
}

void Box2::Include(const Box2& box) {
    // The zeros held by an empty box are no real corner; including them would stretch this box to
    // the origin.
    if (box.Empty) return;
    Include(Point2{box.XMin, box.YMin});
    Include(Point2{box.XMax, box.YMax});
}

double Box2::DistanceTo(Point2 point) const {
    if (Empty) return std::numeric_limits<double>::infinity();
    // The gap along x, 0 between the sides: for a box from 0 to 10, x = 13 gives max(-13, 0, 3) =
    // 3.
    const double dx = std::max({XMin - point.X, 0.0, point.X - XMax});
    const double dy = std::max({YMin - point.Y, 0.0, point.Y - YMax});
    return std::hypot(dx, dy);
}

Transform2d Transform2d::Rotation(double angle, Point2 centre) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return Translation(-centre.X, -centre.Y) * Transform2d(c, s, -s, c, 0, 0) * Translation(centre.X, centre.Y);
}

Transform2d Transform2d::Scaling(double factor, Point2 centre) {
    return Translation(-centre.X, -centre.Y) * Transform2d(factor, 0, 0, factor, 0, 0) * Translation(centre.X, centre.Y);
}

Transform2d Transform2d::Reflection(Point2 on, Point2 direction) {
    const double length = direction.Length();
    if (length == 0) ThrowEngineArgumentError("A reflection needs a line with a direction");
    const double ux = direction.X / length;
    const double uy = direction.Y / length;
    // For direction (1, 1) c2 is 0 and s2 is 1, which swaps x and y.
    const double c2 = ux * ux - uy * uy;  // cos 2t and sin 2t of the line's angle t
    const double s2 = 2 * ux * uy;
    return Translation(-on.X, -on.Y) * Transform2d(c2, s2, s2, -c2, 0, 0) * Translation(on.X, on.Y);
}

Transform2d Transform2d::operator*(const Transform2d& o) const {
    return {a_ * o.a_ + b_ * o.c_,        a_ * o.b_ + b_ * o.d_,        c_ * o.a_ + d_ * o.c_,
            c_ * o.b_ + d_ * o.d_,        e_ * o.a_ + f_ * o.c_ + o.e_, e_ * o.b_ + f_ * o.d_ + o.f_};
}

Transform2d Transform2d::Inverse() const {
    const double det = Determinant();
    // The finite test also stops a determinant that overflowed or is NaN.
    if (det == 0 || !std::isfinite(det)) ThrowEngineArgumentError("The transform has no inverse");
    const double a = d_ / det, b = -b_ / det, c = -c_ / det, d = a_ / det;
    // The shift is undone through the inverted linear part: x -> 2x + 6 gives a = 0.5 and shift
    // -3, so 1 goes to 8 and back to 1.
    return {a, b, c, d, -(e_ * a + f_ * c), -(e_ * b + f_ * d)};
}

bool Transform2d::NearlyEquals(const Transform2d& o) const {
    return Near(a_, o.a_) && Near(b_, o.b_) && Near(c_, o.c_) && Near(d_, o.d_) && Near(e_, o.e_) && Near(f_, o.f_);
}

std::array<double, 16> Transform2d::Entries() const {
    return {a_, b_, 0, 0, c_, d_, 0, 0, 0, 0, 1, 0, e_, f_, 0, 1};
}
