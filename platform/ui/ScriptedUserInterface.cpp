/*
 * Answers the program's dialogs and forms without a screen, in two ways. The scripted interface
 * first records what it was shown, then takes the front entry of the queue for that kind of dialog
 * and falls back to a fixed outcome when the queue is empty. The console interface prints instead
 * and keeps no queues; its clicks are replayed on each form. Both share the default message box
 * answer and the lookup of a control by its text.
 */
#include "platform/ui/ScriptedUserInterface.h"

#include "foundation/automation/TextCase.h"

int32_t DefaultAnswer(int32_t buttons) {
    // Bits above the low four don't affect the answer: 0x24 and 0x04 both reduce to 4.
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
    if (!messageActions_.empty()) {
        // Taken off the queue before it runs, so a message box opened by the action gets the next
        // action and not this one again.
        const auto action = std::move(messageActions_.front());
        messageActions_.pop_front();
        action();
    }
    // Looked up only after the action has run, so an answer the action queues can still serve this
    // box, and a box nested in the action takes its answer first.
    if (answers_.empty()) return DefaultAnswer(buttons);
    const int32_t answer = answers_.front();
    answers_.pop_front();
    return answer;
}

// An unscripted login is cancelled, so a test that forgot to script one cannot loop on it.
bool ScriptedUserInterface::LoginDialog(LoginDetails& details) {
    loginDialogs_.push_back(details);
    if (logins_.empty()) return false;
    const LoginAnswer answer = logins_.front();
    logins_.pop_front();
    // A cancelled login leaves the caller's details as they were, whatever the queued answer
    // holds.
    if (answer.Ok) details = answer.Entered;
    return answer.Ok;
}

void ScriptedUserInterface::Report(const std::string& text, const std::string& secondText,
                                   const std::string& caption) {
    reports_.push_back(ShownReport{text, secondText, caption});
}

// The first match in control order wins. The result is a pointer, not a copy, so use it before
// anything changes the form's controls.
const FormControl* ControlWithText(const IForm& form, const std::string& text) {
    const std::string wanted = TrimBlanks(text);
    for (const FormControl& control : form.Controls())
        if (EqualsIgnoringCase(TrimBlanks(control.Text), wanted)) return &control;
    return nullptr;
}

bool ClickControlWithText(IForm& form, const std::string& text) {
    const FormControl* control = ControlWithText(form, text);
    if (!control) return false;
    const std::string name = control->Name;  // a click may change the controls
    form.Click(name);
    return true;
}

void ScriptedUserInterface::ShowForm(IForm& form) {
    // Copied before any action runs, so the record keeps the texts from before the user's clicks.
    forms_.push_back(ShownForm{form.Caption(), form.Controls()});
    if (!formActions_.empty()) {
        const FormAction action = std::move(formActions_.front());
        formActions_.pop_front();
        action(form);
    } else if (standingFormAction_) {
        const FormAction action = standingFormAction_;  // the action may set another
        action(form);
    }
    if (form.Visible()) form.Close();
}

// An unscripted save dialog is cancelled, so a test never writes a file it did not ask for.
std::optional<std::string> ScriptedUserInterface::ShowSaveDialog(const SaveDialogRequest& request) {
    saveDialogs_.push_back(request);
    if (saveAnswers_.empty()) return std::nullopt;
    // A queued empty answer also cancels, but it uses up its place in the queue.
    std::optional<std::string> answer = std::move(saveAnswers_.front());
    saveAnswers_.pop_front();
    return answer;
}

int32_t ConsoleUserInterface::MsgBox(const std::string& prompt, int32_t buttons, const std::string& title) {
    out_ << "[" << title << "] " << prompt << '\n';
    return DefaultAnswer(buttons);
}

bool ConsoleUserInterface::LoginDialog(LoginDetails& details) {
    out_ << "[Login] user " << details.UserName << ", workspace " << details.Workspace << ", server "
         << details.BusinessServer << '\n';
    return true;
}

void ConsoleUserInterface::Report(const std::string& text, const std::string& secondText,
                                  const std::string& caption) {
    out_ << "[" << caption << "] " << text << '\n';
    if (!secondText.empty()) out_ << "  " << secondText << '\n';
}

void ConsoleUserInterface::ShowForm(IForm& form) {
    out_ << "[" << form.Caption() << "]\n";
    for (const FormControl& control : form.Controls())
        if (!control.Text.empty()) out_ << "  " << control.Name << ": " << control.Text << '\n';
    for (const std::string& click : clicks_) {
        // An earlier click may have closed the form; the remaining clicks are then dropped.
        if (!form.Visible()) return;
        const FormControl* control = ControlWithText(form, click);
        // A text the form lacks is skipped without ending the replay: with clicks "Next", "OK" and
        // a form that has just "OK", "OK" is still clicked.
        if (!control) continue;
        // Printed before the click, while the control still has the text it was found by.
        out_ << "  click: " << TrimBlanks(control->Text) << '\n';
        ClickControlWithText(form, click);
    }
    if (form.Visible()) form.Close();
}

std::optional<std::string> ConsoleUserInterface::ShowSaveDialog(const SaveDialogRequest& request) {
    out_ << "[Save as] " << request.Filter << " (cancelled)\n";
    return std::nullopt;
}
