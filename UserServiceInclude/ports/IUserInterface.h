#pragma once
// The user-interface port: every message box and dialog the library shows goes through it, the client
// library's login dialog and report included, so that tests script the answers and the host prints
// what would be shown.

#include <cstdint>
#include <optional>
#include <string>

#include "UserServiceInclude/ports/IForm.h"
#include "foundation/automation/AutomationObject.h"

/// Message box buttons and icons, and the answers, by the automation model's numbers.
namespace MessageBox {
constexpr int32_t OkOnly = 0;
constexpr int32_t OkCancel = 1;
constexpr int32_t YesNoCancel = 3;
constexpr int32_t YesNo = 4;
constexpr int32_t Critical = 16;
constexpr int32_t Question = 32;
constexpr int32_t Exclamation = 48;
constexpr int32_t Information = 64;

constexpr int32_t Ok = 1;
constexpr int32_t Cancel = 2;
constexpr int32_t Yes = 6;
constexpr int32_t No = 7;
}  // namespace MessageBox

/// Shapes of the mouse pointer, by the automation model's numbers.
namespace MousePointer {
constexpr int32_t Default = 0;
constexpr int32_t Hourglass = 11;
}  // namespace MousePointer

/// What the login dialog shows and the user may change.
struct LoginDetails {
    std::string UserName;
    std::string Password;
    std::string Workspace;
    std::string BusinessServer;
    bool operator==(const LoginDetails&) const = default;
};

/// Flags of the file-save dialog, by the common dialog's numbers.
namespace SaveDialogFlags {
constexpr int32_t OverwritePrompt = 0x2;      ///< ask before replacing an existing file
constexpr int32_t PathMustExist = 0x800;      ///< only paths in existing folders
constexpr int32_t NoReadOnlyReturn = 0x8000;  ///< refuse read-only files and folders
}  // namespace SaveDialogFlags

/// How the file-save dialog is set up: the extension added to a bare name, the filter text
/// ("description|pattern" pairs), the flags and the name it opens with.
struct SaveDialogRequest {
    std::string DefaultExt;
    std::string Filter;
    int32_t Flags = 0;
    std::string FileName;
    bool operator==(const SaveDialogRequest&) const = default;
};

class IUserInterface : public virtual AutomationObject {
public:
    /// Shows a message box and gives back the button chosen.
    virtual int32_t MsgBox(const std::string& prompt, int32_t buttons, const std::string& title) = 0;
    /// Shows the login dialog filled with the details; true when the user pressed OK, the details then
    /// holding what the user entered.
    virtual bool LoginDialog(LoginDetails& details) = 0;
    /// Shows a text with a second, explanatory text under a caption, for the user to read and close.
    virtual void Report(const std::string& text, const std::string& secondText, const std::string& caption) = 0;
    /// Shows a loaded form modally and returns when the user has finished with it; the form's
    /// events run inside the call.
    virtual void ShowForm(IForm& form) = 0;
    /// Shows the file-save dialog; the chosen path, or nothing when the user cancelled.
    virtual std::optional<std::string> ShowSaveDialog(const SaveDialogRequest& request) = 0;
    /// Sets the shape of the mouse pointer over the application's windows (MousePointer).
    virtual void SetMousePointer(int32_t pointer) = 0;
    /// Puts the window (a handle, as the engine gives its main window) directly behind the form's
    /// window in the window order, neither moving nor resizing it.
    virtual void PlaceWindowBehind(int64_t window, const IForm& form) = 0;
    /// Moves the window (a handle) in the window order: `insertAfter` is the window system's value
    /// (-1 topmost, -2 not topmost); `flags` are its position flags (3: neither moved nor resized).
    virtual void SetWindowPos(int64_t window, int64_t insertAfter, int32_t flags) = 0;
    /// Makes the window (a handle) the active one.
    virtual void SetActiveWindow(int64_t window) = 0;
};
