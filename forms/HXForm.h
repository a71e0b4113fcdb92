#pragma once
// The base of the library's dialogs. A dialog is headless: its controls are FormControl values kept
// here in design order, its events are virtual members the dialog's own class implements, and
// showing it modally hands it to the user-interface port, which plays the user's part (clicks,
// resizes, closes) and returns when the user is done.
//
// Sizes are in twips. The outer size (Width, Height) includes the frame and title bar of a sizable
// window; the controls live in the inner size (ScaleWidth, ScaleHeight). Setting a size from code
// raises no event; the user's resizing and minimising raise Form_Resize.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "UserServiceInclude/ports/IForm.h"

enum class FormWindowState : int32_t { Normal = 0, Minimized = 1, Maximized = 2 };

/// Errors the forms runtime raises; callers may test for them.
namespace FormErrors {
constexpr int32_t InvalidPropertyValue = 380;  ///< "Invalid property value"
constexpr int32_t ControlNotFound = 730;       ///< "Control not found"
}  // namespace FormErrors

/// Why a form is about to unload, as Form_QueryUnload is told.
namespace UnloadMode {
constexpr int32_t FormControlMenu = 0;  ///< the user closed the window by its frame
}  // namespace UnloadMode

/// Where one control goes, in twips.
struct ControlPlacement {
    std::string Name;
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};

/// A control as laid out at design time, with the default font unless its kind draws no text.
FormControl DesignedControl(std::string name, ControlKind kind, std::string text, int32_t left, int32_t top,
                            int32_t width, int32_t height);

class HXForm : public IForm {
public:
    /// What a sizable window's frame and title bar add to the inner size.
    static constexpr int32_t kFrameWidth = 120;
    static constexpr int32_t kFrameHeight = 510;

    std::string Caption() const override { return caption_; }
    void SetCaption(std::string caption) { caption_ = std::move(caption); }
    const std::vector<FormControl>& Controls() const override { return controls_; }
    std::vector<FormControl>& Controls() override { return controls_; }
    bool Visible() const override { return visible_; }
    /// Runs the control's click handler; controls without one ignore the click.
    void Click(const std::string& control) override;
    /// Sets the outer size and raises Form_Resize.
    void Resize(int32_t width, int32_t height) override;
    /// Asks Form_QueryUnload with FormControlMenu and hides the form unless it cancels.
    void Close() override;

    /// The position of the window's top-left corner, in the units the caller placed it with.
    int32_t Left() const { return left_; }
    void SetLeft(int32_t left) { left_ = left; }
    int32_t Top() const { return top_; }
    void SetTop(int32_t top) { top_ = top; }
    int32_t Width() const { return width_; }
    void SetWidth(int32_t width) { width_ = width; }
    int32_t Height() const { return height_; }
    void SetHeight(int32_t height) { height_ = height; }
    int32_t ScaleWidth() const { return width_ - kFrameWidth; }
    int32_t ScaleHeight() const { return height_ - kFrameHeight; }
    FormWindowState WindowState() const { return windowState_; }
    /// Minimises, restores or maximises the window and raises Form_Resize.
    void SetWindowState(FormWindowState state);

    /// The control of that name (without regard to letter case); fails with 730 when there is none.
    FormControl& Control(std::string_view name);
    const FormControl& Control(std::string_view name) const;
    /// Moves and sizes several controls as one step: a missing control (730) or a negative size
    /// (380) fails before any control has moved.
    void Arrange(const std::vector<ControlPlacement>& placements);

    /// Runs Form_Load the first time; later calls do nothing.
    void Load();
    /// Loads the form, shows it (raising Form_Resize as the window appears) and hands it to the
    /// user-interface port; returns when the user has closed it. The form is hidden afterwards,
    /// however the port returns.
    void ShowModal();
    /// Hides the form, which ends a modal show.
    void Hide() { visible_ = false; }

protected:
    /// A form whose inner size at design time is innerWidth x innerHeight.
    HXForm(std::string caption, int32_t innerWidth, int32_t innerHeight, std::vector<FormControl> controls);

    virtual void Form_Load() {}
    virtual void Form_Resize() {}
    /// The form is about to unload for the reason given (UnloadMode); setting `cancel` keeps it.
    virtual void Form_QueryUnload(bool& cancel, int32_t unloadMode) { (void)cancel, (void)unloadMode; }
    /// A click on the named control of this form.
    virtual void OnClick(const std::string& control) { (void)control; }

private:
    std::string caption_;
    int32_t left_ = 0;
    int32_t top_ = 0;
    int32_t width_;
    int32_t height_;
    std::vector<FormControl> controls_;
    FormWindowState windowState_ = FormWindowState::Normal;
    bool loaded_ = false;
    bool visible_ = false;
};
