#pragma once
// Keeps the change queue off an item while the library itself rebuilds it (a symbol swap places a new
// symbol, which the engine reports as the user's edit): Begin sets the item's ignore-modify flag and
// the end of the scope clears it, on every exit, so that the item's later edits are sent again.

#include "UserServiceInclude/library/IHXAnnotationItem.h"
#include "foundation/automation/ErrorTrap.h"

class IgnoredModifies {
public:
    explicit IgnoredModifies(IHXAnnotationItem& item) : item_(item) {}
    IgnoredModifies(const IgnoredModifies&) = delete;
    IgnoredModifies& operator=(const IgnoredModifies&) = delete;
    /// Clears the flag if Begin set it; an item deleted meanwhile has nothing left to clear.
    ~IgnoredModifies() {
        if (begun_) IgnoringFailure([&] { item_.SetIgnoreModify(false); });
    }
    /// From now until the scope ends, the item's modifications are not queued.
    void Begin() {
        item_.SetIgnoreModify(true);
        begun_ = true;
    }

private:
    IHXAnnotationItem& item_;
    bool begun_ = false;
};
