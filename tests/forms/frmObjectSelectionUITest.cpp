/*
 * Runs the selection dialog modally once for each way of leaving it and checks the two result
 * fields that remain afterwards. The action pushed on the platform plays the user, so it has to be
 * queued before ShowModal is called.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "forms/frmObjectSelectionUI.h"
#include "tests/support/TestPlatform.h"

namespace {

class frmObjectSelectionUITest : public PlatformTest {};

TEST_F(frmObjectSelectionUITest, OnlySelectKeepsTheTextAndMarksTheDialogAnswered) {
    const struct {
        const char* what;
        std::function<void(IForm&)> action;
        bool ok;
        const char* selected;
    } cases[] = {
        {"select", [](IForm& dialog) { dialog.Click("cmdOK"); }, true, "Pump B"},
        {"cancel", [](IForm& dialog) { dialog.Click("cmdCancel"); }, false, ""},
        {"window closed", [](IForm& dialog) { dialog.Close(); }, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frmObjectSelectionUI dialog;
        EXPECT_EQ(dialog.Caption(), "Object List");
        platform.UserInterface().PushFormAction([&](IForm& shown) {
            // Typed in every case, so an empty m_sSelected afterwards means the text was
            // discarded, not that there was none.
            dialog.Control("Combo1").Text = "Pump B";
            c.action(shown);
            EXPECT_FALSE(shown.Visible());
        });
        dialog.ShowModal();
        EXPECT_EQ(dialog.m_bOK, c.ok);
        EXPECT_EQ(dialog.m_sSelected, c.selected);
    }
}

}  // namespace
