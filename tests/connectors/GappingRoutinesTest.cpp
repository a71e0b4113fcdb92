/*
 * Checks how gap lists travel to and from an engine connector through GappingRoutines. The fixture
 * tests work on a straight pipe: Set writes pairs of start and end parameters and Gaps reads them
 * back, so one list can serve as input and as expectation. Screen updating and the error trace are
 * shared state, compared before and after a write. The failure test first logs a successful write
 * to learn which engine call to fail.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "connectors/GappingRoutines.h"
#include "platform/engine/EngineConnector.h"
#include "tests/support/ConnectorGaps.h"
#include "tests/support/EngineFixture.h"

namespace {

// Connector1 runs along the x axis from 0 to 10 through a vertex at each whole number.
class GappingRoutinesTest : public EngineFixture {
protected:
    GappingRoutinesTest() {
        std::vector<double> coordinates;
        for (int x = 0; x <= 10; ++x) coordinates.insert(coordinates.end(), {static_cast<double>(x), 0.0});
        pipe->SetVertices(11, coordinates, std::vector<int32_t>(11, 1));
    }

    std::vector<double> Gaps() {
        std::vector<double> gaps;
        GappingRoutines::GetGapSegments(pipe, gaps);
        return gaps;
    }

    void Set(const std::vector<double>& gaps) { GappingRoutines::SetGapSegments(document, pipe, gaps); }

    // Initialised before the constructor body runs, which already needs it to place the vertices.
    std::shared_ptr<EngineConnector> pipe = std::static_pointer_cast<EngineConnector>(connector);
};

TEST_F(GappingRoutinesTest, GapsTravelAsParametersAndComeBackTheSame) {
    // A list with the single entry 0.0 stands for no gap, and Set accepts it back in that sense.
    EXPECT_EQ(Gaps(), std::vector<double>{0.0});  // no gapping style
    CutGaps(*pipe, {});
    EXPECT_EQ(Gaps(), std::vector<double>{0.0});  // a style without gaps
    CutGaps(*pipe, {{1, 2}, {6, 7}});
    const std::vector<double> read = Gaps();
    EXPECT_EQ(read, (std::vector<double>{1, 2, 6, 7}));

    Set(read);
    EXPECT_EQ(Gaps(), read);
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(GappingRoutinesTest, SettingMakesTheStyleDropsEmptyGapsAndGivesScreenUpdatingBack) {
    const auto styleBefore = pipe->LineString()->GappingStyle();
    ASSERT_EQ(styleBefore, nullptr);
    engine->SetScreenUpdating(false);
    const size_t switches = engine->ScreenUpdatingHistory().size();
    // The pair 3, 3 has no length and is dropped, so three pairs leave two gaps. The history was
    // measured after the test's own switch, so its growth comes from Set.
    Set({1, 2, 3, 3, 6, 7});
    const auto style = pipe->LineString()->GappingStyle();
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(Gaps(), (std::vector<double>{1, 2, 6, 7}));
    EXPECT_FALSE(engine->ScreenUpdating());  // off stays off
    EXPECT_GT(engine->ScreenUpdatingHistory().size(), switches);

    engine->SetScreenUpdating(true);
    Set({4, 5});
    EXPECT_EQ(pipe->LineString()->GappingStyle(), style);  // found again, and cleared first
    EXPECT_EQ(Gaps(), (std::vector<double>{4, 5}));
    EXPECT_TRUE(engine->ScreenUpdating());

    // The array of no gap only removes them, without touching screen updating.
    const size_t before = engine->ScreenUpdatingHistory().size();
    Set({0.0});
    EXPECT_EQ(Gaps(), std::vector<double>{0.0});
    EXPECT_EQ(engine->ScreenUpdatingHistory().size(), before);
    GappingRoutines::SetGapSegments(document, nullptr, {1, 2});
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(GappingRoutinesTest, AFailurePartWayKeepsTheGapsAddedAndGivesScreenUpdatingBack) {
    // Three entries stand for two gaps: the second asks for an entry the array does not have.
    Set({1, 2, 5});
    // GapCount rounds 3 / 2 = 1.5 to 2. Gap 0 takes entries 0 and 1; gap 1 needs entries 2 and 3,
    // and the list ends at entry 2.
    EXPECT_EQ(Gaps(), (std::vector<double>{1, 2}));
    EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{"GappingRoutines::SetGapSegments(Processing segment 1)"});
    EXPECT_TRUE(engine->ScreenUpdating());

    platform.Trace().Clear();
    engine->Calls().StartMemberLog();
    Set({1, 2});
    const auto& calls = engine->Calls().MemberLog();
    const auto add = std::find(calls.begin(), calls.end(), "Gapping.AddGap");
    ASSERT_NE(add, calls.end());
    // The log counts from 0, FailCall from 1. Both writes start on a pipe holding the gap 1 to 2,
    // so their engine calls come in the same order and the failure hits AddGap.
    engine->Calls().FailCall(add - calls.begin() + 1);
    Set({1, 2});
    ASSERT_EQ(platform.Trace().Errors().size(), 1u);
    EXPECT_EQ(platform.Trace().Errors()[0].Context.rfind("GappingRoutines::SetGapSegments(Adding segment start=", 0), 0u);
    EXPECT_TRUE(engine->ScreenUpdating());
}

// A 16-bit count would wipe such a line's gaps and add none.
TEST_F(GappingRoutinesTest, MoreGapsThanASixteenBitCountAreAllAdded) {
    std::vector<double> gaps;
    // Equal gaps are neither merged nor refused, so one short span serves for all; 33000 lies
    // above 32767, the largest signed 16-bit number.
    for (int gap = 0; gap < 33000; ++gap) gaps.insert(gaps.end(), {1.0, 1.5});
    Set(gaps);
    EXPECT_EQ(GapsOf(*pipe), 33000);
    EXPECT_TRUE(platform.Trace().Errors().empty());

    GappingRoutines::RemoveAllGaps(pipe);
    EXPECT_EQ(GapsOf(*pipe), 0);
    GappingRoutines::RemoveAllGaps(nullptr);
    GappingRoutines::RemoveAllGaps(sheet->Add(ruzConnector2d));  // no style: nothing to do
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST(GapCountTest, HalfTheEntriesWithAHalfGoingToTheEvenNeighbour) {
    const std::pair<size_t, int32_t> cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 2}, {5, 2}, {7, 4}};
    // Parentheses make a list of that many zeros, of which only the length counts. Five entries
    // give 2.5 and so 2, seven give 3.5 and so 4.
    for (const auto& [entries, gaps] : cases) EXPECT_EQ(GappingRoutines::GapCount(std::vector<double>(entries)), gaps) << entries;
}

}  // namespace
