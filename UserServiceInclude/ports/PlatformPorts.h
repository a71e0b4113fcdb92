#pragma once
// The ports the library reaches without an object to ask: the file system, the GUID source, the user
// interface, the window system, the registry, the client library and the outside components. The
// host and the tests install them before the library runs; a port that was not installed fails like
// a missing object.

#include <memory>
#include <string>

#include "UserServiceInclude/ports/IDebugOutput.h"
#include "UserServiceInclude/ports/IFileSystem.h"
#include "UserServiceInclude/clienttools/IHXClientLibrary.h"
#include "UserServiceInclude/components/IHXGenericServices.h"
#include "UserServiceInclude/ports/IGuidSource.h"
#include "UserServiceInclude/ports/IRegistry.h"
#include "UserServiceInclude/ports/ISystemClock.h"
#include "UserServiceInclude/ports/ISystemLocale.h"
#include "UserServiceInclude/ports/IUserInterface.h"
#include "UserServiceInclude/ports/IWindowSystem.h"
#include "foundation/automation/AutomationError.h"

struct PlatformPorts {
    std::shared_ptr<IFileSystem> FileSystem;
    std::shared_ptr<IGuidSource> Guids;
    std::shared_ptr<IUserInterface> UserInterface;
    std::shared_ptr<IWindowSystem> WindowSystem;
    std::shared_ptr<IRegistry> Registry;
    std::shared_ptr<IHXClientLibrary> ClientLibrary;
    std::shared_ptr<IHXOutsideComponents> Components;
    std::shared_ptr<ISystemLocale> Locale;
    std::shared_ptr<ISystemClock> Clock;
    std::shared_ptr<IDebugOutput> DebugOutput;  ///< optional: without it nobody listens
};

inline PlatformPorts& Ports() {
    static PlatformPorts ports;
    return ports;
}

template <class Port>
Port& RequirePort(const std::shared_ptr<Port>& port, const char* name) {
    if (!port)
        throw AutomationError(AutomationErrors::ObjectVariableNotSet, "PlatformPorts",
                              std::string(name) + " is not installed");
    return *port;
}

inline IFileSystem& FileSystemPort() { return RequirePort(Ports().FileSystem, "The file system"); }
inline IGuidSource& GuidPort() { return RequirePort(Ports().Guids, "The GUID source"); }
inline IUserInterface& UserInterfacePort() { return RequirePort(Ports().UserInterface, "The user interface"); }
inline IWindowSystem& WindowSystemPort() { return RequirePort(Ports().WindowSystem, "The window system"); }
inline IRegistry& RegistryPort() { return RequirePort(Ports().Registry, "The registry"); }
inline IHXClientLibrary& ClientLibraryPort() { return RequirePort(Ports().ClientLibrary, "The client library"); }
inline IHXOutsideComponents& ComponentsPort() { return RequirePort(Ports().Components, "The outside components"); }
inline ISystemLocale& SystemLocalePort() { return RequirePort(Ports().Locale, "The system locale"); }
inline ISystemClock& ClockPort() { return RequirePort(Ports().Clock, "The clock"); }
