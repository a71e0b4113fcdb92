/*
 * Drives the revision dialog through OK, cancel and a closed window, with a queued form action
 * playing the user while ShowModal runs. The action first checks the state the dialog opens in,
 * then fills both boxes and leaves; the getters are read after that.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "forms/frmRevisionLevel.h"
#include "tests/support/TestPlatform.h"

namespace {

class frmRevisionLevelTest : public PlatformTest {};

TEST_F(frmRevisionLevelTest, StartsCancelledAndEmptyAndKeepsTheTextsOnlyOnOk) {
    const struct {
        const char* what;
        std::function<void(IForm&)> action;
        bool cancelled;
        const char* level;
        const char* reason;
    } cases[] = {
        {"ok", [](IForm& dialog) { dialog.Click("cmdOK"); }, false, "C", "Design change"},
        {"cancel", [](IForm& dialog) { dialog.Click("cmdCancel"); }, true, "", ""},
        {"window closed", [](IForm& dialog) { dialog.Close(); }, true, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frmRevisionLevel dialog;
        // Showing the dialog has to clear this text: the action expects an empty box before it
        // types.
        dialog.Control("txtRev").Text = "left over";
        platform.UserInterface().PushFormAction([&](IForm& shown) {
            // Cancelled is the opening state, so a closed window reads as a cancel and OK alone
            // turns it off.
            EXPECT_TRUE(dialog.bCancelHit());
            EXPECT_EQ(dialog.Control("txtRev").Text, "");
            EXPECT_EQ(dialog.Control("txtReason").Text, "");
            EXPECT_EQ(dialog.sRevisionLevel(), "");
            dialog.Control("txtRev").Text = "C";
            dialog.Control("txtReason").Text = "Design change";
            c.action(shown);
            EXPECT_FALSE(shown.Visible());
        });
        dialog.ShowModal();
        EXPECT_EQ(dialog.bCancelHit(), c.cancelled);
        EXPECT_EQ(dialog.sRevisionLevel(), c.level);
        EXPECT_EQ(dialog.sReason(), c.reason);
    }
    ASSERT_FALSE(platform.UserInterface().Forms().empty());
    EXPECT_EQ(platform.UserInterface().Forms()[0].Controls[0].Text, "Enter revision level:");
}

}  // namespace
