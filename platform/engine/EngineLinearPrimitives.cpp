/*
 * Reads and edits the geometry of points, lines, line strings and rectangles, each kept in its
 * object's curve_. Getters copy values out; setters change the curve through Reshape, which is
 * handed the edit as a function, or through WriteShape for a single number. Indexes and coordinate
 * arrays are checked before Reshape is called, so a bad argument fails with the curve as it was. A
 * line string also owns an optional gapping style, which has to be moved and copied along with its
 * vertices.
 */
#include "platform/engine/EngineLinearPrimitives.h"

std::vector<Point2> PointsFromCoordinates(int32_t count, const VariantArray<double>& coordinates) {
    // The array may hold more than is used: a count of 4 with 1, 2, 3, 4, 9 gives (1, 2) and (3,
    // 4) and ignores the 9. A count of 0 gives no points.
    if (count < 0 || count % 2 != 0 || static_cast<size_t>(count) > coordinates.Values.size())
        ThrowEngineArgumentError("The coordinates do not make whole points");
    std::vector<Point2> points;
    points.reserve(static_cast<size_t>(count) / 2);
    for (size_t i = 0; i < static_cast<size_t>(count); i += 2)
        points.push_back({coordinates.Values[i], coordinates.Values[i + 1]});
    return points;
}

double EnginePoint::X() { return Read("X", curve_.At.X); }
void EnginePoint::SetX(double x) { WriteShape("X", curve_.At.X, x); }
double EnginePoint::Y() { return Read("Y", curve_.At.Y); }
void EnginePoint::SetY(double y) { WriteShape("Y", curve_.At.Y, y); }
void EnginePoint::SetOrigin(double x, double y) {
    Enter("SetOrigin");
    // Both coordinates change in one Reshape, so the point never passes through a place with the
    // new x and the old y.
    Reshape([&] { curve_.At = {x, y}; });
    AnnounceModified(false);
}

void EngineLine::GetStartPoint(double& x, double& y) {
    Enter("GetStartPoint");
    PutPoint(curve_.Start, x, y);
}

void EngineLine::SetStartPoint(double x, double y) {
    Enter("SetStartPoint");
    Reshape([&] { curve_.Start = {x, y}; });
}

void EngineLine::GetEndPoint(double& x, double& y) {
    Enter("GetEndPoint");
    PutPoint(curve_.End, x, y);
}

void EngineLine::SetEndPoint(double x, double y) {
    Enter("SetEndPoint");
    Reshape([&] { curve_.End = {x, y}; });
}

// Indexes count from 1: in a line string of three vertices, 1 is the first, and 0 and 4 fail. The
// reference points into the vertex list and is good only until that list is replaced.
Point2& EngineLineString::VertexAt(int32_t index) {
    if (index < 1 || static_cast<size_t>(index) > curve_.Vertices.size()) ThrowEngineIndexError();
    return curve_.Vertices[static_cast<size_t>(index) - 1];
}

int32_t EngineLineString::VertexCount() {
    Enter("VertexCount");
    return static_cast<int32_t>(curve_.Vertices.size());
}

void EngineLineString::GetVertex(int32_t index, double& x, double& y) {
    Enter("GetVertex");
    PutPoint(VertexAt(index), x, y);
}

void EngineLineString::SetVertex(int32_t index, double x, double y) {
    Enter("SetVertex");
    // Found before Reshape, so a wrong index throws before any change begins.
    Point2& vertex = VertexAt(index);
    Reshape([&] { vertex = {x, y}; });
}

void EngineLineString::SetVertices(int32_t pointCount, const VariantArray<double>& coordinates) {
    Enter("SetVertices");
    // The limit keeps the doubling below within int32_t: 1073741823 points make 2147483646
    // numbers, and one more point would overflow.
    if (pointCount < 0 || pointCount > INT32_MAX / 2) ThrowEngineArgumentError("The point count is out of range");
    auto vertices = PointsFromCoordinates(2 * pointCount, coordinates);
    Reshape([&] { curve_.Vertices = std::move(vertices); });
}

std::shared_ptr<IRuzGappingStyle> EngineLineString::GappingStyle() {
    Enter("GappingStyle");
    return gapping_;
}

void EngineLineString::TakeShapeOf(EngineGraphic& original) {
    EngineCurveObject::TakeShapeOf(original);
    const auto* same = InterfaceCast<const EngineLineString>(&original);
    // The copy gets its own clone, so a gap cut later in one line string does not appear in the
    // other. An original without a gapping style, or of another kind, clears any this one had.
    gapping_ = same && same->gapping_ ? same->gapping_->Clone() : nullptr;
}

void EngineLineString::MoveShape(const Transform2d& change) {
    EngineCurveObject::MoveShape(change);
    // Gaps are cut at points taken from the curve, in the same coordinates as the vertices, so
    // they must move by the same change or they would stay behind.
    if (gapping_) gapping_->MoveBy(change);
}

void EngineRectangle::GetAnchorPoint(double& x, double& y) {
    Enter("GetAnchorPoint");
    PutPoint(curve_.Anchor, x, y);
}

void EngineRectangle::SetAnchorPoint(double x, double y) {
    Enter("SetAnchorPoint");
    // Width, height, angle and orientation keep their values; only the anchor changes.
    Reshape([&] { curve_.Anchor = {x, y}; });
}

double EngineRectangle::Width() { return Read("Width", curve_.Width); }
void EngineRectangle::SetWidth(double width) { WriteShape("Width", curve_.Width, width); }
double EngineRectangle::Height() { return Read("Height", curve_.Height); }
void EngineRectangle::SetHeight(double height) { WriteShape("Height", curve_.Height, height); }
double EngineRectangle::Angle() { return Read("Angle", curve_.Angle); }
void EngineRectangle::SetAngle(double angle) { WriteShape("Angle", curve_.Angle, angle); }
int32_t EngineRectangle::Orientation() { return Read("Orientation", curve_.Orientation); }

void EngineRectangle::SetOrientation(int32_t orientation) {
    Enter("Orientation");
    // Stored as 0 or 1 only: setting 7 or -1 reads back as 1.
    Reshape([&] { curve_.Orientation = orientation != 0 ? 1 : 0; });
}
