#pragma once
// What a dialog is made of, as the user-interface port sees it. The library's dialogs are headless:
// their controls are plain values (kind, text, font, place and size in twips) and their events are
// members the form's own code implements. The port shows a form modally, reads its controls to
// present them and plays the user's part by clicking, typing into a control's text, resizing or
// closing it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/automation/AutomationObject.h"

/// A control's font. The character set is the Windows font character set number (0 the default).
struct FormFont {
    std::string Name = "MS Sans Serif";
    double Size = 8.25;
    int32_t Charset = 0;
    bool operator==(const FormFont&) const = default;
};

enum class ControlKind { Label, TextBox, CommandButton, CommonDialog, ComboBox };

/// One control of a form: a label's or button's caption, or a text box's or combo box's text, in
/// `Text`; a combo box's entries in `List`. Controls that draw no text (the common dialog) have no
/// font.
struct FormControl {
    std::string Name;
    ControlKind Kind = ControlKind::Label;
    std::string Text;
    std::optional<FormFont> Font;
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<std::string> List{};
    bool operator==(const FormControl&) const = default;
};

class IForm : public virtual AutomationObject {
public:
    /// The text on the form's title bar.
    virtual std::string Caption() const = 0;
    /// The controls in design order. The port may change a control's text as the user types.
    virtual const std::vector<FormControl>& Controls() const = 0;
    virtual std::vector<FormControl>& Controls() = 0;
    /// True from the moment the form is shown until it is hidden or closed.
    virtual bool Visible() const = 0;
    /// The user clicks the named control; fails with 730 ("Control not found") for a name the form lacks.
    virtual void Click(const std::string& control) = 0;
    /// The user drags the window's outer size to width x height twips.
    virtual void Resize(int32_t width, int32_t height) = 0;
    /// The user closes the window by its frame; the form may refuse and stay open.
    virtual void Close() = 0;
};
