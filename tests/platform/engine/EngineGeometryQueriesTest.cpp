/*
 * Asks shapes made by the geometry services about distances, nearest points, normals and
 * crossings, without drawing them first. Most tests run a table of cases through one loop, with
 * expected values worked out by hand. A parameter found from a point is fed back to get the point
 * and the normal there, so the queries are checked against each other as well as against the
 * table. Coordinates up to 1e308 test that results stay finite where squares and differences
 * overflow. The last tests cover copying, drawing a shape on a sheet, failing calls and
 * reflection.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"
#include "tests/support/ErrorNumber.h"

namespace {

class EngineGeometryQueriesTest : public EngineFixture {
protected:
    // Set from the fixture's engine, which exists by then because the base class is built first.
    std::shared_ptr<IRuzGeometryServices> services = engine->GeometryServices();

    // Takes x, y pairs in one flat list. The count passed on is in vertices, half the number of
    // coordinates.
    std::shared_ptr<IRuzLineStringGeometry> LineString(const std::vector<double>& coordinates) {
        auto geometry = services->CreateLineStringGeometry2d();
        geometry->SetVertices(static_cast<int32_t>(coordinates.size() / 2), VariantArray<double>{0, coordinates});
        return geometry;
    }
    std::shared_ptr<IRuzLineGeometry> Line(double x1, double y1, double x2, double y2) {
        auto line = services->CreateLineGeometry2d();
        line->SetEndPoints(x1, y1, x2, y2);
        return line;
    }
    std::shared_ptr<IRuzCircleGeometry> Circle(double xc, double yc, double radius) {
        auto circle = services->CreateCircleGeometry2d();
        circle->SetCircle(xc, yc, radius);
        return circle;
    }
};

// The corner of (0,0), (3,0), (3,4) nearest to (4, 2) is (3, 2), halfway along the second edge,
// where the line string runs straight up: its normal points left.
TEST_F(EngineGeometryQueriesTest, TheNearestPointItsParameterAndTheNormalThere) {
    const auto corner = LineString({0, 0, 3, 0, 3, 4});
    double parameter = 0;
    // A line string's parameter is the number of the edge, from 0, plus the fraction along it.
    // Halfway up the second edge is thus 1.5, at distance 4 - 3 = 1 from the point.
    EXPECT_DOUBLE_EQ(corner->MinDistanceFromPoint(4, 2, parameter), 1);
    double x = 0, y = 0;
    corner->GetPointFromParameter(parameter, x, y);
    EXPECT_NEAR(x, 3, 1e-12);
    EXPECT_NEAR(y, 2, 1e-12);
    double nearest = -1;
    corner->NearestPoint(4, 2, nearest);
    EXPECT_DOUBLE_EQ(nearest, parameter);
    // The normal is the running direction turned a quarter anticlockwise: the second edge runs up
    // at pi/2, so its normal is at pi. The line below runs at pi/4, which gives 3 pi/4.
    EXPECT_NEAR(corner->GetNormal(parameter)->Angle(), std::numbers::pi, 1e-9);
    EXPECT_NEAR(Line(0, 0, 1, 1)->GetNormal(0.5)->Angle(), 3 * std::numbers::pi / 4, 1e-9);
    EXPECT_DOUBLE_EQ(corner->MinDistanceFromPoint(3, 4), 0);

    // Two equal vertices have no direction, so there is no normal to return and the call fails.
    EXPECT_EQ(ErrorNumberOf([&] { LineString({1, 1, 1, 1})->GetNormal(0.5); }), 5);
}

// Lines whose coordinates reach 1e308, where the squared length of an edge, and even the
// difference of two coordinates, overflow: the parameter, the nearest point, the distance and the
// normal stay finite and right. A distance beyond the largest double (about 1.8e308) is infinite,
// yet the nearest edge is still told apart.
TEST_F(EngineGeometryQueriesTest, FarLinesKeepTheirParametersNearestPointsAndDistancesFinite) {
    const auto rectangle = services->CreateRectangleGeometry2d();
    // Anchor, width, height, angle and orientation: the rectangle reaches from -1e308 to 5e307
    // both ways. Its top edge is the third and runs leftwards, so the point above x = 0 is nearest
    // a third of the way along it, (5e307 - 0) / 1.5e308, giving the parameter 2 + 1/3.
    rectangle->SetRectangle(-1e308, -1e308, 1.5e308, 1.5e308, 0, 1);
    const double infinite = std::numeric_limits<double>::infinity();
    const double pi = std::numbers::pi;
    // The second line shows how a parameter comes about: x = 5e307 is 1.5e308 from the start at
    // -1e308, and the line is 2e308 long, hence 0.75. That length is itself more than a double can
    // hold, so it cannot be computed as a plain difference.
    const struct {
        std::shared_ptr<IRuzGeometry> curve;
        double x, y;
        double parameter;
        double nearestX, nearestY;
        double distance;
        double normal;
    } cases[] = {
        {Line(70, 22, 1e308, 22), 5e307, 3e307, 0.5, 5e307, 22, 3e307, pi / 2},
        {Line(-1e308, 0, 1e308, 0), 5e307, 1e308, 0.75, 5e307, 0, 1e308, pi / 2},
        {Line(-1e308, -1e308, 1e308, 1e308), -1e308, 1e308, 0.5, 0, 0, std::hypot(1e308, 1e308), 3 * pi / 4},
        {Line(0, 0, 1e200, 1e200), 0, 1e200, 0.5, 5e199, 5e199, std::hypot(5e199, 5e199), 3 * pi / 4},
        {LineString({0, 0, 1e308, 0, 1e308, 1e308}), 5e307, 8e307, 1.8, 1e308, 8e307, 5e307, pi},
        {LineString({1e308, -1e308, 1e308, 1e308, 9e307, 1e308, 9e307, -1e308}), -1e308, 0, 2.5, 9e307, 0, infinite, 0},
        {rectangle, 0, 1e308, 2 + 1 / 3.0, 0, 5e307, 5e307, -pi / 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from (" << c.x << ", " << c.y << ")");
        // Positions are compared relative to the largest coordinate in the case; parameters lie
        // between 0 and 3 and can use a fixed tolerance.
        const double scale = std::max({std::abs(c.x), std::abs(c.y), std::abs(c.nearestX), std::abs(c.nearestY)});
        EXPECT_NEAR(c.curve->GetParameterFromPoint(c.x, c.y), c.parameter, 1e-12);
        double parameter = -1;
        const double distance = c.curve->MinDistanceFromPoint(c.x, c.y, parameter);
        EXPECT_NEAR(parameter, c.parameter, 1e-12);
        // An infinite distance needs an exact comparison: the relative tolerance would be infinite
        // too, and EXPECT_NEAR would then accept a finite distance.
        if (std::isinf(c.distance))
            EXPECT_EQ(distance, c.distance);
        else
            EXPECT_NEAR(distance, c.distance, 1e-12 * c.distance);
        double nearest = -1;
        // Both ways of asking must give the very same distance and parameter, so these are
        // compared exactly.
        EXPECT_EQ(c.curve->NearestPoint(c.x, c.y, nearest), distance);
        EXPECT_EQ(nearest, parameter);
        double x = 0, y = 0;
        c.curve->GetPointFromParameter(parameter, x, y);
        EXPECT_NEAR(x, c.nearestX, 1e-12 * scale);
        EXPECT_NEAR(y, c.nearestY, 1e-12 * scale);
        EXPECT_NEAR(c.curve->GetNormal(parameter)->Angle(), c.normal, 1e-9);
    }
}

// Far lines cross where they do, and so does a far line the unit circle it passes through.
TEST_F(EngineGeometryQueriesTest, FarLinesCrossWhereTheyDo) {
    // The expected points are flat x, y pairs, two numbers for one crossing.
    const struct {
        std::shared_ptr<IRuzGeometry> first;
        std::shared_ptr<IRuzGeometry> second;
        std::vector<double> points;
    } cases[] = {
        {Line(-1e308, 0, 1e308, 0), Line(0, -1, 0, 1), {0, 0}},
        {Line(-1e308, -1e308, 1e308, 1e308), Line(-1e308, 1e308, 1e308, -1e308), {0, 0}},
        {Line(70, 22, 1e308, 22), Line(5e307, 0, 5e307, 1e308), {5e307, 22}},
        {LineString({0, 0, 1e308, 0, 1e308, 1e308}), Line(-1e308, 5e307, 1e308, 5e307), {1e308, 5e307}},
    };
    for (const auto& c : cases) {
        int32_t count = -1;
        std::vector<double> coordinates;
        c.first->Intersect(c.second, count, coordinates);
        // The sizes are asserted before the loop, which indexes the expected points by the count
        // of those found.
        ASSERT_EQ(count, static_cast<int32_t>(c.points.size() / 2));
        ASSERT_EQ(coordinates.size(), c.points.size());
        // The tolerance 1e296 is 1e-12 of 1e308, the size of the largest coordinates here.
        for (size_t index = 0; index < coordinates.size(); ++index) EXPECT_NEAR(coordinates[index], c.points[index], 1e296);
    }
    // Through the circle at height 0.5, and at a slant, from ever farther away: the crossings are
    // found near the circle, where the doubles are fine, not from the far ends.
    const double half = std::sqrt(0.75), slant = std::sqrt(0.5);
    // The crossings do not depend on the length, so the same 1e-9 must hold from 1e3 up to 1e308.
    // The second line is the first one reversed and must give its points in reverse order.
    for (const double length : {1e3, 1e6, 1e9, 1e15, 1e100, 1e308}) {
        const struct {
            std::shared_ptr<IRuzGeometry> line;
            std::vector<double> points;
        } through[] = {
            {Line(-length, 0.5, length, 0.5), {-half, 0.5, half, 0.5}},
            {Line(length, 0.5, -length, 0.5), {half, 0.5, -half, 0.5}},
            {Line(-length, -length, length, length), {-slant, -slant, slant, slant}},
        };
        for (const auto& c : through) {
            int32_t count = -1;
            std::vector<double> coordinates;
            c.line->Intersect(Circle(0, 0, 1), count, coordinates);
            ASSERT_EQ(count, 2) << length;
            for (size_t index = 0; index < coordinates.size(); ++index)
                EXPECT_NEAR(coordinates[index], c.points[index], 1e-9) << length;
        }
    }
}

// Crossings come in the order in which the curve that is asked runs, not the one passed in. Lines
// end at their end points: from the centre to (2, 0) only (1, 0) is met, as (-1, 0) lies behind
// the start. In the last case the circle is asked, so its rightmost point comes first although the
// line runs from the left.
TEST_F(EngineGeometryQueriesTest, ALineMeetsACircleTwiceInTheOrderItRuns) {
    const struct {
        std::shared_ptr<IRuzGeometry> line;
        std::shared_ptr<IRuzGeometry> circle;
        std::vector<double> points;
    } cases[] = {
        {Line(-2, 0, 2, 0), Circle(0, 0, 1), {-1, 0, 1, 0}},
        {Line(2, 0, -2, 0), Circle(0, 0, 1), {1, 0, -1, 0}},
        {Line(0, 0, 2, 0), Circle(0, 0, 1), {1, 0}},    // from the centre: the one point ahead
        {Line(-2, 1, 2, 1), Circle(0, 0, 1), {0, 1}},   // a tangent touches once
        {Line(-2, 3, 2, 3), Circle(0, 0, 1), {}},
        {LineString({0, -2, 0, 2, 4, 2}), Line(-1, 1, 5, 1), {0, 1}},
        {Circle(0, 0, 1), Line(-2, 0, 2, 0), {1, 0, -1, 0}},  // in the order round the circle, from its right
    };
    for (const auto& c : cases) {
        int32_t count = -1;
        std::vector<double> coordinates;
        // The names fit most rows only: the first shape is always the one asked, and in the last
        // row that is the circle.
        c.line->Intersect(c.circle, count, coordinates);
        ASSERT_EQ(count, static_cast<int32_t>(c.points.size() / 2));
        ASSERT_EQ(coordinates.size(), c.points.size());
        for (size_t index = 0; index < coordinates.size(); ++index) EXPECT_NEAR(coordinates[index], c.points[index], 1e-9);
    }
    int32_t count = 0;
    std::vector<double> coordinates;
    // Two circles are not a supported pair, even though these two do cross.
    EXPECT_EQ(ErrorNumberOf([&] { Circle(0, 0, 1)->Intersect(Circle(1, 0, 1), count, coordinates); }), 5);
}

// Vertices are numbered from 1, so 3 is the last of three and 4 fails with 9.
TEST_F(EngineGeometryQueriesTest, KindsReadAndSetTheirOwnShapes) {
    const auto corner = LineString({0, 0, 3, 0, 3, 4});
    EXPECT_EQ(corner->VertexCount(), 3);
    double x = 0, y = 0;
    corner->GetVertex(3, x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(3.0, 4.0));
    EXPECT_EQ(ErrorNumberOf([&] { corner->GetVertex(4, x, y); }), 9);

    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    const auto copy = corner->Copy();
    // Changes the original after copying; a copy that shared its vertices would now end at (6, 6)
    // instead of (3, 4).
    corner->SetVertices(2, VariantArray<double>{0, {5, 5, 6, 6}});
    copy->GetEndPoints(x1, y1, x2, y2);  // the copy keeps the old shape
    EXPECT_EQ(std::vector<double>({x1, y1, x2, y2}), std::vector<double>({0, 0, 3, 4}));
    EXPECT_EQ(copy->Type(), corner->Type());

    const auto line = services->CreateLineGeometry2d();
    // Start point, angle and length: two units straight up from (1, 1) ends at (1, 3).
    line->SetByAngle(1, 1, std::numbers::pi / 2, 2);
    line->GetEndPoints(x1, y1, x2, y2);
    EXPECT_NEAR(x2, 1, 1e-12);
    EXPECT_NEAR(y2, 3, 1e-12);

    // A closed circle still has end points; the first is its rightmost point, x = 1 + 3 = 4 at the
    // centre's height.
    Circle(1, 2, 3)->GetEndPoints(x1, y1, x2, y2);
    EXPECT_NEAR(x1, 4, 1e-12);
    EXPECT_NEAR(y1, 2, 1e-12);

    const auto point = sheet->Add(ruzPoint2d, "P");
    RuzAs<IRuzPoint>(point)->SetX(7);
    RuzAs<IRuzPoint>(point)->SetY(8);
    const auto pointGeometry = QueryInterface<IRuzPointGeometry>(RuzAs<IRuzPrimitive>(point)->GetGeometry());
    ASSERT_NE(pointGeometry, nullptr);
    EXPECT_EQ(std::make_pair(pointGeometry->X(), pointGeometry->Y()), std::make_pair(7.0, 8.0));
    // From (7, 8) to (10, 12) is 3 across and 4 up, so 5.
    EXPECT_DOUBLE_EQ(pointGeometry->MinDistanceFromPoint(10, 12), 5);
}

// A line becomes a line string of its two end points. A circle has no vertices to take over and is
// refused with 5.
TEST_F(EngineGeometryQueriesTest, ASheetDrawsALineStringFromALineStringOrLineGeometry) {
    const auto drawn = sheet->AddLineStringByGeometry(LineString({0, 0, 3, 0, 3, 4}));
    EXPECT_EQ(drawn->VertexCount(), 3);
    EXPECT_EQ(sheet->AddLineStringByGeometry(Line(0, 0, 1, 1))->VertexCount(), 2);
    EXPECT_EQ(ErrorNumberOf([&] { sheet->AddLineStringByGeometry(Circle(0, 0, 1)); }), 5);
}

// Arms a failure for the first counted call and then makes one call. A member that did not go
// through the call counter would succeed, give the error number 0 and fail the test.
TEST_F(EngineGeometryQueriesTest, TheNewMembersAreCountedAndCanFail) {
    // The shapes are made before the failure is armed; otherwise making them would use it up.
    const auto corner = LineString({0, 0, 3, 0, 3, 4});
    const auto circle = Circle(0, 0, 1);
    int32_t count = 0;
    std::vector<double> coordinates;
    double parameter = 0, x = 0, y = 0, z = 0, w = 0;
    const std::function<void()> members[] = {
        [&] { corner->MinDistanceFromPoint(1, 1, parameter); },
        [&] { corner->NearestPoint(1, 1, parameter); },
        [&] { corner->GetNormal(0.5); },
        [&] { corner->Copy(); },
        [&] { corner->GetEndPoints(x, y, z, w); },
        [&] { corner->Intersect(circle, count, coordinates); },
        [&] { corner->VertexCount(); },
        [&] { corner->GetVertex(1, x, y); },
        [&] { circle->SetCircle(0, 0, 2); },
        [&] { services->CreateCircleGeometry2d(); },
        [&] { services->CreateLineStringGeometry2d(); },
        [&] { sheet->AddLineStringByGeometry(corner); },
    };
    for (const auto& member : members) {
        engine->Calls().FailCall(1);
        EXPECT_NE(ErrorNumberOf(member), 0);
        // Clears the armed failure, so that one left unused cannot hit a later call.
        engine->Calls().Disarm();
    }
}

// Reflection follows how many mirrorings are combined: one mirroring with a turn still reflects,
// while two mirrorings cancel out and do not.
TEST_F(EngineGeometryQueriesTest, OnlyAMirroringTransformIsReflected) {
    auto turn = services->CreateTransform();
    turn->SetRotation(1, 2, 3);
    auto mirror = services->CreateTransform();
    mirror->SetReflection(Line(0, 0, 1, 1));
    EXPECT_FALSE(turn->IsReflected());
    EXPECT_TRUE(mirror->IsReflected());
    EXPECT_TRUE(turn->Product(mirror)->IsReflected());
    EXPECT_FALSE(mirror->Product(mirror)->IsReflected());
}

}  // namespace
