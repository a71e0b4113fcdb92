#pragma once
// Switches the application object's handling of engine notifications off for a scope and restores
// the state it had on every exit, the failing ones included: the library's own changes to a
// drawing must not come back as user edits, and a failure must not leave the user's edits unsent.
// A paste into a drawing the server does not know holds handling on instead, for the same reason
// turned round: what it adds is the user's own edit.
//
//   EventHandlerSuspension quiet(*application->EventManager());
//   ... change the drawing ...

#include "UserServiceInclude/library/IHXDwgEventMgmt.h"
#include "foundation/automation/ErrorTrap.h"

class EventHandlerSuspension {
public:
    /// Switches handling to `handling` (off unless told) and keeps the state it gives back. A
    /// failing switch passes to the caller, and nothing is restored then.
    explicit EventHandlerSuspension(IHXDwgEventMgmt& events, bool handling = false)
        : events_(events), previous_(events.EnableEventHandler(handling)) {}
    /// Gives back the kept state; a failure there is dropped, as nothing can be reported from here.
    ~EventHandlerSuspension() { IgnoringFailure([&] { events_.EnableEventHandler(previous_); }); }
    EventHandlerSuspension(const EventHandlerSuspension&) = delete;
    EventHandlerSuspension& operator=(const EventHandlerSuspension&) = delete;

private:
    IHXDwgEventMgmt& events_;
    bool previous_;
};
