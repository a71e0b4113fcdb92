#pragma once
// A connector of the in-memory engine: its one primitive is its line string, a part it owns (the
// line string names the connector as its parent but is not among its drawing objects), which moves,
// is measured and is deleted with it.

#include <memory>

#include "platform/engine/EngineGraphic.h"
#include "platform/engine/EngineLinearPrimitives.h"

class EngineConnector : public EngineGraphic, public IRuzConnector {
public:
    /// A new connector with an empty line string, not yet in the tree.
    static std::shared_ptr<EngineConnector> Create(std::shared_ptr<EngineCalls> calls,
                                                   std::weak_ptr<EngineApplication> application, int32_t type);

    std::shared_ptr<IRuzLineString> LineString() override;
    void GetEnd(int32_t end, std::shared_ptr<IRuzObject>& connectPoint, int32_t& number,
                std::shared_ptr<IRuzObject>& carrier) override;

    void SetEnd(int32_t end, const std::shared_ptr<IRuzObject>& connectPoint, int32_t number,
                const std::shared_ptr<IRuzObject>& carrier) override;
    int32_t GapCount() override;
    void DeleteGap(int32_t position) override;
    void GetVertices(std::vector<double>& coordinates, std::vector<int32_t>& statuses) override;
    void SetVertices(const std::vector<double>& coordinates) override;

    /// Cuts a gap from one distance along the path to another (not counted).
    void AddGap(double start, double finish) { gaps_.push_back({start, finish}); }
    /// Sets the editor's status of a 1-based vertex; a vertex's status is 0 until set (not counted).
    void SetVertexStatus(int32_t index, int32_t status);

    /// Attaches an end (0 or 1) to a connect point carried by an object; the connector becomes a
    /// dependent of the connect point, and stops depending on the one it left (not counted).
    void ConnectEnd(int32_t end, const std::shared_ptr<EngineGraphic>& connectPoint,
                    const std::shared_ptr<IRuzObject>& carrier);

    std::vector<std::shared_ptr<EngineGraphic>> Parts() const override { return {path_}; }
    double DistanceTo(Point2 point) const override { return path_->DistanceTo(point); }
    /// The line string (not counted).
    const std::shared_ptr<EngineLineString>& Path() const { return path_; }

private:
    EngineConnector(std::shared_ptr<EngineCalls> calls, std::weak_ptr<EngineApplication> application, int32_t type)
        : EngineGraphic(std::move(calls), std::move(application), type) {}

    struct End {
        std::weak_ptr<IRuzObject> ConnectPoint;
        std::weak_ptr<IRuzObject> Carrier;
    };

    End& EndAt(int32_t end);

    std::shared_ptr<EngineLineString> path_;
    End ends_[2];
    std::vector<std::pair<double, double>> gaps_;
    std::vector<int32_t> vertexStatuses_;
};
