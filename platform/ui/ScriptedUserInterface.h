#pragma once
// User-interface ports without a screen. The scripted one answers from a queue and remembers what was
// shown, for tests; the console one prints what would be shown and takes the default answer, for the
// host program.

#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "UserServiceInclude/IUserInterface.h"

struct ShownMessage {
    std::string Prompt;
    int32_t Buttons = 0;
    std::string Title;
};

class ScriptedUserInterface : public IUserInterface {
public:
    /// Queues the answer to the next message box; without one, a box answers OK (or Yes).
    void PushAnswer(int32_t answer) { answers_.push_back(answer); }
    const std::vector<ShownMessage>& Messages() const { return messages_; }

    int32_t MsgBox(const std::string& prompt, int32_t buttons, const std::string& title) override;

private:
    std::deque<int32_t> answers_;
    std::vector<ShownMessage> messages_;
};

class ConsoleUserInterface : public IUserInterface {
public:
    explicit ConsoleUserInterface(std::ostream& out) : out_(out) {}
    int32_t MsgBox(const std::string& prompt, int32_t buttons, const std::string& title) override;

private:
    std::ostream& out_;
};

/// The answer a message box gives when nobody chooses: the first button of its set.
int32_t DefaultAnswer(int32_t buttons);
