#include "platform/ui/ScriptedUserInterface.h"

int32_t DefaultAnswer(int32_t buttons) {
    switch (buttons & 0x0F) {
    case MessageBox::YesNo:
    case MessageBox::YesNoCancel:
        return MessageBox::Yes;
    default:
        return MessageBox::Ok;
    }
}

int32_t ScriptedUserInterface::MsgBox(const std::string& prompt, int32_t buttons, const std::string& title) {
    messages_.push_back(ShownMessage{prompt, buttons, title});
    if (answers_.empty()) return DefaultAnswer(buttons);
    const int32_t answer = answers_.front();
    answers_.pop_front();
    return answer;
}

int32_t ConsoleUserInterface::MsgBox(const std::string& prompt, int32_t buttons, const std::string& title) {
    out_ << "[" << title << "] " << prompt << '\n';
    return DefaultAnswer(buttons);
}
