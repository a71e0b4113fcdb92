#pragma once
// Switches the application object's handling of engine notifications off for a scope and restores
// the state it had on every exit, the failing ones included: the library's own changes to a
// drawing must not come back as user edits, and a failure must not leave the user's edits unsent.
//
//   EventHandlerSuspension quiet(*application->EventManager());
//   ... change the drawing ...

#include "UserServiceInclude/IHXDwgEventMgmt.h"

class EventHandlerSuspension {
public:
    explicit EventHandlerSuspension(IHXDwgEventMgmt& events) : events_(events), previous_(events.EnableEventHandler(false)) {}
    ~EventHandlerSuspension() { events_.EnableEventHandler(previous_); }
    EventHandlerSuspension(const EventHandlerSuspension&) = delete;
    EventHandlerSuspension& operator=(const EventHandlerSuspension&) = delete;

private:
    IHXDwgEventMgmt& events_;
    bool previous_;
};
