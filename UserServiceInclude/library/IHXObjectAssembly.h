#pragma once
// An item made of parts: the annotations that hang on it, walked one by one.

#include <memory>

#include "UserServiceInclude/library/IHXObjectIterator.h"
#include "foundation/automation/AutomationObject.h"

class IHXObjectAssembly : public virtual AutomationObject {
public:
    /// A new walk over the item's annotations, ready for its first NextObject.
    virtual std::shared_ptr<IHXObjectIterator> Parts() = 0;
};
