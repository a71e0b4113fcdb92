#pragma once
// Engine geometries: a curve value (Curve2d) with the kind of geometry it is, behind IRuzGeometry.
// They stand apart from drawing objects: GetGeometry hands out a copy of an object's curve,
// SetGeometry copies one in, and the geometry services make new ones. Every geometry answers the
// distance, nearest point, normal, end points and crossings of its curve; points, lines, line
// strings, rectangles, circles and elliptical arcs add the members that read or set them.
//
// The kinds are told apart by `Type`. The point geometry's value is the one the library knows
// (RuzTypes.h); the others are this engine's own, and drawing objects take only geometries of their
// own kind.

#include <cstdint>
#include <memory>
#include <vector>

#include "UserServiceInclude/engine/IRuzGeometry.h"
#include "UserServiceInclude/engine/RuzTypes.h"
#include "platform/engine/EngineCalls.h"
#include "platform/engine/geometry/Curve2d.h"

/// The `Type` of each kind of geometry. They are handed to callers, so they must not change.
namespace EngineGeometryType {
constexpr int32_t Point = ruzPointGeometry2d;
constexpr int32_t Line = ruzCurveGeometryTypes[0];
constexpr int32_t Arc = ruzCurveGeometryTypes[1];
constexpr int32_t Circle = ruzCurveGeometryTypes[2];
constexpr int32_t Ellipse = ruzCurveGeometryTypes[3];
constexpr int32_t EllipticalArc = ruzCurveGeometryTypes[4];
constexpr int32_t LineString = ruzCurveGeometryTypes[5];
constexpr int32_t Rectangle = ruzCurveGeometryTypes[6];
}  // namespace EngineGeometryType

/// The kind of geometry a drawing object of that `Type` has; 0 for kinds without one.
int32_t GeometryTypeOf(int32_t objectType);

class EngineGeometry : public virtual IRuzGeometry, public EngineElement {
public:
    EngineGeometry(std::shared_ptr<EngineCalls> calls, int32_t type, Curve2d curve)
        : EngineElement(std::move(calls)), curve_(std::move(curve)), type_(type) {}

    int32_t Type() override;
    void GetParameterRange(double& start, double& end) override;
    bool IsParameterInRange(double parameter, double start, double end) override;
    double GetParameterFromPoint(double x, double y) override;
    void GetPointFromParameter(double parameter, double& x, double& y) override;
    void Transform(const std::shared_ptr<IRuzTransform>& transform) override;
    using IRuzGeometry::MinDistanceFromPoint;
    double MinDistanceFromPoint(double x, double y, double& parameter) override;
    double NearestPoint(double x, double y, double& parameter) override;
    std::shared_ptr<IRuzVector> GetNormal(double parameter) override;
    std::shared_ptr<IRuzGeometry> Copy() override;
    void GetEndPoints(double& startX, double& startY, double& endX, double& endY) override;
    void Intersect(const std::shared_ptr<IRuzGeometry>& other, int32_t& count, std::vector<double>& coordinates) override;

    /// The curve (not counted).
    const Curve2d& Curve() const { return curve_; }
    int32_t GeometryType() const { return type_; }

protected:
    Curve2d curve_;

private:
    int32_t type_;
};

class EngineLineGeometry : public EngineGeometry, public IRuzLineGeometry {
public:
    using EngineGeometry::EngineGeometry;
    void SetEndPoints(double x1, double y1, double x2, double y2) override;
    double Angle() override;
    void SetByAngle(double x, double y, double angle, double length) override;
};

class EnginePointGeometry : public EngineGeometry, public IRuzPointGeometry {
public:
    using EngineGeometry::EngineGeometry;
    double X() override;
    double Y() override;
};

class EngineLineStringGeometry : public EngineGeometry, public IRuzLineStringGeometry {
public:
    using EngineGeometry::EngineGeometry;
    int32_t VertexCount() override;
    void GetVertex(int32_t index, double& x, double& y) override;
    void SetVertices(int32_t pointCount, const VariantArray<double>& coordinates) override;
};

class EngineCircleGeometry : public EngineGeometry, public IRuzCircleGeometry {
public:
    using EngineGeometry::EngineGeometry;
    void SetCircle(double xc, double yc, double radius) override;
};

/// A direction handed out by a geometry.
class EngineVector : public IRuzVector, public EngineElement {
public:
    EngineVector(std::shared_ptr<EngineCalls> calls, double angle) : EngineElement(std::move(calls)), angle_(angle) {}
    double Angle() override;

private:
    double angle_;
};

class EngineRectangleGeometry : public EngineGeometry, public IRuzRectangleGeometry {
public:
    using EngineGeometry::EngineGeometry;
    void SetRectangle(double x, double y, double width, double height, double angle, int32_t orientation) override;
};

class EngineEllipticalArcGeometry : public EngineGeometry, public IRuzEllipticalArcGeometry {
public:
    using EngineGeometry::EngineGeometry;
    void SetEllipticalArc(double xc, double yc, double xm, double ym, double ratio, int32_t orientation,
                          double startAngle, double endAngle) override;
};

/// A new geometry of the kind holding the curve, with the members that kind has.
std::shared_ptr<EngineGeometry> MakeGeometry(std::shared_ptr<EngineCalls> calls, int32_t type, Curve2d curve);

/// The curve of a geometry of this engine and of the kind given; fails with 91 for nothing and
/// with 5 for a geometry of another kind or engine.
const Curve2d& GeometryCurve(const std::shared_ptr<IRuzGeometry>& geometry, int32_t type);

/// The line of a line geometry of this engine, failing as GeometryCurve does.
const LineCurve& LineValue(const std::shared_ptr<IRuzLineGeometry>& line);
