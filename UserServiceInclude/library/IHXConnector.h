#pragma once
// A process line's proxy as the host sees it: its flow direction, its two ends as connector
// features, and the edits that change which engine objects make up the line (a split) or what an
// end hangs on (a reconnect).

#include <cstdint>
#include <memory>
#include <string>

#include "UserServiceInclude/library/IHXConnectorFeature.h"
#include "UserServiceInclude/library/IHXObject.h"
#include "foundation/automation/AutomationObject.h"

/// A line's flow direction, as the drawing stores it: the numbers must not change.
namespace FlowDirections {
constexpr int32_t Normal = 0;
constexpr int32_t Reverse = 1;
constexpr int32_t Bidirectional = 2;
constexpr int32_t Unspecified = 3;
}  // namespace FlowDirections

class IHXConnector : public virtual AutomationObject {
public:
    /// One of FlowDirections.
    virtual int32_t FlowDirection() = 0;
    virtual void SetFlowDirection(int32_t direction) = 0;
    /// The start end and the finish end; the same objects for the proxy's whole life.
    virtual std::shared_ptr<IHXConnectorFeature> ConnectorFeature1() = 0;
    virtual std::shared_ptr<IHXConnectorFeature> ConnectorFeature2() = 0;
    /// The line was split by the user: it gives up its server identity.
    virtual bool OnSplit() = 0;
    /// Splits the line at (x, y) into `left` and `right`; the record of the line split.
    virtual std::shared_ptr<IHXObject> DoSplit(double x, double y, std::shared_ptr<IHXConnector>& left,
                                               std::shared_ptr<IHXConnector>& right) = 0;
    /// Moves the end `side` ("Start" or "End") onto the connect point of `target` whose allowed
    /// angle is nearest `angle`.
    virtual void Reconnect(const ObjectPtr& target, const std::string& side, double angle) = 0;
};
