#pragma once
// A connector of the in-memory engine: its one primitive is its line string, a part it owns (the
// line string names the connector as its parent but is not among its drawing objects), which moves,
// is measured and is deleted with it, and shares its linear style. The path stays in sheet
// coordinates: moving the connector moves the path, and its placement stays the identity. Each end
// keeps what it is attached to, the allowed angle it leaves by, its angle and its routing flag; the
// connection records are read off the attached ends. An end's vertex follows the connect point it is
// attached to, and one that sits on its point stays there when the connector alone moves: its end
// segment stretches, as the editor keeps a glued end. Its gaps are those of the line string's
// gapping style.

#include <functional>
#include <memory>

#include "platform/engine/EngineGraphic.h"
#include "platform/engine/EngineLinearPrimitives.h"

class EngineConnector : public EngineGraphic, public IRuzConnector {
public:
    /// A new connector with an empty line string, not yet in the tree.
    static std::shared_ptr<EngineConnector> Create(std::shared_ptr<EngineCalls> calls,
                                                   std::weak_ptr<EngineApplication> application, int32_t type);

    std::shared_ptr<IRuzLineString> LineString() override;
    void GetEnd(int32_t end, std::shared_ptr<IRuzObject>& connectPoint, int32_t& angleIndex,
                std::shared_ptr<IRuzObject>& carrier) override;
    void SetEnd(int32_t end, const std::shared_ptr<IRuzObject>& connectPoint, int32_t angleIndex,
                const std::shared_ptr<IRuzObject>& carrier) override;
    double EndAngle(int32_t end) override;
    void SetEndAngle(int32_t end, double angle) override;
    bool HorizontalVertical(int32_t end) override;
    void SetHorizontalVertical(int32_t end, bool on) override;
    double RangeClearance() override;
    void SetRangeClearance(double clearance) override;
    double MinimumSegmentLength() override;
    void SetMinimumSegmentLength(double length) override;
    int32_t ConnectionRecordCount() override;
    void GetConnectionRecord(int32_t position, double& x, double& y, double& a, int32_t& endCode, int32_t& k) override;
    void ConnectAngle(const std::shared_ptr<IRuzObject>& connectPoint, int32_t number, double& angle) override;
    void Split(double x, double y, std::shared_ptr<IRuzConnector>& left, std::shared_ptr<IRuzConnector>& right) override;
    void GetVertices(std::vector<double>& coordinates, std::vector<int32_t>& statuses) override;
    void SetVertices(int32_t count, const std::vector<double>& coordinates, const std::vector<int32_t>& statuses) override;

    /// Attaches an end (0 or 1) to a connect point carried by an object, leaving by the allowed
    /// angle of that number; the connector becomes a dependent of the connect point, and stops
    /// depending on the one it left (not counted).
    void ConnectEnd(int32_t end, const std::shared_ptr<EngineGraphic>& connectPoint,
                    const std::shared_ptr<IRuzObject>& carrier, int32_t angleIndex = 0);

    /// Ties this copy's ends as the original's are tied, to the counterparts the function gives of
    /// the connect point and its carrier; an end whose point or carrier has none stays free, as the
    /// editor's copy leaves the ends of a connector copied without them (not counted).
    void TieEndsAs(EngineConnector& original,
                   const std::function<std::shared_ptr<EngineObject>(const std::shared_ptr<IRuzObject>&)>& counterpart);

    /// Moves the connector whole; an end that sat on its connect point stays on it (not counted).
    void MoveBy(const Transform2d& change) override;
    /// The connect point `point` moved: each end attached to it goes where `moved` takes it, and a
    /// connector that changed is announced (not counted).
    void FollowConnectPoint(const EngineGraphic& point, const std::function<Point2(Point2)>& moved);

    std::vector<std::shared_ptr<EngineGraphic>> Parts() const override { return {path_}; }
    double DistanceTo(Point2 point) const override { return path_->DistanceTo(point); }
    /// The line string (not counted).
    const std::shared_ptr<EngineLineString>& Path() const { return path_; }
    /// Takes the ends' angles and routing flags, the settings and the vertex statuses; the copy's
    /// ends are free.
    void TakeShapeOf(EngineGraphic& original) override;
    /// The connector's style is its line string's.
    std::shared_ptr<EngineLinearStyle>& StyleSlot() override { return path_->StyleSlot(); }

private:
    EngineConnector(std::shared_ptr<EngineCalls> calls, std::weak_ptr<EngineApplication> application, int32_t type)
        : EngineGraphic(std::move(calls), std::move(application), type) {}

    struct End {
        std::weak_ptr<IRuzObject> ConnectPoint;
        std::weak_ptr<IRuzObject> Carrier;
        int32_t AngleIndex = 0;
        double Angle = 0;
        bool HorizontalVertical = false;
    };
    struct Attachment {
        std::shared_ptr<IRuzObject> ConnectPoint;
        std::shared_ptr<IRuzObject> Carrier;
    };

    End& EndAt(int32_t end);
    /// What an end is attached to; a deleted connect point or carrier leaves the end free.
    Attachment AttachedAt(int32_t end);
    /// A new connector in this one's holder along the vertices, with this one's style and layer;
    /// its end `kept` takes this one's attachment of the same end.
    std::shared_ptr<EngineConnector> Half(std::vector<Point2> vertices, std::vector<int32_t> statuses, int32_t kept);
    /// The connect point the end is attached to, when it is a point of this engine.
    std::shared_ptr<EnginePoint> PointOfEnd(int32_t end);
    /// Whether the end's vertex lies where its connect point does.
    bool EndSitsOnItsPoint(int32_t end);
    /// Puts each end's vertex where `moved` takes it; true when one moved.
    bool MoveEnds(const std::function<Point2(int32_t, Point2)>& moved);

    std::shared_ptr<EngineLineString> path_;
    End ends_[2];
    double rangeClearance_ = 0;
    double minimumSegmentLength_ = 0;
    std::vector<int32_t> vertexStatuses_;
};
