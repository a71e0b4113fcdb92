#pragma once
// Drawing objects as the library sees them: what every drawing object has (IRuzGraphic), the
// geometry of the primitives, and one interface per kind with the getters and setters of its
// shape. Callers tell kinds apart by `Type` (RuzTypes.h) and reach a kind's members through RuzAs,
// which fails with 438 for an object of another kind. Coordinates are the sheet's, angles radians.
// Orientation is 1 anticlockwise and 0 clockwise.
//
//   auto line = RuzAs<IRuzLine>(object);   line->GetStartPoint(x, y);

#include <cstdint>
#include <memory>
#include <vector>

#include "UserServiceInclude/engine/IRuzGeometry.h"
#include "UserServiceInclude/engine/IRuzObject.h"
#include "foundation/automation/Variant.h"

class IRuzDocument;
class IRuzGappingStyle;
class IRuzLinearStyle;

/// Every drawing object: the primitives, text boxes, symbols, smart labels and connectors.
class IRuzGraphic : public virtual IRuzObject {
public:
    /// The document the object lies in. (3)
    virtual std::shared_ptr<IRuzDocument> Document() = 0;
    /// The object's 1-based position among its holder's drawing objects; 0 for a part, such as a
    /// connector's line string. ("Index")
    virtual int32_t Index() = 0;
    /// The box round the object and everything it holds. (symbol 0x60010042)
    virtual void Range(double& xmin, double& ymin, double& xmax, double& ymax) = 0;
    /// A copy of the object's placement M (identity for an object placed by its coordinates alone).
    virtual std::shared_ptr<IRuzTransform> GetTransform() = 0;
    /// Sets M := T x M, moving the object and everything it holds with it, so that Transform(W x
    /// inverse(M)) leaves the object at W. Fails (5), changing nothing, when T x M would flatten
    /// the plane (it could never be undone) or T is of another engine. (symbol 0x60010041)
    virtual void Transform(const std::shared_ptr<IRuzTransform>& transform) = 0;
    /// The object's own line style, based on a style of the document; nothing when it has none.
    /// Text boxes have none and fail (438).
    virtual std::shared_ptr<IRuzLinearStyle> LinearStyle() = 0;
    /// Gives the object a style of its own based on the document style given (a copy of its
    /// colour, width and pattern, so later changes stay with this object); nothing takes the
    /// object's style away. Text boxes fail (438).
    virtual void SetLinearStyle(const std::shared_ptr<IRuzLinearStyle>& style) = 0;
    /// Draws the object beneath every other object of its holder.
    virtual void SendToBack() = 0;
    /// Draws the object above every other object of its holder.
    virtual void BringToFront() = 0;
    /// The objects that depend on this one: smart labels glued to it, connectors whose end sits on
    /// it, each once, in the order they came to depend on it.
    virtual std::vector<std::shared_ptr<IRuzObject>> Dependents() = 0;
};

/// A drawing object with a curve: points, lines, arcs, circles, ellipses, elliptical arcs, line
/// strings and rectangles.
class IRuzPrimitive : public virtual IRuzGraphic {
public:
    /// A copy of the object's curve, as a geometry of the matching kind.
    virtual std::shared_ptr<IRuzGeometry> GetGeometry() = 0;
    /// Takes the geometry's curve; fails (5) for a geometry of another kind or engine.
    virtual void SetGeometry(const std::shared_ptr<IRuzGeometry>& geometry) = 0;
};

class IRuzPoint : public virtual IRuzPrimitive {
public:
    virtual double X() = 0;
    virtual void SetX(double x) = 0;
    virtual double Y() = 0;
    virtual void SetY(double y) = 0;
    /// Moves the point to (x, y). (0x6001000B)
    virtual void SetOrigin(double x, double y) = 0;
};

class IRuzLine : public virtual IRuzPrimitive {
public:
    virtual void GetStartPoint(double& x, double& y) = 0;
    virtual void SetStartPoint(double x, double y) = 0;
    virtual void GetEndPoint(double& x, double& y) = 0;
    virtual void SetEndPoint(double x, double y) = 0;
};

/// Arcs, circles, ellipses and elliptical arcs: all of them elliptical arcs underneath (see the
/// kinds below). Angles are parameters measured from the major axis in the curve's own sense of
/// travel, so the end lies at StartAngle + SweepAngle. A member that would change an object into
/// another kind fails as a member that kind lacks (438): a circle or ellipse has no setters of
/// angles or ends, an arc or circle no setters of axis or ratio, an ellipse no radius.
class IRuzConic : public virtual IRuzPrimitive {
public:
    virtual void GetCenterPoint(double& x, double& y) = 0;
    /// Moves the curve without changing its shape.
    virtual void SetCenterPoint(double x, double y) = 0;
    /// Arcs and circles only.
    virtual double Radius() = 0;
    virtual void SetRadius(double radius) = 0;
    /// The major semi-axis as a vector from the centre.
    virtual void GetMajorAxis(double& x, double& y) = 0;
    virtual void SetMajorAxis(double x, double y) = 0;
    virtual double MajorRadius() = 0;
    /// MinorMajorRatio x MajorRadius.
    virtual double MinorRadius() = 0;
    virtual double MinorMajorRatio() = 0;
    virtual void SetMinorMajorRatio(double ratio) = 0;
    virtual int32_t Orientation() = 0;
    /// Keeps the start and end points, so an arc becomes the other part of its circle.
    virtual void SetOrientation(int32_t orientation) = 0;
    virtual double StartAngle() = 0;
    /// Keeps the sweep, so both ends move.
    virtual void SetStartAngle(double angle) = 0;
    /// The angle from start to end, in (0, 2 pi].
    virtual double SweepAngle() = 0;
    virtual void SetSweepAngle(double angle) = 0;
    virtual void GetStartPoint(double& x, double& y) = 0;
    /// Moves the start to the curve's point in the direction of (x, y) from the centre; the end stays.
    virtual void SetStartPoint(double x, double y) = 0;
    virtual void GetEndPoint(double& x, double& y) = 0;
    /// Moves the end to the curve's point in the direction of (x, y) from the centre; the start stays.
    virtual void SetEndPoint(double x, double y) = 0;
};

class IRuzArc : public virtual IRuzConic {};
class IRuzCircle : public virtual IRuzConic {};
class IRuzEllipse : public virtual IRuzConic {};
class IRuzEllipticalArc : public virtual IRuzConic {};

class IRuzLineString : public virtual IRuzPrimitive {
public:
    virtual int32_t VertexCount() = 0;
    /// The vertex at a 1-based index; fails (9) outside 1..VertexCount.
    virtual void GetVertex(int32_t index, double& x, double& y) = 0;
    virtual void SetVertex(int32_t index, double x, double y) = 0;
    /// Becomes the line string through `pointCount` points whose x and y alternate in the array
    /// from its first element; fails (5) when the array holds fewer than 2 x pointCount numbers.
    virtual void SetVertices(int32_t pointCount, const VariantArray<double>& coordinates) = 0;
    /// The gaps cut into the line; nothing until a gapping style is attached. (608)
    virtual std::shared_ptr<IRuzGappingStyle> GappingStyle() = 0;
};

class IRuzRectangle : public virtual IRuzPrimitive {
public:
    /// The corner the width and height are measured from.
    virtual void GetAnchorPoint(double& x, double& y) = 0;
    virtual void SetAnchorPoint(double x, double y) = 0;
    virtual double Width() = 0;
    virtual void SetWidth(double width) = 0;
    virtual double Height() = 0;
    virtual void SetHeight(double height) = 0;
    /// The direction of the width edge.
    virtual double Angle() = 0;
    virtual void SetAngle(double angle) = 0;
    /// Which side of the width edge the height goes to: 1 anticlockwise (left), 0 clockwise.
    virtual int32_t Orientation() = 0;
    virtual void SetOrientation(int32_t orientation) = 0;
};

/// A connector: a path between two ends, each of which may be attached to a connect point that
/// an object carries. Ends are numbered 0 (start) and 1 (finish); a member given another end fails
/// (9). Its path stays in sheet coordinates, so its GetTransform is always the identity.
class IRuzConnector : public virtual IRuzGraphic {
public:
    /// The connector's one primitive: its path, whose parent is the connector; it shares the
    /// connector's LinearStyle. (15)
    virtual std::shared_ptr<IRuzLineString> LineString() = 0;
    /// What sits at an end: the connect point the end is attached to, the number of the connect
    /// point's allowed angle it leaves by (as SetEnd gave it), and the object that carries the
    /// connect point; nothing and 0 for a free end. (22)
    virtual void GetEnd(int32_t end, std::shared_ptr<IRuzObject>& connectPoint, int32_t& angleIndex,
                        std::shared_ptr<IRuzObject>& carrier) = 0;
    /// Attaches an end to a connect point carried by an object, leaving by the point's allowed
    /// angle of that number, or with nothing as the connect point frees it. The connector becomes
    /// a dependent of the connect point, and a connection record is kept for the end. (21)
    virtual void SetEnd(int32_t end, const std::shared_ptr<IRuzObject>& connectPoint, int32_t angleIndex,
                        const std::shared_ptr<IRuzObject>& carrier) = 0;
    /// The angle the path leaves an end by, in radians; 0 until set. (23)
    virtual double EndAngle(int32_t end) = 0;
    virtual void SetEndAngle(int32_t end, double angle) = 0;
    /// Whether the editor routes the path at an end in horizontal and vertical runs. (24)
    virtual bool HorizontalVertical(int32_t end) = 0;
    virtual void SetHorizontalVertical(int32_t end, bool on) = 0;
    /// How far the editor keeps the path from the objects it routes round; kept as given. (1)
    virtual double RangeClearance() = 0;
    virtual void SetRangeClearance(double clearance) = 0;
    /// The shortest segment the editor makes when it routes the path; kept as given. (2)
    virtual double MinimumSegmentLength() = 0;
    virtual void SetMinimumSegmentLength(double length) = 0;
    /// One record per attached end, the start's first. (3)
    virtual int32_t ConnectionRecordCount() = 0;
    /// The record at a 0-based position: the connect point's position (x, y), the end code (1 the
    /// start, 2 the finish), and two numbers of the engine's own (`a` and `k`, 0 here). Fails (9)
    /// outside 0..ConnectionRecordCount - 1. (32)
    virtual void GetConnectionRecord(int32_t position, double& x, double& y, double& a, int32_t& endCode,
                                     int32_t& k) = 0;
    /// The connect point's allowed angle of that 1-based number, as stored in its "_ConnectPoint"
    /// set. Fails (5) for a point without the set and (9) for a number it has no angle for. (48)
    virtual void ConnectAngle(const std::shared_ptr<IRuzObject>& connectPoint, int32_t number, double& angle) = 0;
    /// Splits the connector where the point (x, y) projects onto its path: `left` from the start
    /// to there and `right` from there to the finish, each new, in the connector's holder, keeping
    /// the far end's attachment, style and layer; the connector itself is deleted. (28)
    virtual void Split(double x, double y, std::shared_ptr<IRuzConnector>& left, std::shared_ptr<IRuzConnector>& right) = 0;
    /// The path's vertices, x and y alternating, and the editor's status of each vertex.
    virtual void GetVertices(std::vector<double>& coordinates, std::vector<int32_t>& statuses) = 0;
    /// Gives the path `count` new vertices, x and y alternating, with their statuses (0 for those
    /// the statuses do not reach). Fails (5) when the coordinates hold fewer than 2 x count
    /// numbers. (26)
    virtual void SetVertices(int32_t count, const std::vector<double>& coordinates,
                             const std::vector<int32_t>& statuses) = 0;
};
