#pragma once
// The host's user interface: the console's, with the login dialog answered from the command line.
// The "user" gives up after three tries, so a server that refuses the logon ends the road.

#include <ostream>

#include "host/HostOptions.h"
#include "platform/ui/ScriptedUserInterface.h"

class HostUserInterface : public ConsoleUserInterface {
public:
    HostUserInterface(std::ostream& out, const HostOptions& options) : ConsoleUserInterface(out), options_(options) {}

    bool LoginDialog(LoginDetails& details) override {
        if (++logins_ > kLoginAttempts) return false;
        details.UserName = options_.UserName;
        details.Workspace = options_.Workspace;
        return ConsoleUserInterface::LoginDialog(details);
    }

private:
    static constexpr int kLoginAttempts = 3;
    HostOptions options_;
    int logins_ = 0;
};
