/*
 * Lets the user choose one name from a combo box and records the outcome in two public fields.
 * Either button sets the outcome first and then hides the form, which ends the modal show and lets
 * the caller read it.
 */
#include "forms/frmObjectSelectionUI.h"

#include <vector>

#include "core/CharSetUtils.h"
#include "foundation/automation/TextCase.h"

namespace {

constexpr int32_t kDesignWidth = 3855;
constexpr int32_t kDesignHeight = 1095;

std::vector<FormControl> DesignedControls() {
    return {
        DesignedControl("Combo1", ControlKind::ComboBox, "", 120, 120, 3615, 315),
        DesignedControl("cmdOK", ControlKind::CommandButton, "Select", 120, 600, 1215, 375),
        DesignedControl("cmdCancel", ControlKind::CommandButton, "Cancel", 2520, 600, 1215, 375),
    };
}

}  // namespace

frmObjectSelectionUI::frmObjectSelectionUI()
    : HXForm("Object List", kDesignWidth, kDesignHeight, DesignedControls()) {}

void frmObjectSelectionUI::Form_Load() { CharSetUtils::SetFormCharset(*this); }

void frmObjectSelectionUI::OnClick(const std::string& control) {
    if (EqualsIgnoringCase(control, "cmdOK")) cmdOK_Click();
    if (EqualsIgnoringCase(control, "cmdCancel")) cmdCancel_Click();
}

void frmObjectSelectionUI::cmdOK_Click() {
    m_bOK = true;
    m_sSelected = Control("Combo1").Text;
    Hide();
}

// Leaves m_sSelected as it was, so a caller should test m_bOK before using the name.
void frmObjectSelectionUI::cmdCancel_Click() {
    m_bOK = false;
    Hide();
}
