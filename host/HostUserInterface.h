#pragma once
// The host's user interface: the console's, with the login dialog and the transaction-abort dialog
// answered from the command line.
// The "user" gives up after three tries, so a server that refuses the logon ends the road.

#include <cstddef>
#include <ostream>

#include "host/HostOptions.h"
#include "platform/ui/ScriptedUserInterface.h"

class HostUserInterface : public ConsoleUserInterface {
public:
    /// In a dialog the user reads the details first, then clicks the answer the command line gives.
    HostUserInterface(std::ostream& out, const HostOptions& options)
        : ConsoleUserInterface(out, {"View details of the transaction", options.AbortAnswer}), options_(options) {}

    bool LoginDialog(LoginDetails& details) override {
        if (++logins_ > kLoginAttempts) return false;
        details.UserName = options_.UserName;
        details.Workspace = options_.Workspace;
        return ConsoleUserInterface::LoginDialog(details);
    }

    void ShowForm(IForm& form) override {
        ++formsShown_;
        ConsoleUserInterface::ShowForm(form);
    }
    int32_t MsgBox(const std::string& prompt, int32_t buttons, const std::string& title) override {
        ++messagesShown_;
        return ConsoleUserInterface::MsgBox(prompt, buttons, title);
    }
    /// How many dialogs and message boxes were shown so far.
    size_t FormsShown() const { return formsShown_; }
    size_t MessagesShown() const { return messagesShown_; }

private:
    static constexpr int kLoginAttempts = 3;
    size_t formsShown_ = 0;
    size_t messagesShown_ = 0;
    HostOptions options_;
    int logins_ = 0;
};
