#pragma once
// A walk over the objects that belong to one engine object, such as the annotations hanging on an
// item: started on the object, asked for one object after another until it answers nothing.

#include <memory>

#include "UserServiceInclude/engine/IRuzObject.h"
#include "foundation/automation/AutomationObject.h"

class IHXObjectIterator : public virtual AutomationObject {
public:
    /// Starts the walk on the object.
    virtual void Initialise(const std::shared_ptr<IRuzObject>& object) = 0;
    /// The next object; nothing at the end.
    virtual ObjectPtr NextObject() = 0;
    /// Starts the walk again from the same object.
    virtual void Reset() = 0;
};
