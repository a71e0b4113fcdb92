#pragma once
// Any drawing-engine object as the library sees it: the members every kind has, and its attribute
// sets. The library calls the engine late-bound in spirit: it holds objects as IRuzObject, tells
// kinds apart by `Type` (RuzTypes.h), and asks for a kind's own members through RuzAs, which fails
// like a late-bound call when the object lacks them. Every member fails with an AutomationError
// where the engine would raise; callers treat a failure as absence under their own error handling.
//
//   auto sheet = RuzAs<IRuzDocument>(object)->ActiveSheet();   // error 438 when object is a line

#include <cstdint>
#include <memory>
#include <string>

#include "UserServiceInclude/engine/IRuzAttributeSets.h"
#include "foundation/automation/AutomationError.h"
#include "foundation/automation/AutomationObject.h"

class IRuzApplication;

class IRuzObject : public virtual AutomationObject {
public:
    /// The kind of object (RuzTypes.h), as a signed 32-bit value.
    virtual int32_t Type() = 0;
    /// The name, unique among the object's siblings.
    virtual std::string name() = 0;
    /// The object that holds this one; nothing for the application.
    virtual std::shared_ptr<IRuzObject> Parent() = 0;
    /// The engine application the object belongs to.
    virtual std::shared_ptr<IRuzApplication> Application() = 0;
    /// The name of the layer the object is drawn on.
    virtual std::string Layer() = 0;
    virtual void SetLayer(const std::string& layer) = 0;
    /// Removes the object, with everything it holds, from its parent; later calls on it fail. Fails
    /// for kinds that cannot be deleted (the application, documents: close those instead).
    virtual void Delete() = 0;

    /// True when the object carries an attribute set of that name (letter case aside).
    virtual bool IsAttributeSetPresent(const std::string& name) = 0;
    virtual std::shared_ptr<IRuzAttributeSets> AttributeSets() = 0;
    /// The engine's key of the object within its document, the same after a save and a reopen.
    virtual std::string Key() = 0;
};

/// An engine collection of objects: 1-based positions in the engine's order, names compared without
/// regard to letter case. A missing name or a position outside 1..Count fails.
class IRuzObjects : public virtual AutomationObject {
public:
    virtual int32_t Count() = 0;
    virtual std::shared_ptr<IRuzObject> Item(int32_t position) = 0;
    virtual std::shared_ptr<IRuzObject> Item(const std::string& name) = 0;
};

/// Fails as a late-bound call to a member the object lacks: 438 ("Object doesn't support this
/// property or method").
[[noreturn]] inline void ThrowRuzMemberNotFound() {
    throw AutomationError(AutomationErrors::MemberNotFound, "RuzEngine", "Object doesn't support this property or method");
}

/// The object a late-bound call would be made on: fails with 91 ("Object variable or With block
/// variable not set") when there is none.
template <class T>
T& RuzRequire(const std::shared_ptr<T>& object) {
    return RequireObject(object, "RuzEngine");
}

/// The object as the engine kind `I`; fails with 438 ("Object doesn't support this property or
/// method") when it is not of that kind, and with 91 when it is nothing, as a late-bound call would.
template <class I, class T>
std::shared_ptr<I> RuzAs(const std::shared_ptr<T>& object) {
    RuzRequire(object);
    auto kind = InterfaceCast<I>(object);
    if (!kind) ThrowRuzMemberNotFound();
    return kind;
}
