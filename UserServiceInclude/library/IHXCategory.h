#pragma once
// One category of a drawing's sheet as the host sees it: the name its items carry, how many items
// carried it when the list was made, and whether its layers are shown.

#include <cstdint>
#include <string>

#include "foundation/automation/AutomationObject.h"

class IHXCategory : public virtual AutomationObject {
public:
    virtual std::string Name() = 0;
    /// The number of items counted when the category was listed; it does not follow later changes.
    virtual int32_t Count() = 0;
    /// Read from the sheet's hidden layer group on every call.
    virtual bool Visible() = 0;
    /// Hides or shows both layers of the category; the sheet's active layer stays as it was.
    virtual void SetVisible(bool visible) = 0;
};
