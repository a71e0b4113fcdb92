#pragma once
// An equipment item's proxy (equipment, hold cloud, sheet connector) offers the symbol it is drawn as.

#include <memory>

#include "UserServiceInclude/engine/IRuzObject.h"
#include "foundation/automation/AutomationObject.h"

class IHXEquipmentAnnotation : public virtual AutomationObject {
public:
    /// The engine symbol; nothing while the proxy is detached.
    virtual std::shared_ptr<IRuzObject> RUZSymbol() = 0;
};
