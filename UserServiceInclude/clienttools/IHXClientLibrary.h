#pragma once
// The client library as the library reaches it: the maker of sessions and global objects. The host
// and the tests install one in PlatformPorts before the library runs; the library never names the
// implementation.

#include <memory>

#include "UserServiceInclude/clienttools/IHXCTGlobals.h"
#include "UserServiceInclude/library/IHXWorkspace.h"
#include "foundation/automation/AutomationObject.h"

class IHXClientLibrary : public virtual AutomationObject {
public:
    /// A new session, closed.
    virtual std::shared_ptr<IHXClientSession> CreateSession() = 0;
    /// A new global object.
    virtual std::shared_ptr<IHXCTGlobals> CreateGlobals() = 0;
};
