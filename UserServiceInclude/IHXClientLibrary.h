#pragma once
// The client library as the library reaches it: the maker of sessions and global objects. The host
// and the tests install one in PlatformPorts before the library runs; the library never names the
// implementation.

#include <memory>

#include "UserServiceInclude/IHXCTGlobals.h"
#include "UserServiceInclude/IHXWorkspace.h"
#include "platform/automation/AutomationObject.h"

class IHXClientLibrary : public virtual AutomationObject {
public:
    /// A new session, closed.
    virtual std::shared_ptr<IHXClientSession> CreateSession() = 0;
    /// A new global object.
    virtual std::shared_ptr<IHXCTGlobals> CreateGlobals() = 0;
};
