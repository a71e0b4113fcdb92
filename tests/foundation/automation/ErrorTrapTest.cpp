/*
 * Checks how failures are trapped and reported, which lines a trace sink receives, and when a
 * scope guard runs. The trap tests throw inside a callable and then read the records the platform
 * collected, while the trace test swaps sinks on the shared log itself and puts the earlier one
 * back through a guard.
 */
#include <gtest/gtest.h>

#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/ScopeGuard.h"
#include "foundation/trace/TraceLog.h"
#include "tests/support/TestPlatform.h"

namespace {

using ErrorTrapTest = PlatformTest;

TEST_F(ErrorTrapTest, ReportsWithTheContextAndReturnsTheDefault) {
    // The return type is written out because a lambda that only throws would otherwise return
    // void, which does not match the int default of -1.
    const int result = Trap("HXThing::DoIt", -1, []() -> int {
        throw AutomationError(9999, "HXThing", "it broke", "help.chm", 7);
    });
    EXPECT_EQ(result, -1);
    // Asserted rather than expected, since the next line reads element 0.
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
    // Checked before the failing step below, while a successful call should have left no record of
    // any kind.
    EXPECT_TRUE(platform.Trace().Records().empty());
    EXPECT_FALSE(TrapStep("step", [] { throw std::out_of_range("index"); }));
    ASSERT_EQ(platform.Trace().Errors().size(), 1u);
    EXPECT_EQ(platform.Trace().Errors()[0].Message, "index");
    EXPECT_EQ(platform.Trace().Errors()[0].Context, "step");
}

TEST_F(ErrorTrapTest, AMadeContextIsMadeOnlyForAReport) {
    int made = 0;
    const auto context = [&] {
        ++made;
        return std::string("HXThing::") + "DoIt";
    };
    // The context is passed as a callable here, and two successes in a row must leave the counter
    // at 0.
    EXPECT_EQ(Trap(context, 0, [] { return 5; }), 5);
    EXPECT_TRUE(TrapStep(context, [] {}));
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(TrapStep(context, [] { throw AutomationError(5, "HXThing", "bad"); }));
    // TrapAndRaise both reports and lets the error go on to the caller, so this failure and the
    // one before it give two contexts made and two reports.
    EXPECT_THROW(TrapAndRaise(context, [] { throw AutomationError(6, "HXThing", "worse"); }), AutomationError);
    EXPECT_EQ(made, 2);
    ASSERT_EQ(platform.Trace().Errors().size(), 2u);
    for (const TraceRecord& report : platform.Trace().Errors()) EXPECT_EQ(report.Context, "HXThing::DoIt");
}

TEST_F(ErrorTrapTest, TryOrTreatsFailureAsAbsenceWithoutAReport) {
    EXPECT_EQ(TryOr(std::string("none"), []() -> std::string { throw AutomationError(438, "", ""); }), "none");
    EXPECT_TRUE(platform.Trace().Records().empty());
}

// A sink that drops trace lines still gets every error and warning, and tells the library not to
// make trace text for it.
TEST(TraceLogTest, TraceLinesReachOnlyASinkThatKeepsThem) {
    class ErrorsOnly : public RecordingTraceSink {
        bool KeepsTraces() const override { return false; }
    };
    TraceLog& log = TraceLog::Instance();
    const auto errorsOnly = std::make_shared<ErrorsOnly>();
    // The log is one instance shared by the whole process. SetSink hands back the sink it
    // replaces, and the guard puts that one back even when an ASSERT leaves the test early.
    const auto previous = log.SetSink(errorsOnly);
    ScopeGuard restore([&] { log.SetSink(previous); });
    EXPECT_FALSE(log.Tracing());
    log.Trace("dropped");
    log.LogWarning("kept");
    TrapStep("HXThing::DoIt", [] { throw AutomationError(5, "HXThing", "bad"); });
    // Three things were logged but two are kept: the warning and the trapped error, without the
    // trace line.
    ASSERT_EQ(errorsOnly->Records().size(), 2u);
    EXPECT_EQ(errorsOnly->Warnings().size(), 1u);
    EXPECT_EQ(errorsOnly->Errors().size(), 1u);

    const auto all = std::make_shared<RecordingTraceSink>();
    log.SetSink(all);
    EXPECT_TRUE(log.Tracing());
    log.Trace("kept");
    ASSERT_EQ(all->Traces().size(), 1u);
    EXPECT_EQ(all->Traces()[0].Text, "kept");
    // With no sink at all, tracing counts as off, just as with a sink that refuses traces.
    log.SetSink(nullptr);
    EXPECT_FALSE(log.Tracing());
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
        // Had this guard run, enabled would be false; it stays true from the first block because
        // Dismiss cancels the action.
        ScopeGuard restore([&] { enabled = false; });
        restore.Dismiss();
    }
    EXPECT_TRUE(enabled);
}

}  // namespace
