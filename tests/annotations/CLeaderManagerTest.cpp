/*
 * Checks how leaders are made, walked, found and removed on a label, and how the nearest primitive
 * of a target is picked. The fixture sets up the geometry and the label's first target before it
 * hands the label to the manager, so a test starts with one watched object and no leaders. Leaders
 * are made from two-point paths, and the names of the label's targets then show what a new leader
 * added.
 */
#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "annotations/CLeaderManager.h"
#include "tests/support/EngineFixture.h"

namespace {

// Label1 watches Pump1's Body (0,0)-(10,0); Nozzle is a circle of radius 1 round (21, 0).
class CLeaderManagerTest : public EngineFixture {
protected:
    CLeaderManagerTest() {
        RuzAs<IRuzLine>(std::shared_ptr<IRuzObject>(body))->SetEndPoint(10, 0);
        const auto circle = RuzAs<IRuzCircle>(std::shared_ptr<IRuzObject>(nozzle));
        circle->SetCenterPoint(21, 0);
        circle->SetRadius(1);
        label->AddTarget(body);
        label->SetLayer("Notes");
        leaders.Initialise(label);
    }

    // A leader geometry from the label to (x, y).
    std::shared_ptr<IRuzGeometry> To(double x, double y) {
        // Coordinates go in as one flat array of x, y pairs: (0, 10) is the fixed start and (x, y)
        // the end, two vertices in four numbers.
        auto path = engine->GeometryServices()->CreateLineStringGeometry2d();
        path->SetVertices(2, VariantArray<double>{0, {0, 10, x, y}});
        return path;
    }

    std::string Watched() {
        std::string names;
        for (int32_t i = 1; i <= label->TargetCount(); ++i) names += label->Target(i)->name() + " ";
        return names;
    }

    CLeaderManager leaders;
};

TEST_F(CLeaderManagerTest, ALeaderBeyondTheWatchedOnesWatchesTheNearestPrimitiveThenTheTargetThenAnyGraphic) {
    const auto first = leaders.CreateLeaderByGeometry(To(5, 0), 0);  // watched 1, leaders 0
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Watched(), "Body ");
    EXPECT_EQ(first->Layer(), "Notes");
    EXPECT_EQ(RuzAs<IRuzGraphic>(first)->LinearStyle()->Width(), 0);  // the engine's default

    // From (19, 0) the body's end at (10, 0) is 9 away and the circle's edge at (20, 0) is 1 away.
    const auto second = leaders.CreateLeaderByGeometry(To(19, 0), 0.75);  // nearest is the nozzle
    EXPECT_EQ(RuzAs<IRuzGraphic>(second)->LinearStyle()->Width(), 0.75);
    EXPECT_EQ(Watched(), "Body Nozzle ");
    leaders.CreateLeaderByGeometry(To(19, 0), 0);  // the nozzle is watched: the pump itself
    EXPECT_EQ(Watched(), "Body Nozzle Pump1 ");
    const auto last = leaders.CreateLeaderByGeometry(To(19, 0), 0);  // every candidate watched
    EXPECT_NE(last, nullptr);
    EXPECT_EQ(Watched(), "Body Nozzle Pump1 ");
    EXPECT_EQ(label->LeaderCount(), 4);
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(CLeaderManagerTest, TheWalkFindingAndRemovalGoByPositionAndIdentity) {
    std::vector<std::shared_ptr<IRuzObject>> made;
    for (double x : {1.0, 2.0, 3.0}) made.push_back(leaders.CreateLeaderByGeometry(To(x, 0), 0));
    EXPECT_EQ(leaders.NextLeader(), made[1]);  // the walk starts at 1 until reset
    leaders.ResetIterator();
    for (const auto& leader : made) EXPECT_EQ(leaders.NextLeader(), leader);
    EXPECT_EQ(leaders.NextLeader(), nullptr);

    EXPECT_EQ(leaders.GetId(made[2]), 3);
    EXPECT_TRUE(leaders.IsLeader(made[0]));
    EXPECT_EQ(leaders.GetId(line), -1);
    // An object that is no leader has the id -1, and deleting it leaves the three leaders in
    // place.
    leaders.DeleteLeader(line);
    EXPECT_EQ(label->LeaderCount(), 3);

    // Logging starts only now, so the count below holds the removals alone, one call for each
    // leader.
    engine->Calls().StartMemberLog();
    leaders.DeleteAllLeaders();
    const auto& log = engine->Calls().MemberLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "RemoveLeader"), 3);
    EXPECT_EQ(label->LeaderCount(), 0);
    EXPECT_TRUE(std::dynamic_pointer_cast<EngineObject>(made[0])->IsDetached());  // removed leaders are deleted
}

TEST_F(CLeaderManagerTest, TheNearestPrimitiveIsTheFirstOfEqualOnesAndNothingFarAway) {
    double x = 0, y = 0;
    EXPECT_EQ(leaders.NearestPrimitiveInTarget(pump, 15, 0, x, y), body);  // 5 from each: the earlier
    // With nothing in reach, x comes back as the query point's 2000000 rather than the 0 it held
    // before.
    EXPECT_EQ(leaders.NearestPrimitiveInTarget(pump, 2e6, 0, x, y), nullptr);
    EXPECT_EQ(x, 2e6);
    EXPECT_EQ(y, 0);
}

}  // namespace
