#pragma once
// The common base of every object that can travel in a Variant or be handed across an interface:
// the automation model's "object". Interfaces derive from it virtually so that a class implementing
// several of them is still one AutomationObject; callers ask for an interface with QueryInterface.

#include <memory>

#include "foundation/automation/AutomationError.h"
#include "foundation/automation/InterfaceCast.h"

class AutomationObject {
public:
    virtual ~AutomationObject() = default;
};

using ObjectPtr = std::shared_ptr<AutomationObject>;

/// The interface `I` of an object, or nothing when the object does not implement it.
template <class I>
std::shared_ptr<I> QueryInterface(const std::shared_ptr<AutomationObject>& object) {
    return InterfaceCast<I>(object);
}

/// The object a call is about to be made on, through any pointer that may hold nothing. Fails with
/// 91 ("Object variable or With block variable not set"), raised from `source`, when there is none,
/// as a call on nothing does.
template <class Pointer>
auto& RequireObject(const Pointer& object, const char* source = "") {
    if (!object) RaiseObjectVariableNotSet(source);
    return *object;
}
