#pragma once
// Gaps in lines, as the in-memory engine keeps them: a gapping style belongs to one line string and
// holds each gap as its two end points on the line, in the order added. A sheet makes a managed
// style from its class text; its gapping interface is then attached to a line string. A
// connector's gaps are those of its line string.

#include <memory>
#include <utility>
#include <vector>

#include "UserServiceInclude/engine/IRuzStyles.h"
#include "platform/engine/EngineCalls.h"
#include "platform/engine/geometry/Transform2d.h"

/// The class text of the managed style that carries gaps.
constexpr const char* kGappingStyleClassId = "{38000201-766C-4CAF-A422-D6C82D711FAA}";

class EngineGappingStyle : public IRuzGappingStyle, public EngineElement, public std::enable_shared_from_this<EngineGappingStyle> {
public:
    using EngineElement::EngineElement;

    int32_t GapCount() override;
    /// Fails (5) for a line string of another engine.
    void AttachTo(const std::shared_ptr<IRuzLineString>& lineString) override;
    void AddGap(double x1, double y1, double x2, double y2) override;
    void RemoveAllGaps() override;
    void GetGap(int32_t position, double& x1, double& y1, double& x2, double& y2,
                std::shared_ptr<IRuzObject>& object) override;

    /// Closes the gap at a 1-based position; fails (9) outside 1..GapCount (not counted).
    void EraseGap(int32_t position);
    /// Adds a gap without counting the call.
    void PutGap(Point2 start, Point2 end) { gaps_.emplace_back(start, end); }
    /// A new gapping style with the same gaps, for a copy of the line (not counted).
    std::shared_ptr<EngineGappingStyle> Clone() const {
        auto clone = std::make_shared<EngineGappingStyle>(Counter());
        clone->gaps_ = gaps_;
        return clone;
    }
    /// Moves the gaps with their line (not counted).
    void MoveBy(const Transform2d& change);

private:
    size_t Index(int32_t position) const;

    std::vector<std::pair<Point2, Point2>> gaps_;
};

class EngineManagedStyle : public IRuzManagedStyle, public EngineElement {
public:
    explicit EngineManagedStyle(const std::shared_ptr<EngineCalls>& calls)
        : EngineElement(calls), gapping_(std::make_shared<EngineGappingStyle>(calls)) {}

    std::shared_ptr<IRuzGappingStyle> GappingStyle() override { return Read("ManagedStyle.GappingStyle", gapping_); }

private:
    std::shared_ptr<EngineGappingStyle> gapping_;
};
