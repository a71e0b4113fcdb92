#pragma once
// The small dialog in which the user picks one of a list of server objects by name: a combo box
// with the names, "Select" and "Cancel". ObjectSelection fills and shows it and reads what was
// chosen from its two public fields afterwards.

#include <string>

#include "forms/HXForm.h"

class frmObjectSelectionUI : public HXForm {
public:
    /// The dialog captioned "Object List" with an empty combo box and no selection.
    frmObjectSelectionUI();

    /// The combo box text when "Select" was pressed; empty otherwise.
    std::string m_sSelected;
    /// True after "Select"; False after "Cancel" and before any button.
    bool m_bOK = false;

protected:
    void Form_Load() override;
    void OnClick(const std::string& control) override;

private:
    void cmdOK_Click();
    void cmdCancel_Click();
};
