#pragma once
// The engine's geometry services as the library sees them: transforms, and geometries that stand
// apart from any drawing object. The library makes them through the application's
// GeometryServices, reads a drawing object's geometry with GetGeometry and hands one back with
// SetGeometry. Numbers in the comments are the engine's dispatch numbers, for following a caller
// that names them.
//
// Transforms are 2D affine with row vectors: a point is transformed as point x M, the shift sits in
// the last row (entries 12 and 13 of the 4 x 4 matrix), and Product(A, B) = A x B applies A first.
//
//   auto t = services->CreateTransform();  t->SetRotation(angle, 0, 0);
//   auto placed = t->Product(shift);        // rotate, then shift

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/automation/AutomationObject.h"
#include "foundation/automation/Variant.h"

class IRuzLineGeometry;

/// A direction the engine hands out, such as a curve's normal.
class IRuzVector : public virtual AutomationObject {
public:
    /// The direction's angle in radians, in (-pi, pi]. (6)
    virtual double Angle() = 0;
};

class IRuzTransform : public virtual AutomationObject {
public:
    /// True when the transform turns the plane over (a reflection, possibly among others). (3)
    virtual bool IsReflected() = 0;
    /// Becomes the shift by (dx, dy). (6)
    virtual void SetTranslation(double dx, double dy) = 0;
    /// Becomes the anticlockwise rotation by `angle` radians about (x, y). (7)
    virtual void SetRotation(double angle, double x, double y) = 0;
    /// Becomes the uniform scaling by `factor` about (x, y). (8)
    virtual void SetScaling(double factor, double x, double y) = 0;
    /// Becomes the mirror image in the line through the line geometry's two points; fails (5) when
    /// they coincide or the argument is no line geometry of this engine. (9)
    virtual void SetReflection(const std::shared_ptr<IRuzLineGeometry>& line) = 0;
    /// A new transform: this one, then `other`. Fails (5) for a transform of another engine. (16)
    virtual std::shared_ptr<IRuzTransform> Product(const std::shared_ptr<IRuzTransform>& other) = 0;
    /// True when every entry equals the other's within a small tolerance relative to its size. (17)
    virtual bool IsEqual(const std::shared_ptr<IRuzTransform>& other) = 0;
    /// A new transform that undoes this one; fails (5) when there is none. (18)
    virtual std::shared_ptr<IRuzTransform> Inverse() = 0;
    /// The 4 x 4 matrix, row by row; entries 12 and 13 are the shift. (19)
    virtual std::array<double, 16> GetMatrix() = 0;
};

/// A curve with a parameter along it: lines, arcs, circles, ellipses, line strings, rectangles, and
/// the point geometry (Type ruzPointGeometry2d), whose range is the single parameter 0.
class IRuzGeometry : public virtual AutomationObject {
public:
    /// The kind of geometry.
    virtual int32_t Type() = 0;
    /// The parameters at the curve's start and end.
    virtual void GetParameterRange(double& start, double& end) = 0;
    /// True when the parameter lies within start..end (a small tolerance allowed).
    virtual bool IsParameterInRange(double parameter, double start, double end) = 0;
    /// The parameter of the curve's point nearest to (x, y); a point on the curve gives back its own.
    virtual double GetParameterFromPoint(double x, double y) = 0;
    /// The point at the parameter.
    virtual void GetPointFromParameter(double parameter, double& x, double& y) = 0;
    /// Moves the geometry by the transform. Fails (5) for a transform of another engine. (18)
    virtual void Transform(const std::shared_ptr<IRuzTransform>& transform) = 0;
    /// How far (x, y) lies from the curve; `parameter` receives the parameter of the nearest point.
    virtual double MinDistanceFromPoint(double x, double y, double& parameter) = 0;
    double MinDistanceFromPoint(double x, double y) {
        double parameter = 0;
        return MinDistanceFromPoint(x, y, parameter);
    }
    /// `parameter` receives that of the curve's point nearest to (x, y); the distance comes back. (35)
    virtual double NearestPoint(double x, double y, double& parameter) = 0;
    /// The normal at the parameter: the direction of travel turned a quarter turn anticlockwise.
    /// Fails (5) where the curve has no length. (32)
    virtual std::shared_ptr<IRuzVector> GetNormal(double parameter) = 0;
    /// A new geometry of the same kind and curve. (21)
    virtual std::shared_ptr<IRuzGeometry> Copy() = 0;
    /// The points at the start and the end of the parameter range. (30)
    virtual void GetEndPoints(double& startX, double& startY, double& endX, double& endY) = 0;
    /// Where the curve meets `other`, in the order the points lie along this curve: `count` points,
    /// their x and y alternating in `coordinates`. Fails (5) for a geometry of another engine and
    /// for two conics. (31)
    virtual void Intersect(const std::shared_ptr<IRuzGeometry>& other, int32_t& count,
                           std::vector<double>& coordinates) = 0;
};

/// The point geometry (Type ruzPointGeometry2d).
class IRuzPointGeometry : public virtual IRuzGeometry {
public:
    virtual double X() = 0;
    virtual double Y() = 0;
};

class IRuzLineStringGeometry : public virtual IRuzGeometry {
public:
    /// (1)
    virtual int32_t VertexCount() = 0;
    /// The vertex at a 1-based index; fails (9) outside 1..VertexCount. (12)
    virtual void GetVertex(int32_t index, double& x, double& y) = 0;
    /// Becomes the line string through `pointCount` points whose x and y alternate in the array;
    /// fails (5) when the array holds fewer than 2 x pointCount numbers. (10)
    virtual void SetVertices(int32_t pointCount, const VariantArray<double>& coordinates) = 0;
};

class IRuzCircleGeometry : public virtual IRuzGeometry {
public:
    /// Becomes the full circle round (xc, yc) of that radius, starting on its right. (8)
    virtual void SetCircle(double xc, double yc, double radius) = 0;
};

class IRuzLineGeometry : public virtual IRuzGeometry {
public:
    /// Becomes the line from (x1, y1) to (x2, y2). (11)
    virtual void SetEndPoints(double x1, double y1, double x2, double y2) = 0;
    /// The angle of the line's direction in radians, in (-pi, pi]. (2)
    virtual double Angle() = 0;
    /// Becomes the line from (x, y) of that length in the direction `angle`. (12)
    virtual void SetByAngle(double x, double y, double angle, double length) = 0;
};

class IRuzRectangleGeometry : public virtual IRuzGeometry {
public:
    /// Becomes the rectangle with its anchor corner at (x, y), the width along `angle` and the height
    /// a quarter turn from there (orientation 1 anticlockwise, 0 clockwise). (15)
    virtual void SetRectangle(double x, double y, double width, double height, double angle,
                              int32_t orientation) = 0;
};

class IRuzEllipticalArcGeometry : public virtual IRuzGeometry {
public:
    /// Becomes the arc of the ellipse round (xc, yc) with the major semi-axis (xm, ym) taken from
    /// the centre and that minor-to-major ratio, from the start angle to the end angle, which are
    /// measured from the major axis in the sense of the orientation (1 anticlockwise, 0 clockwise).
    virtual void SetEllipticalArc(double xc, double yc, double xm, double ym, double ratio, int32_t orientation,
                                  double startAngle, double endAngle) = 0;
};

/// The application's factory of transforms and geometries. (application 80)
class IRuzGeometryServices : public virtual AutomationObject {
public:
    /// A new identity transform. (11)
    virtual std::shared_ptr<IRuzTransform> CreateTransform() = 0;
    /// A new line from (0, 0) to (1, 0).
    virtual std::shared_ptr<IRuzLineGeometry> CreateLineGeometry2d() = 0;
    /// A new rectangle with nothing set: anchor (0, 0), no width or height. (5)
    virtual std::shared_ptr<IRuzRectangleGeometry> CreateRectangleGeometry2d() = 0;
    /// A new full unit circle, to be set as an elliptical arc.
    virtual std::shared_ptr<IRuzEllipticalArcGeometry> CreateEllipticalArcGeometry2d() = 0;
    /// A new line string without vertices. (9)
    virtual std::shared_ptr<IRuzLineStringGeometry> CreateLineStringGeometry2d() = 0;
    /// A new unit circle round the origin.
    virtual std::shared_ptr<IRuzCircleGeometry> CreateCircleGeometry2d() = 0;
};
