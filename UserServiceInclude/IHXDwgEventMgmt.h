#pragma once
// Whether the library handles the engine's notifications. The application object implements it and
// hands itself out as IHXDwgApp::EventManager. The library switches handling off around the changes
// it makes to a drawing itself, so that they never travel to the server as the user's.

#include "platform/automation/AutomationObject.h"

class IHXDwgEventMgmt : public virtual AutomationObject {
public:
    /// Switches handling on or off and gives back the state before, which the caller sets back
    /// afterwards; nested disabling is counted. Never fails.
    virtual bool EnableEventHandler(bool enable) = 0;
};
