#pragma once
// The host's user interface: the console's, with the login dialog answered from the command line.

#include <ostream>

#include "host/HostOptions.h"
#include "platform/ui/ScriptedUserInterface.h"

class HostUserInterface : public ConsoleUserInterface {
public:
    HostUserInterface(std::ostream& out, const HostOptions& options) : ConsoleUserInterface(out), options_(options) {}

    bool LoginDialog(LoginDetails& details) override {
        details.UserName = options_.UserName;
        details.Workspace = options_.Workspace;
        return ConsoleUserInterface::LoginDialog(details);
    }

private:
    HostOptions options_;
};
