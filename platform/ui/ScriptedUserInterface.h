#pragma once
// User-interface ports without a screen. The scripted one answers from queues and remembers what was
// shown, for tests; the console one prints what would be shown and takes the default answer, for the
// host program.

#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "UserServiceInclude/ports/IUserInterface.h"

struct ShownMessage {
    std::string Prompt;
    int32_t Buttons = 0;
    std::string Title;
};

struct ShownReport {
    std::string Text;
    std::string SecondText;
    std::string Caption;
};

/// A form as it looked when it was shown.
struct ShownForm {
    std::string Caption;
    std::vector<FormControl> Controls;
};

/// A window put behind a form's window.
struct WindowPlacement {
    int64_t Window = 0;
    std::string BehindForm;  ///< the form's caption
};

/// What the user does with one shown form: clicks, types, resizes; a form still open afterwards is
/// closed by its frame.
using FormAction = std::function<void(IForm&)>;

/// The form's control whose text is `text`, blanks at either end and letter case aside; nothing
/// when it has none.
const FormControl* ControlWithText(const IForm& form, const std::string& text);
/// The user clicks that control; false when the form has none.
bool ClickControlWithText(IForm& form, const std::string& text);

/// How the user answers one login dialog: OK with what was entered, or cancel.
struct LoginAnswer {
    bool Ok = false;
    LoginDetails Entered;
};

class ScriptedUserInterface : public IUserInterface {
public:
    /// Queues the answer to the next message box; without one, a box answers OK (or Yes).
    void PushAnswer(int32_t answer) { answers_.push_back(answer); }
    /// Queues something that happens while the next message box is up (the editor going idle
    /// behind a modal box, say); it runs after the box is recorded and before it answers.
    void PushWhileMessageShown(std::function<void()> action) { messageActions_.push_back(std::move(action)); }
    /// Queues the answer to the next login dialog; without one, the dialog is cancelled.
    void PushLogin(LoginAnswer answer) { logins_.push_back(std::move(answer)); }
    const std::vector<ShownMessage>& Messages() const { return messages_; }
    /// The details each login dialog was shown with, in order.
    const std::vector<LoginDetails>& LoginDialogs() const { return loginDialogs_; }
    const std::vector<ShownReport>& Reports() const { return reports_; }
    /// Queues what the user does with the next form shown; without one, the standing answer is given.
    void PushFormAction(FormAction action) { formActions_.push_back(std::move(action)); }
    /// What the user does with every form that no queued action is for; without it, such a form is
    /// closed at once.
    void SetStandingFormAction(FormAction action) { standingFormAction_ = std::move(action); }
    /// Queues the answer to the next save dialog (a path, or nothing to cancel); without one, it is cancelled.
    void PushSaveAnswer(std::optional<std::string> path) { saveAnswers_.push_back(std::move(path)); }
    const std::vector<ShownForm>& Forms() const { return forms_; }
    const std::vector<SaveDialogRequest>& SaveDialogs() const { return saveDialogs_; }
    /// Every mouse pointer set, in order.
    const std::vector<int32_t>& MousePointers() const { return mousePointers_; }
    const std::vector<WindowPlacement>& WindowPlacements() const { return windowPlacements_; }
    /// "SetWindowPos <window> <insert after> <flags>" and "SetActiveWindow <window>", in order.
    const std::vector<std::string>& WindowCalls() const { return windowCalls_; }

    int32_t MsgBox(const std::string& prompt, int32_t buttons, const std::string& title) override;
    bool LoginDialog(LoginDetails& details) override;
    void Report(const std::string& text, const std::string& secondText, const std::string& caption) override;
    void ShowForm(IForm& form) override;
    std::optional<std::string> ShowSaveDialog(const SaveDialogRequest& request) override;
    void SetMousePointer(int32_t pointer) override { mousePointers_.push_back(pointer); }
    void PlaceWindowBehind(int64_t window, const IForm& form) override {
        windowPlacements_.push_back(WindowPlacement{window, form.Caption()});
    }
    void SetWindowPos(int64_t window, int64_t insertAfter, int32_t flags) override {
        windowCalls_.push_back("SetWindowPos " + std::to_string(window) + " " + std::to_string(insertAfter) + " " +
                               std::to_string(flags));
    }
    void SetActiveWindow(int64_t window) override {
        windowCalls_.push_back("SetActiveWindow " + std::to_string(window));
    }

private:
    std::deque<int32_t> answers_;
    std::deque<std::function<void()>> messageActions_;
    std::deque<LoginAnswer> logins_;
    std::vector<ShownMessage> messages_;
    std::vector<LoginDetails> loginDialogs_;
    std::vector<ShownReport> reports_;
    std::deque<FormAction> formActions_;
    FormAction standingFormAction_;
    std::deque<std::optional<std::string>> saveAnswers_;
    std::vector<ShownForm> forms_;
    std::vector<SaveDialogRequest> saveDialogs_;
    std::vector<int32_t> mousePointers_;
    std::vector<WindowPlacement> windowPlacements_;
    std::vector<std::string> windowCalls_;
};

class ConsoleUserInterface : public IUserInterface {
public:
    /// `clicks`: the texts of the controls the user clicks, in this order, on every form that has
    /// them.
    explicit ConsoleUserInterface(std::ostream& out, std::vector<std::string> clicks = {})
        : out_(out), clicks_(std::move(clicks)) {}
    int32_t MsgBox(const std::string& prompt, int32_t buttons, const std::string& title) override;
    /// Prints the details and confirms them as they are.
    bool LoginDialog(LoginDetails& details) override;
    void Report(const std::string& text, const std::string& secondText, const std::string& caption) override;
    /// Prints the caption and every control's text, clicks what the user clicks while the form is
    /// up, then closes the form if it is still open.
    void ShowForm(IForm& form) override;
    /// Prints the request and cancels, so nothing is written unasked.
    std::optional<std::string> ShowSaveDialog(const SaveDialogRequest& request) override;
    /// A console has no pointer and no window order: both do nothing.
    void SetMousePointer(int32_t) override {}
    void PlaceWindowBehind(int64_t, const IForm&) override {}
    void SetWindowPos(int64_t, int64_t, int32_t) override {}
    void SetActiveWindow(int64_t) override {}

private:
    std::ostream& out_;
    std::vector<std::string> clicks_;
};

/// The answer a message box gives when nobody chooses: the first button of its set.
int32_t DefaultAnswer(int32_t buttons);
