/*
 * Collects two texts from the user and publishes them only when OK is pressed. The first load
 * resets everything to a cancelled state, a button then settles the result, and hiding the form
 * returns control to the caller, who reads it through the accessors.
 */
#include "forms/frmRevisionLevel.h"

#include <vector>

#include "core/CharSetUtils.h"
#include "foundation/automation/TextCase.h"

namespace {

constexpr int32_t kDesignWidth = 4575;
constexpr int32_t kDesignHeight = 1950;

std::vector<FormControl> DesignedControls() {
    return {
        DesignedControl("Label1", ControlKind::Label, "Enter revision level:", 120, 120, 2055, 255),
        DesignedControl("txtRev", ControlKind::TextBox, "", 2280, 120, 2175, 315),
        DesignedControl("Label2", ControlKind::Label, "Enter issue reason:", 120, 600, 2055, 255),
        DesignedControl("txtReason", ControlKind::TextBox, "", 2280, 600, 2175, 315),
        DesignedControl("cmdOK", ControlKind::CommandButton, "OK", 1080, 1320, 1215, 375),
        DesignedControl("cmdCancel", ControlKind::CommandButton, "Cancel", 2400, 1320, 1215, 375),
    };
}

}  // namespace

frmRevisionLevel::frmRevisionLevel() : HXForm("", kDesignWidth, kDesignHeight, DesignedControls()) {}

// Starting out cancelled lets a close by the window frame read as Cancel.
void frmRevisionLevel::Form_Load() {
    CharSetUtils::SetFormCharset(*this);
    // Load runs this at the first show, so texts put into the boxes before the form is loaded are
    // lost.
    m_sRevisionLevel.clear();
    m_sReason.clear();
    Control("txtRev").Text.clear();
    Control("txtReason").Text.clear();
    m_bCancelHit = true;
}

void frmRevisionLevel::OnClick(const std::string& control) {
    if (EqualsIgnoringCase(control, "cmdOK")) cmdOK_Click();
    if (EqualsIgnoringCase(control, "cmdCancel")) cmdCancel_Click();
}

// The dialog only hides, so that its caller can still read what was accepted.
void frmRevisionLevel::cmdOK_Click() {
    // The texts are taken as typed, without a check. Empty boxes are accepted too, so only the
    // cancel flag tells OK from Cancel.
    m_bCancelHit = false;
    m_sRevisionLevel = Control("txtRev").Text;
    m_sReason = Control("txtReason").Text;
    Hide();
}

void frmRevisionLevel::cmdCancel_Click() {
    m_bCancelHit = true;
    m_sRevisionLevel.clear();
    m_sReason.clear();
    Hide();
}
