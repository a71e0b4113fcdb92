#pragma once
// The contract every proxy keeps: a library object bound to one engine object, holding no lasting
// state of its own (that lives in the engine object's attribute sets). The proxy factory makes
// proxies and attaches them; the rest of the library reaches a proxy through this interface.
//
// A proxy's state travels as XML: ReadState takes an element (or a text holding one) and applies
// it; WriteState appends the proxy's element to a parent node, or to a text.

#include <cstdint>
#include <memory>
#include <string>

#include "UserServiceInclude/engine/IRuzObject.h"
#include "foundation/automation/AutomationObject.h"
#include "foundation/automation/Variant.h"

class IHXObject : public virtual AutomationObject {
public:
    /// The server reference of what the proxy stands for; "" while it is not on the server.
    virtual std::string ServerId() = 0;
    /// The proxy type number (ProxyTypes in IHXDwgProxyFactory.h).
    virtual int32_t ProxyType() = 0;
    /// The engine object the proxy is attached to; nothing while detached.
    virtual std::shared_ptr<IRuzObject> RUZobject() = 0;
    /// Binds the proxy to the engine object, letting go of any earlier one; gives True when the object
    /// carries the attribute set the proxy keeps its state in. A proxy bound to an object without it
    /// still answers, with its defaults.
    virtual bool Attach(const std::shared_ptr<IRuzObject>& object) = 0;
    /// Lets go of the engine object.
    virtual bool Detach() = 0;
    /// Applies an element: `persistState` holds the element node (XmlNodeObject) or a text with it;
    /// `context` is the operation context, or Empty. Failures pass to the caller.
    virtual bool ReadState(const Variant& persistState, const Variant& context) = 0;
    /// Appends the proxy's element to the parent node held in `persistState`, or, when it holds a
    /// text, to that text. Failures pass to the caller.
    virtual bool WriteState(Variant& persistState, bool recurse) = 0;
    /// False when the proxy is attached but cannot reach its state on the engine object.
    virtual bool IsValid() = 0;
    /// True when the proxy stands for something the server knows.
    virtual bool Exists() = 0;
};
