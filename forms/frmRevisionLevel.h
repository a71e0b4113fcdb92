#pragma once
// The dialog that asks for the revision level and the reason of an issue. It is shown modally and
// then read: bCancelHit tells whether the user left it with OK, and the two texts are what was
// accepted then. Closing it by its frame counts as Cancel.

#include <string>

#include "forms/HXForm.h"

class frmRevisionLevel : public HXForm {
public:
    frmRevisionLevel();

    const std::string& sRevisionLevel() const { return m_sRevisionLevel; }
    const std::string& sReason() const { return m_sReason; }
    bool bCancelHit() const { return m_bCancelHit; }

protected:
    void Form_Load() override;
    void OnClick(const std::string& control) override;

private:
    void cmdOK_Click();
    void cmdCancel_Click();

    std::string m_sRevisionLevel;
    std::string m_sReason;
    bool m_bCancelHit = true;
};
