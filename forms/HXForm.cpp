/*
 * Holds a form's controls and geometry as plain data and turns user actions into calls of the
 * form's event handlers. Showing loads the form once, lays it out and then hands it to the user
 * interface port.
 */
#include "forms/HXForm.h"

#include "UserServiceInclude/ports/PlatformPorts.h"
#include "foundation/automation/AutomationError.h"
#include "foundation/automation/ScopeGuard.h"
#include "foundation/automation/TextCase.h"

namespace {
constexpr const char* kSource = "HXForm";
}  // namespace

FormControl DesignedControl(std::string name, ControlKind kind, std::string text, int32_t left, int32_t top,
                            int32_t width, int32_t height) {
    // Every control starts with a default font, except a common dialog, which has none.
    FormControl control{std::move(name), kind, std::move(text), FormFont{}, left, top, width, height};
    if (kind == ControlKind::CommonDialog) control.Font.reset();
    return control;
}

// The caller gives the inner size; the stored size includes the frame. Resize, by contrast, stores
// its values unchanged.
HXForm::HXForm(std::string caption, int32_t innerWidth, int32_t innerHeight, std::vector<FormControl> controls)
    : caption_(std::move(caption)),
      width_(innerWidth + kFrameWidth),
      height_(innerHeight + kFrameHeight),
      controls_(std::move(controls)) {}

void HXForm::Click(const std::string& control) {
    // The result is dropped: the lookup is there to throw for an unknown name before OnClick runs.
    Control(control);
    OnClick(control);
}

void HXForm::Resize(int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
    Form_Resize();
}

void HXForm::Close() {
    bool cancel = false;
    // The handler can set cancel to keep the form open.
    Form_QueryUnload(cancel, UnloadMode::FormControlMenu);
    if (!cancel) Hide();
}

void HXForm::SetWindowState(FormWindowState state) {
    windowState_ = state;
    Form_Resize();
}

FormControl& HXForm::Control(std::string_view name) {
    return const_cast<FormControl&>(static_cast<const HXForm&>(*this).Control(name));
}

const FormControl& HXForm::Control(std::string_view name) const {
    for (const FormControl& control : controls_)
        if (EqualsIgnoringCase(control.Name, name)) return control;
    throw AutomationError(FormErrors::ControlNotFound, kSource, "Control not found");
}

void HXForm::Arrange(const std::vector<ControlPlacement>& placements) {
    // All placements are checked before one is applied, so an unknown name or a negative size in
    // the last entry leaves every control where it was.
    for (const ControlPlacement& placement : placements) {
        Control(placement.Name);
        if (placement.Width < 0 || placement.Height < 0)
            throw AutomationError(FormErrors::InvalidPropertyValue, kSource, "Invalid property value");
    }
    for (const ControlPlacement& placement : placements) {
        FormControl& control = Control(placement.Name);
        control.Left = placement.Left;
        control.Top = placement.Top;
        control.Width = placement.Width;
        control.Height = placement.Height;
    }
}

void HXForm::Load() {
    if (loaded_) return;
    // Set before the handler runs, so a nested Load does not start it again. If Form_Load throws,
    // the form still counts as loaded.
    loaded_ = true;
    Form_Load();
}

void HXForm::ShowModal() {
    Load();
    visible_ = true;
    // Clears the flag on every exit, including an exception from Form_Resize or ShowForm.
    ScopeGuard hide([this] { visible_ = false; });
    Form_Resize();
    UserInterfacePort().ShowForm(*this);
}
