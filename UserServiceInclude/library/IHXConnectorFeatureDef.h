#pragma once
// The definition a connector feature is made from, asked whether a connection may be made and for
// the feature to make. Like Connect, CanConnect is a double dispatch between the two parties.

#include <memory>

#include "UserServiceInclude/library/IHXConnectorFeature.h"
#include "foundation/automation/AutomationObject.h"
#include "foundation/automation/Variant.h"

class IHXConnectorFeatureDef : public virtual AutomationObject {
public:
    /// Whether this definition and the other may be connected.
    virtual bool CanConnect(const std::shared_ptr<IHXConnectorFeatureDef>& definition) = 0;
    /// The feature this definition gives a connection; the arguments are the caller's own.
    virtual std::shared_ptr<IHXConnectorFeature> CreateConnectorFeature(const Variant& first, const Variant& second) = 0;
};
