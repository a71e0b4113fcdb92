/*
 * Checks the engine's call counter and the failures that can be armed on it. A test arms a failure
 * by how many calls ahead it lies, makes calls through the engine's objects, then compares error
 * numbers, state and the count of failures. The state has to be unchanged after a failed call,
 * since the failure comes before the call does its work.
 */
#include <functional>

#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"
#include "tests/support/ErrorNumber.h"

namespace {

using EngineCallsTest = EngineFixture;

TEST_F(EngineCallsTest, CountsEveryCallTheLibraryMakesAndNoneOfTheStandInsOwn) {
    EngineCalls& calls = engine->Calls();
    const int64_t start = calls.Count();
    RuzAs<IRuzSymbol>(sheet->DrawingObjects()->Item("Pump1"))->AttributeSets()->Add("S")->Add("A", VariantType::Int32);
    EXPECT_EQ(calls.Count() - start, 5);  // DrawingObjects, Item, AttributeSets, Add, Add

    engine->AddDocument()->AddSheet()->Add(ruzLine2d);
    EXPECT_EQ(calls.Count() - start, 5);
}

TEST_F(EngineCallsTest, AFailureArmedOnceFailsThatCallBeforeItHasAnyEffect) {
    EngineCalls& calls = engine->Calls();
    // Counting starts with the next call: "First" is call 1 and passes, "Second" is call 2 and
    // fails, and "Third" passes because the failure is used up.
    calls.FailCall(2);
    line->SetLayer("First");
    // The error is caught by hand because its source is checked too, not only its number.
    try {
        line->SetLayer("Second");
        FAIL() << "the second call did not fail";
    } catch (const AutomationError& error) {
        EXPECT_EQ(error.Number(), kEngineCallFailed);
        EXPECT_EQ(error.Source(), "RuzEngine");
    }
    line->SetLayer("Third");
    EXPECT_EQ(line->Layer(), "Third");
    EXPECT_EQ(calls.FailuresInjected(), 1);

    calls.FailCall(1);
    EXPECT_EQ(ErrorNumberOf([&] { line->SetLayer("Lost"); }), kEngineCallFailed);
    EXPECT_EQ(line->Layer(), "Third");
}

TEST_F(EngineCallsTest, AFailureArmedFromThenOnFailsEveryLaterCallUntilDisarmed) {
    EngineCalls& calls = engine->Calls();
    calls.FailCall(2, EngineCalls::Mode::FromThenOn);
    EXPECT_EQ(ErrorNumberOf([&] { pump->Type(); }), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ErrorNumberOf([&] { pump->name(); }), kEngineCallFailed);
    EXPECT_EQ(ErrorNumberOf([&] { document->AttributeSets(); }), kEngineCallFailed);
    // Three reads of the name and one request for attribute sets failed. The first call, before
    // the armed one, is not counted.
    EXPECT_EQ(calls.FailuresInjected(), 4);
    calls.Disarm();
    EXPECT_EQ(pump->name(), "Pump1");
}

TEST_F(EngineCallsTest, TheMembersOfLabelsConnectorsAndSymbolsFailWhenAFailureFallsOnThem) {
    auto pipe = RuzAs<IRuzConnector>(connector);
    double x = 0, y = 0;
    const std::pair<const char*, std::function<void()>> members[] = {
        {"label origin", [&] { label->GetOrigin(x, y); }},
        {"label leader", [&] { label->AddLeader(line); }},
        {"label host", [&] { label->AddDrawingObject(line); }},
        {"label update", [&] { label->Update(); }},
        {"end angle", [&] { pipe->SetEndAngle(0, 1); }},
        {"records", [&] { pipe->ConnectionRecordCount(); }},
        {"split", [&] { std::shared_ptr<IRuzConnector> left, right; pipe->Split(0, 0, left, right); }},
        {"turn", [&] { pump->SetAngle(1); }},
        {"duplicate", [&] { pump->Duplicate(); }},
        {"index", [&] { pump->Index(); }},
        {"repaint", [&] { sheet->Repaint(); }},
        {"macro", [&] { engine->RunMacro("M"); }},
        {"set by position", [&] { pump->AttributeSets()->Item(1); }},
    };
    for (const auto& [what, call] : members) {
        // Armed anew for each member, since a single failure is spent on the first call that meets
        // it.
        engine->Calls().FailCall(1);
        EXPECT_EQ(ErrorNumberOf(call), kEngineCallFailed) << what;
    }
    // Disarmed first, so that the checks below cannot meet a failure themselves.
    engine->Calls().Disarm();
    EXPECT_EQ(label->LeaderCount(), 0);
    EXPECT_EQ(sheet->HeldObjects().Count(), 4);  // nothing split, duplicated or hosted
}

}  // namespace
