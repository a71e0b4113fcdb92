/*
 * Keeps a connector's path, its two end attachments and its routing settings in step while things
 * move, are copied or are split. Attachments are weak and are read through AttachedAt, which
 * treats a deleted point or carrier as absent. ConnectEnd changes them and keeps the connector
 * among the dependents of its connect point. MoveBy and FollowConnectPoint both adjust the end
 * vertices through MoveEnds. Vertex statuses match the path's vertices by index, and a missing one
 * reads as 0.
 */
#include "platform/engine/EngineConnector.h"

#include <cmath>

#include "platform/engine/EngineStyles.h"

namespace {

// The editor's status of a path's end vertex that hangs free.
constexpr int32_t kFreeEndStatus = 3;

// The editor's names of allowed angles in a "_ConnectPoint" set: a capital A and a number.
bool IsAngleName(const std::string& name) {
    // "A1" and "A12" pass; "A" alone, "a1" and "A1b" do not.
    if (name.size() < 2 || name[0] != 'A') return false;
    for (size_t i = 1; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

// Where a connect point lies: a point's own position, else the middle of what it covers.
Point2 PositionOf(const std::shared_ptr<IRuzObject>& connectPoint) {
    if (auto point = InterfaceCast<EnginePoint>(connectPoint)) return point->Shape().At;
    // The cast is used unchecked because SetEnd and ConnectEnd let only an EngineGraphic become a
    // connect point. A graphic with empty bounds is placed at the origin.
    const Box2 box = InterfaceCast<EngineGraphic>(connectPoint)->Bounds();
    return box.Empty ? Point2{} : Point2{(box.XMin + box.XMax) / 2, (box.YMin + box.YMax) / 2};
}

}  // namespace

std::shared_ptr<EngineConnector> EngineConnector::Create(std::shared_ptr<EngineCalls> calls,
                                                         std::weak_ptr<EngineApplication> application, int32_t type) {
    // Plain new, since std::make_shared cannot reach the private constructor. The arguments are
    // copied here because the next line moves them into the path.
    std::shared_ptr<EngineConnector> connector(new EngineConnector(calls, application, type));
    connector->path_ = std::make_shared<EngineLineString>(std::move(calls), std::move(application), ruzLineString2d);
    connector->AttachPart(*connector->path_, "LineString");
    // Done here and not in the constructor, because it takes the shared pointer, which exists only
    // once construction is over.
    connector->path_->BecomeShapeOf(connector);
    connector->FixPlacement();
    connector->path_->FixPlacement();
    return connector;
}

EngineConnector::End& EngineConnector::EndAt(int32_t end) {
    if (end != 0 && end != 1) ThrowEngineIndexError();
    return ends_[end];
}

EngineConnector::Attachment EngineConnector::AttachedAt(int32_t end) {
    const End& at = EndAt(end);
    // A weak pointer still locks while someone else holds a deleted object, so being alive is not
    // enough: the element must also not be detached. An object that is no EngineElement cannot be
    // asked and counts as live.
    const auto live = [](const std::weak_ptr<IRuzObject>& weak) {
        auto object = weak.lock();
        const auto* element = InterfaceCast<const EngineElement>(object.get());
        return element && element->IsDetached() ? nullptr : object;
    };
    Attachment attached{live(at.ConnectPoint), nullptr};
    // A carrier means nothing without its point, so it is reported only when the point is live.
    if (attached.ConnectPoint) attached.Carrier = live(at.Carrier);
    return attached;
}

void EngineConnector::GetEnd(int32_t end, std::shared_ptr<IRuzObject>& connectPoint, int32_t& angleIndex,
                             std::shared_ptr<IRuzObject>& carrier) {
    Enter("GetEnd");
    const Attachment attached = AttachedAt(end);
    connectPoint = attached.ConnectPoint;
    carrier = attached.Carrier;
    // The stored index outlives a deleted connect point, so a free end reports 0 instead of the
    // stale number.
    angleIndex = connectPoint ? EndAt(end).AngleIndex : 0;
}

void EngineConnector::ConnectEnd(int32_t end, const std::shared_ptr<EngineGraphic>& connectPoint,
                                 const std::shared_ptr<IRuzObject>& carrier, int32_t angleIndex) {
    End& at = EndAt(end);
    const auto self = std::static_pointer_cast<EngineConnector>(shared_from_this());
    // The old point is let go before the new one is taken; in the opposite order, attaching again
    // to the same point would drop the dependency just added. A null point frees the end and
    // clears its carrier and angle index.
    if (const auto left = InterfaceCast<EngineGraphic>(at.ConnectPoint.lock())) left->RemoveDependent(self);
    at.ConnectPoint = connectPoint;
    at.Carrier = connectPoint ? carrier : nullptr;
    at.AngleIndex = connectPoint ? angleIndex : 0;
    if (connectPoint) connectPoint->AddDependent(self);
}

// The editor keeps a glued end on its point: an end that sat on its connect point stays there when
// the connector alone moves.
void EngineConnector::MoveBy(const Transform2d& change) {
    // Asked before the base move, since afterwards the path has left the points and no end would
    // seem to sit on one. With an end and its point at (10, 0) and a move of (0, 5), the vertex
    // goes to (10, 5) and MoveEnds puts it back at (10, 0).
    bool sat[2] = {false, false};
    for (int32_t end = 0; end <= 1; ++end) sat[end] = EndSitsOnItsPoint(end);
    EngineGraphic::MoveBy(change);
    MoveEnds([&](int32_t end, Point2 vertex) { return sat[end] ? PointOfEnd(end)->Shape().At : vertex; });
}

void EngineConnector::FollowConnectPoint(const EngineGraphic& point, const std::function<Point2(Point2)>& moved) {
    const bool followed = MoveEnds([&](int32_t end, Point2 vertex) {
        const auto attached = AttachedAt(end).ConnectPoint;
        // Compared by identity, so an end attached to another point at the same position stays
        // put. Both ends follow when both are attached to this one.
        return InterfaceCast<EngineGraphic>(attached).get() == &point ? moved(vertex) : vertex;
    });
    if (followed) AnnounceModified(false);
}

std::shared_ptr<EnginePoint> EngineConnector::PointOfEnd(int32_t end) {
    return InterfaceCast<EnginePoint>(AttachedAt(end).ConnectPoint);
}

bool EngineConnector::EndSitsOnItsPoint(int32_t end) {
    const auto point = PointOfEnd(end);
    const auto& vertices = path_->Shape().Vertices;
    if (!point || vertices.size() < 2) return false;
    const Point2 offset = (end == 0 ? vertices.front() : vertices.back()) - point->Shape().At;
    // The tolerance absorbs rounding left by earlier moves; an exact comparison could unglue an
    // end over the last digits.
    return offset.Length() <= 1e-9;
}

bool EngineConnector::MoveEnds(const std::function<Point2(int32_t, Point2)>& moved) {
    // Works on a copy and sets the curve once, only when an end really moved. With fewer than two
    // vertices the front and back would not be two separate ends, so such a path is left alone.
    std::vector<Point2> vertices = path_->Shape().Vertices;
    if (vertices.size() < 2) return false;
    bool changed = false;
    for (int32_t end = 0; end <= 1; ++end) {
        Point2& vertex = end == 0 ? vertices.front() : vertices.back();
        const Point2 to = moved(end, vertex);
        changed = changed || !(to == vertex);
        vertex = to;
    }
    if (changed) path_->SetCurve(PolylineCurve{std::move(vertices), false});
    return changed;
}

void EngineConnector::TieEndsAs(
    EngineConnector& original,
    const std::function<std::shared_ptr<EngineObject>(const std::shared_ptr<IRuzObject>&)>& counterpart) {
    for (int32_t end = 0; end <= 1; ++end) {
        const Attachment attached = original.AttachedAt(end);
        // Both the point and its carrier must be live in the original, and below both need a
        // counterpart; otherwise this copy's end is left as it is.
        if (!attached.ConnectPoint || !attached.Carrier) continue;
        const auto point = std::dynamic_pointer_cast<EngineGraphic>(counterpart(attached.ConnectPoint));
        const auto carrier = counterpart(attached.Carrier);
        if (point && carrier) ConnectEnd(end, point, carrier, original.EndAt(end).AngleIndex);
    }
}

void EngineConnector::SetEnd(int32_t end, const std::shared_ptr<IRuzObject>& connectPoint, int32_t angleIndex,
                             const std::shared_ptr<IRuzObject>& carrier) {
    Enter("SetEnd");
    const auto point = InterfaceCast<EngineGraphic>(connectPoint);
    // Null is allowed and frees the end; only an object that is there but is no EngineGraphic is
    // refused.
    if (connectPoint && !point) ThrowEngineArgumentError();
    ConnectEnd(end, point, carrier, angleIndex);
}

double EngineConnector::EndAngle(int32_t end) {
    Enter("EndAngle");
    return EndAt(end).Angle;
}

void EngineConnector::SetEndAngle(int32_t end, double angle) {
    Enter("SetEndAngle");
    EndAt(end).Angle = angle;
}

bool EngineConnector::HorizontalVertical(int32_t end) {
    Enter("HorizontalVertical");
    return EndAt(end).HorizontalVertical;
}

void EngineConnector::SetHorizontalVertical(int32_t end, bool on) {
    Enter("SetHorizontalVertical");
    EndAt(end).HorizontalVertical = on;
}

double EngineConnector::RangeClearance() { return Read("RangeClearance", rangeClearance_); }
void EngineConnector::SetRangeClearance(double clearance) { Write("RangeClearance", rangeClearance_, clearance); }
double EngineConnector::MinimumSegmentLength() { return Read("MinimumSegmentLength", minimumSegmentLength_); }
void EngineConnector::SetMinimumSegmentLength(double length) {
    Write("MinimumSegmentLength", minimumSegmentLength_, length);
}

int32_t EngineConnector::ConnectionRecordCount() {
    Enter("ConnectionRecordCount");
    return (AttachedAt(0).ConnectPoint ? 1 : 0) + (AttachedAt(1).ConnectPoint ? 1 : 0);
}

void EngineConnector::GetConnectionRecord(int32_t position, double& x, double& y, double& a, int32_t& endCode,
                                          int32_t& k) {
    Enter("GetConnectionRecord");
    int32_t seen = -1;
    for (int32_t end = 0; end <= 1; ++end) {
        const Attachment attached = AttachedAt(end);
        // Position is 0-based and counts attached ends only, as the short circuit leaves seen
        // alone for a free end. With just end 1 attached, position 0 gives that end, with endCode
        // 2.
        if (!attached.ConnectPoint || ++seen != position) continue;
        PutPoint(PositionOf(attached.ConnectPoint), x, y);
        a = 0;
        endCode = end + 1;
        k = 0;
        return;
    }
    ThrowEngineIndexError();
}

void EngineConnector::ConnectAngle(const std::shared_ptr<IRuzObject>& connectPoint, int32_t number, double& angle) {
    Enter("ConnectAngle");
    auto point = InterfaceCast<EngineObject>(connectPoint);
    const auto set = point ? point->FindAttributeSet("_ConnectPoint") : nullptr;
    if (!set) ThrowEngineArgumentError("The object has no allowed angles");
    int32_t seen = 0;
    // The number is the 1-based place among the angle names in the set's order, not the digits in
    // the name. In a set holding A5, Width and A2, number 2 gives the value of A2.
    for (size_t index = 0; index < set->Size(); ++index)
        if (IsAngleName(set->NameAt(index)) && ++seen == number) {
            angle = set->ValueAt(index).ToDouble();
            return;
        }
    ThrowEngineIndexError();
}

// Only the kept end takes over the attachment, angle and routing flag; the other end, at the cut,
// stays free. The new connector must be in the holder with its path set before it is tied, so a
// later move of the connect point finds a vertex to shift.
std::shared_ptr<EngineConnector> EngineConnector::Half(std::vector<Point2> vertices, std::vector<int32_t> statuses,
                                                       int32_t kept) {
    auto half = std::static_pointer_cast<EngineConnector>(ParentObject()->Add(Kind()));
    half->path_->SetCurve(PolylineCurve{std::move(vertices), false});
    half->vertexStatuses_ = std::move(statuses);
    half->PutOnLayer(LayerText());
    if (StyleSlot()) EngineLinearStyle::Give(half->StyleSlot(), StyleSlot());
    const Attachment attached = AttachedAt(kept);
    half->ConnectEnd(kept, InterfaceCast<EngineGraphic>(attached.ConnectPoint), attached.Carrier,
                     ends_[kept].AngleIndex);
    half->ends_[kept].Angle = ends_[kept].Angle;
    half->ends_[kept].HorizontalVertical = ends_[kept].HorizontalVertical;
    return half;
}

void EngineConnector::Split(double x, double y, std::shared_ptr<IRuzConnector>& left,
                            std::shared_ptr<IRuzConnector>& right) {
    Enter("Split");
    const PolylineCurve& path = path_->Shape();
    if (path.Vertices.size() < 2 || !ParentObject()) ThrowEngineArgumentError("The connector cannot be split");
    const double parameter = path.ParameterOf({x, y});
    if (!std::isfinite(parameter)) ThrowEngineArgumentError("The connector cannot be split there");  // a NaN in the point or the path
    // The whole part of the parameter is the edge and the rest is how far along it the cut lies.
    // The last vertex starts no edge, so its parameter is held to the last edge, where along
    // becomes 1.
    const size_t edge = std::min(static_cast<size_t>(parameter), path.Vertices.size() - 2);
    const Point2 meeting = path.PointAt(parameter);
    const double along = parameter - static_cast<double>(edge);
    std::vector<Point2> first(path.Vertices.begin(), path.Vertices.begin() + static_cast<std::ptrdiff_t>(edge) + 1);
    std::vector<Point2> second(path.Vertices.begin() + static_cast<std::ptrdiff_t>(edge) + 1, path.Vertices.end());
    // On the path (0, 0), (10, 0), (10, 10), a cut with parameter 1.4 has edge 1 and along 0.4:
    // the halves are (0, 0), (10, 0), (10, 4) and (10, 4), (10, 10). With parameter 1 the cut is
    // the vertex (10, 0), which the first half already ends with, so only the second gains it.
    if (along > 0) first.push_back(meeting);  // the meeting point is no vertex of the path already
    if (along < 1) second.insert(second.begin(), meeting);
    const auto statusesOf = [&](size_t from, size_t count) {
        std::vector<int32_t> statuses(count, 0);
        for (size_t i = 0; i < count && from + i < vertexStatuses_.size(); ++i) statuses[i] = vertexStatuses_[from + i];
        return statuses;
    };
    auto firstStatuses = statusesOf(0, first.size());
    // When the meeting point was put in front, reading starts one vertex earlier so that the later
    // statuses still line up. In the example above it starts at 1: the first slot is overwritten
    // below and the second keeps the status of (10, 10).
    auto secondStatuses = statusesOf(edge + 1 - (along < 1 ? 1 : 0), second.size());
    firstStatuses.back() = kFreeEndStatus;
    secondStatuses.front() = kFreeEndStatus;
    left = Half(std::move(first), std::move(firstStatuses), 0);
    right = Half(std::move(second), std::move(secondStatuses), 1);
    // Comes last because both halves read their layer, style and attachments from this connector.
    DeleteByUser();
}

void EngineConnector::TakeShapeOf(EngineGraphic& original) {
    // The base takes its share for any original; the rest applies only when the original is a
    // connector too. Attachments are not taken here, and TieEndsAs can add them once the
    // counterparts exist.
    EngineGraphic::TakeShapeOf(original);
    const auto* same = InterfaceCast<const EngineConnector>(&original);
    if (!same) return;
    for (int32_t end = 0; end <= 1; ++end) {
        ends_[end].Angle = same->ends_[end].Angle;
        ends_[end].HorizontalVertical = same->ends_[end].HorizontalVertical;
    }
    rangeClearance_ = same->rangeClearance_;
    minimumSegmentLength_ = same->minimumSegmentLength_;
    vertexStatuses_ = same->vertexStatuses_;
}

void EngineConnector::GetVertices(std::vector<double>& coordinates, std::vector<int32_t>& statuses) {
    Enter("GetVertices");
    coordinates.clear();
    statuses.clear();
    const auto& vertices = path_->Shape().Vertices;
    for (size_t index = 0; index < vertices.size(); ++index) {
        // Coordinates go out flat as x, y pairs, so vertex i lies at 2i and 2i + 1 while its
        // status lies at i.
        coordinates.insert(coordinates.end(), {vertices[index].X, vertices[index].Y});
        statuses.push_back(index < vertexStatuses_.size() ? vertexStatuses_[index] : 0);
    }
}

void EngineConnector::SetVertices(int32_t count, const std::vector<double>& coordinates,
                                  const std::vector<int32_t>& statuses) {
    Enter("SetVertices");
    // The negative test comes first, since the cast would turn a negative count into a huge one.
    // Five numbers make two whole points, so a count of 3 is refused; coordinates beyond the count
    // are ignored.
    if (count < 0 || static_cast<size_t>(count) > coordinates.size() / 2)
        ThrowEngineArgumentError("The coordinates do not make whole points");
    std::vector<Point2> vertices;
    vertices.reserve(static_cast<size_t>(count));
    for (size_t i = 0; i < static_cast<size_t>(count); ++i) vertices.push_back({coordinates[2 * i], coordinates[2 * i + 1]});
    path_->SetCurve(PolylineCurve{std::move(vertices), false});
    // Sized by the count and not by the statuses given, so the two lists stay parallel: missing
    // statuses become 0 and extra ones are dropped.
    vertexStatuses_.assign(static_cast<size_t>(count), 0);
    for (size_t i = 0; i < vertexStatuses_.size() && i < statuses.size(); ++i) vertexStatuses_[i] = statuses[i];
    AnnounceModified(false);
}

std::shared_ptr<IRuzLineString> EngineConnector::LineString() {
    Enter("LineString");
    return path_;
}
