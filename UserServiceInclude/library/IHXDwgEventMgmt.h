#pragma once
// How the library's own classes and the host switch the application object's handling of engine
// notifications and of queued server messages off and on around their work.

#include "foundation/automation/AutomationObject.h"

class IHXDwgEventMgmt : public virtual AutomationObject {
public:
    /// While locked, the idle handler applies no server messages. Gives the previous lock.
    virtual bool LockOnIdle(bool lock) = 0;
    /// Switches the queuing of engine notifications on or off and gives the previous state, which
    /// the caller restores after its own changes (see EventHandlerSuspension). Nesting is counted.
    virtual bool EnableEventHandler(bool enable) = 0;
};
