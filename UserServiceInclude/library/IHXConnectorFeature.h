#pragma once
// Where a connector end can be attached, and the end itself: connect points, connect-point
// definitions and connector ends all offer this interface, so the host connects any two of them the
// same way. Connecting is a double dispatch: each party turns to the other with itself, and whichever
// knows the engine connector attaches it.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/automation/AutomationObject.h"

class IHXConnector;
class IHXConnectorFeatureDef;

class IHXConnectorFeature : public virtual AutomationObject {
public:
    /// What the feature was made from (a definition, or the feature itself).
    virtual std::shared_ptr<IHXConnectorFeatureDef> Definition() = 0;
    virtual void SetDefinition(const std::shared_ptr<IHXConnectorFeatureDef>& definition) = 0;
    /// Attaches this feature and the other; True when attached.
    virtual bool Connect(const std::shared_ptr<IHXConnectorFeature>& feature) = 0;
    virtual bool Disconnect(const std::shared_ptr<IHXConnectorFeature>& feature) = 0;
    /// The connector attached here; nothing when none is.
    virtual std::shared_ptr<IHXConnector> Connector() = 0;
    virtual int32_t ConnectorReference() = 0;
    virtual std::string ConnectorSide() = 0;
};
