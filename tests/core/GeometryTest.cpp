/*
 * Checks the angle and distance helpers in Geometry at the values where floating point goes wrong:
 * near a full turn, at NaN, at infinity and past the largest double. The two helpers fail
 * differently. NormalizeAngle throws an AutomationError, while SquareOfDistanceBetweenPoints
 * returns infinity and leaves a record in the platform's trace, so the distance tests read that
 * trace after the call.
 */
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "core/Geometry.h"
#include "tests/support/TestPlatform.h"

namespace {

using GeometryTest = PlatformTest;

TEST_F(GeometryTest, AnglesComeIntoOneTurnAndJustUnderAFullTurnIsNone) {
    // -7 needs two turns added and 20 needs three taken off. 6.283183 is about 2.3e-6 short of a
    // full turn and counts as none, but 6.2831, about 8.5e-5 short, stays as it is. -1e-7 lands
    // just under a turn once one is added, so it gives 0 too.
    const struct {
        double angle, normalized;
    } cases[] = {{-7, 5.56637061436}, {20, 1.15044407846}, {-1e-7, 0}, {6.2831, 6.2831}, {-0.5, 5.78318530718},
                 {6.28318530718, 0}, {12.56637061436, 0}, {6.283183, 0}, {6.283185307179586, 0}};
    for (const auto& test : cases) EXPECT_NEAR(Geometry::NormalizeAngle(Variant(test.angle)), test.normalized, 1e-11) << test.angle;
    EXPECT_EQ(Geometry::NormalizeAngle(Variant(-7.0)), -7 + 2 * Geometry::kFullTurn);  // the same steps, to the bit

    // Values stepping would never finish: NaN and infinity fail, each saying what it is, and a huge
    // one is reduced at once.
    const struct {
        double Angle;
        std::string Failure;
    } endless[] = {{std::nan(""), "5 The angle is not a number"},
                   {std::numeric_limits<double>::infinity(), "6 Overflow"},
                   {-std::numeric_limits<double>::infinity(), "6 Overflow"}};
    for (const auto& test : endless) {
        try {
            Geometry::NormalizeAngle(Variant(test.Angle));
            ADD_FAILURE() << test.Angle;
        } catch (const AutomationError& error) {
            EXPECT_EQ(std::to_string(error.Number()) + " " + error.Description(), test.Failure);
        }
    }
    // Neighbouring doubles near 1e300 lie far more than a turn apart, so only the range of the
    // result is checked, from 0 up to but not including a full turn.
    const double huge = Geometry::NormalizeAngle(Variant(1e300));
    EXPECT_GE(huge, 0);
    EXPECT_LT(huge, Geometry::kFullTurn);

    // The tolerance is inclusive and applies to either sign.
    EXPECT_TRUE(Geometry::IsNearlyZero(0.5, 0.5));
    EXPECT_TRUE(Geometry::IsNearlyZero(-4.848e-6, 4.848e-6));
    EXPECT_FALSE(Geometry::IsNearlyZero(-0.5000001, 0.5));
}

TEST_F(GeometryTest, TheSquaredDistanceIsSymmetricAndAnOverflowIsReportedOnceAsInfinitelyFar) {
    EXPECT_EQ(Geometry::SquareOfDistanceBetweenPoints(2, 3, 7, 15), 169);
    EXPECT_EQ(Geometry::SquareOfDistanceBetweenPoints(7, 15, 2, 3), 169);
    EXPECT_TRUE(platform.Trace().Errors().empty());

    // 1e155 squared is 1e310, beyond the largest double of about 1.8e308.
    EXPECT_EQ(Geometry::SquareOfDistanceBetweenPoints(0, 0, 0, 1e155), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{"CConnector::SquareOfDistanceBetweenPoints"});
    // A good call after the overflow, 9 + 16 = 25, must add no second record.
    EXPECT_EQ(Geometry::SquareOfDistanceBetweenPoints(0, 0, 3, 4), 25);
    EXPECT_EQ(platform.Trace().Errors().size(), 1u);
}

TEST_F(GeometryTest, ACoordinateThatIsNoNumberIsReportedAsSuchAndAnOverflowAsOverflow) {
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    const struct {
        double X1, Y1, X2, Y2;
        const char* Report;
    } cases[] = {{nan, 0, 0, 0, "A coordinate is not a number"}, {0, 0, 0, nan, "A coordinate is not a number"},
                 {inf, 0, inf, 0, "A coordinate is not a number"},  // infinity less infinity
                 {-1e308, 0, 1e308, 0, "Overflow"}, {0, inf, 0, 0, "Overflow"}};
    for (const auto& c : cases) {
        // Without this, records of earlier cases would break the count of one below.
        platform.Trace().Clear();
        EXPECT_EQ(Geometry::SquareOfDistanceBetweenPoints(c.X1, c.Y1, c.X2, c.Y2), inf);
        const auto errors = platform.Trace().Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].Message, c.Report);
    }
}

}  // namespace
