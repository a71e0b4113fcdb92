#pragma once
// Outside components the library makes and hands on: the field formatter (given the session after
// logon, handed out to label proxies), the configuration load-status object and the engineering-
// framework client services. What they do with the session is their business; the library only
// makes them through IHXOutsideComponents, stores them and passes them on.

#include <cstdint>
#include <memory>

#include "UserServiceInclude/IHXWorkspace.h"
#include "platform/automation/AutomationObject.h"

class IHXFieldFormatter : public virtual AutomationObject {
public:
    /// Gives the formatter the logged-on session.
    virtual void Initialise(const std::shared_ptr<IHXWorkspace>& session) = 0;
};

class IHXConfigurationLoadStatus : public virtual AutomationObject {
public:
    /// The load status of the session's configuration; values above 1 ask for the framework services.
    virtual int32_t GetStatus(const std::shared_ptr<IHXWorkspace>& session) = 0;
};

class IHXEFClientServices : public virtual AutomationObject {
public:
    /// Gives the services the logged-on session; fails when they cannot start.
    virtual void Initialise(const std::shared_ptr<IHXWorkspace>& session) = 0;
};

/// The maker of the outside components; each Create fails when the component is not installed.
class IHXOutsideComponents : public virtual AutomationObject {
public:
    virtual std::shared_ptr<IHXFieldFormatter> CreateFieldFormatter() = 0;
    virtual std::shared_ptr<IHXConfigurationLoadStatus> CreateConfigurationLoadStatus() = 0;
    virtual std::shared_ptr<IHXEFClientServices> CreateEFClientServices() = 0;
};
