#pragma once
// The contract every proxy keeps: a library object bound to one engine object, holding no lasting
// state of its own (that lives in the engine object's attribute sets). The proxy factory makes
// proxies and attaches them; the rest of the library reaches a proxy through this interface.

#include <memory>

#include "UserServiceInclude/IRuzObject.h"
#include "platform/automation/AutomationObject.h"

class IHXObject : public virtual AutomationObject {
public:
    /// Binds the proxy to the engine object, letting go of any earlier one; gives True when the object
    /// carries the attribute set the proxy keeps its state in. A proxy bound to an object without it
    /// still answers, with its defaults.
    virtual bool Attach(const std::shared_ptr<IRuzObject>& object) = 0;
};
