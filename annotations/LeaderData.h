#pragma once
// The leader lines of a smart label as they travel in a state transfer: plain 2D line-string
// geometries, apart from the engine's leader objects. Copied out of a label (GetLeaderData), written
// as `Leader` elements of `Point2d` vertices and read back, and moved as a whole by a transform. The
// geometries hold sheet coordinates as they come from the engine; the label and equipment proxies
// move them relative to the label's origin before writing and back after reading. Every attach
// record owns one.
//
//   <AssemblyReference ...><Attach .../><Leader><Point2d x="0" y="0"/><Point2d x="1" y="1"/></Leader></AssemblyReference>

#include <cstdint>
#include <memory>
#include <vector>

#include <pugixml.hpp>

#include "UserServiceInclude/engine/IRuzApplication.h"
#include "UserServiceInclude/engine/IRuzGeometry.h"

class LeaderData {
public:
    /// Whether the label had leaders, or the XML held a `Leader`; only Clear and GetLeaderData
    /// set it back.
    bool HasLeaders = false;

    /// Clears and keeps the engine's geometry services, which reading and copying need.
    void Initialize(const std::shared_ptr<IRuzApplication>& engine);
    /// Clears and drops the geometry services.
    void Terminate();
    void Clear();
    /// Appends a copy of the geometry of each of the label's leader lines, which stay as they are.
    /// HasLeaders tells whether the label had any.
    void GetLeaderData(const std::shared_ptr<IRuzSmartLabel>& label);
    /// Appends one geometry per `Leader` child, each from its `Point2d` children; fewer than two
    /// points give an empty geometry. True unless a failure was reported, which ends the reading.
    bool ReadXML(pugi::xml_node node);
    /// Appends one `Leader` per geometry with a `Point2d` per vertex. True unless a failure was
    /// reported, which ends the writing.
    bool WriteXML(pugi::xml_node node);
    int32_t Count() const { return static_cast<int32_t>(leaders_.size()); }
    /// The geometry at the 1-based index; nothing, with a report, outside 1..Count.
    std::shared_ptr<IRuzLineStringGeometry> LeaderGeom(int32_t index);
    /// Applies the transform to every geometry of two vertices or more.
    void TransformLeadersGeometry(const std::shared_ptr<IRuzTransform>& transform);

private:
    std::shared_ptr<IRuzLineStringGeometry> ReadLeader(pugi::xml_node leader);

    std::shared_ptr<IRuzGeometryServices> services_;
    std::vector<std::shared_ptr<IRuzLineStringGeometry>> leaders_;
};
