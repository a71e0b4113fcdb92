#pragma once
// The straight-edged primitives of the in-memory engine: points, lines, line strings and
// rectangles, each a curve value (LinearCurves2d.h) behind its kind's interface.

#include "platform/engine/EngineGapping.h"
#include "platform/engine/EnginePrimitive.h"

class EnginePoint : public EngineCurveObject<PointCurve>, public IRuzPoint {
public:
    using EngineCurveObject::EngineCurveObject;
    double X() override;
    void SetX(double x) override;
    double Y() override;
    void SetY(double y) override;
    void SetOrigin(double x, double y) override;
};

class EngineLine : public EngineCurveObject<LineCurve>, public IRuzLine {
public:
    using EngineCurveObject::EngineCurveObject;
    void GetStartPoint(double& x, double& y) override;
    void SetStartPoint(double x, double y) override;
    void GetEndPoint(double& x, double& y) override;
    void SetEndPoint(double x, double y) override;
};

class EngineLineString : public EngineCurveObject<PolylineCurve>, public IRuzLineString {
public:
    using EngineCurveObject::EngineCurveObject;
    int32_t VertexCount() override;
    void GetVertex(int32_t index, double& x, double& y) override;
    void SetVertex(int32_t index, double x, double y) override;
    void SetVertices(int32_t pointCount, const VariantArray<double>& coordinates) override;
    std::shared_ptr<IRuzGappingStyle> GappingStyle() override;

    /// Takes the gapping style, in place of any it had (not counted).
    void SetGapping(std::shared_ptr<EngineGappingStyle> gapping) { gapping_ = std::move(gapping); }
    /// The gapping style; nothing until one was attached (not counted).
    const std::shared_ptr<EngineGappingStyle>& Gapping() const { return gapping_; }
    /// Cuts a gap between two positions along the line (0 its start, 1 its second vertex, ...), as
    /// the editor does where lines cross, giving the line a gapping style first when it has none.
    /// Not counted.
    void CutGap(double start, double finish) {
        if (!gapping_) gapping_ = std::make_shared<EngineGappingStyle>(Counter());
        gapping_->PutGap(Shape().PointAt(start), Shape().PointAt(finish));
    }
    void TakeShapeOf(EngineGraphic& original) override;

protected:
    void MoveShape(const Transform2d& change) override;

private:
    Point2& VertexAt(int32_t index);

    std::shared_ptr<EngineGappingStyle> gapping_;
};

class EngineRectangle : public EngineCurveObject<RectangleCurve>, public IRuzRectangle {
public:
    using EngineCurveObject::EngineCurveObject;
    void GetAnchorPoint(double& x, double& y) override;
    void SetAnchorPoint(double x, double y) override;
    double Width() override;
    void SetWidth(double width) override;
    double Height() override;
    void SetHeight(double height) override;
    double Angle() override;
    void SetAngle(double angle) override;
    int32_t Orientation() override;
    void SetOrientation(int32_t orientation) override;
};

/// The points whose x and y alternate in the array from its first element: `count` numbers, which
/// must be even and no more than the array holds, else it fails (5).
std::vector<Point2> PointsFromCoordinates(int32_t count, const VariantArray<double>& coordinates);
