#include <gtest/gtest.h>

#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/ScopeGuard.h"
#include "tests/support/TestPlatform.h"

namespace {

using ErrorTrapTest = PlatformTest;

TEST_F(ErrorTrapTest, ReportsWithTheContextAndReturnsTheDefault) {
    const int result = Trap("HXThing::DoIt", -1, []() -> int {
        throw AutomationError(9999, "HXThing", "it broke", "help.chm", 7);
    });
    EXPECT_EQ(result, -1);
    ASSERT_EQ(platform.Trace().Errors().size(), 1u);
    const TraceRecord report = platform.Trace().Errors()[0];
    EXPECT_EQ(report.Source, "HXThing");
    EXPECT_EQ(report.Message, "it broke");
    EXPECT_EQ(report.HelpFile, "help.chm");
    EXPECT_EQ(report.HelpContext, 7);
    EXPECT_EQ(report.Number, 9999);
    EXPECT_EQ(report.Context, "HXThing::DoIt");
    EXPECT_EQ(report.Level, 48);
}

TEST_F(ErrorTrapTest, PassesResultsThroughAndReportsStandardExceptions) {
    EXPECT_EQ(Trap("ok", 0, [] { return 5; }), 5);
    EXPECT_TRUE(platform.Trace().Records().empty());
    EXPECT_FALSE(TrapStep("step", [] { throw std::out_of_range("index"); }));
    ASSERT_EQ(platform.Trace().Errors().size(), 1u);
    EXPECT_EQ(platform.Trace().Errors()[0].Message, "index");
    EXPECT_EQ(platform.Trace().Errors()[0].Context, "step");
}

TEST_F(ErrorTrapTest, TryOrTreatsFailureAsAbsenceWithoutAReport) {
    EXPECT_EQ(TryOr(std::string("none"), []() -> std::string { throw AutomationError(438, "", ""); }), "none");
    EXPECT_TRUE(platform.Trace().Records().empty());
}

TEST(ScopeGuardTest, RestoresOnEveryExitUnlessDismissed) {
    bool enabled = false;
    try {
        ScopeGuard restore([&] { enabled = true; });
        throw std::runtime_error("fail");
    } catch (const std::exception&) {
    }
    EXPECT_TRUE(enabled);
    {
        ScopeGuard restore([&] { enabled = false; });
        restore.Dismiss();
    }
    EXPECT_TRUE(enabled);
}

}  // namespace
