#pragma once
// The context menu of a drawn item: the menu the editor shows when the user right-clicks it, and the
// command the user chose from it. Annotation items, labels, equipment and connectors offer it.

#include <cstdint>

#include "foundation/automation/AutomationObject.h"

class IHXObjectUI : public virtual AutomationObject {
public:
    /// Asks the pop-up menu component for the item's menu, into `menu`; False when it gave none.
    virtual bool GetContextMenu(ObjectPtr& menu) = 0;
    /// Runs the chosen command in the editor; True.
    virtual bool MenuItemSelected(int32_t id) = 0;
};
