/*
 * Checks how curve geometries map parameters to points and back. One test runs the round trip over
 * a table of shapes; the others pin down exact ends, points off the curve, and the single point as
 * a special case. Each geometry is taken from an object added to the fixture's sheet, and its
 * parameter range is asked for instead of assumed where a test walks along it.
 */
#include <cmath>
#include <functional>
#include <numbers>

#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

namespace {

using EngineParameterTest = EngineFixture;

// One row of the round-trip table: the kind labels failure messages, and the function adds the
// shape to a sheet and returns it. The geometry services are passed to every row, but only the
// rectangle needs them.
struct Shape {
    const char* kind;
    std::function<std::shared_ptr<IRuzPrimitive>(IRuzSheet&, IRuzGeometryServices&)> add;
};

std::vector<Shape> Shapes() {
    return {
        {"line", [](IRuzSheet& s, auto&) { return s.AddLine(1, 2, 7, -6); }},
        {"line string", [](IRuzSheet& s, auto&) { return s.AddLineString(8, VariantArray<double>{1, {0, 0, 4, 0, 4, 3, -2, 5}}); }},
        {"arc", [](IRuzSheet& s, auto&) { return s.AddArcByCenterStartEnd(1, 1, 3, 1, 1, -1); }},
        {"circle", [](IRuzSheet& s, auto&) { return s.AddCircle(-2, 3, 4); }},
        {"ellipse", [](IRuzSheet& s, auto&) { return s.AddEllipse(0, 0, 3, 4, 0.4, 0); }},
        {"elliptical arc", [](IRuzSheet& s, auto&) { return s.AddEllipticalArc(2, 2, -1, 2, 0.5, 1, 2, 5); }},
        {"rectangle",
         [](IRuzSheet& s, IRuzGeometryServices& services) {
             // A rectangle is added from a ready geometry, which has to be made and filled in
             // first.
             auto shape = services.CreateRectangleGeometry2d();
             shape->SetRectangle(1, 1, 6, 2, 0.3, 1);
             return s.AddRectangle(shape);
         }},
    };
}

TEST_F(EngineParameterTest, APointOnTheCurveGivesItsOwnParameterBack) {
    auto services = engine->GeometryServices();
    for (const Shape& shape : Shapes()) {
        auto geometry = shape.add(*sheet, *services)->GetGeometry();
        double start = 0, end = 0;
        geometry->GetParameterRange(start, end);
        // Stops the test on an empty range, where all the shares below would fall on the same
        // parameter and prove nothing.
        ASSERT_LT(start, end) << shape.kind;
        // Takes both ends and uneven steps between them. With a range from 0 to 2, for example,
        // the share 0.37 gives the parameter 0.74.
        for (double share : {0.0, 0.1, 0.37, 0.5, 0.93, 1.0}) {
            const double parameter = start + share * (end - start);
            double x = 0, y = 0;
            geometry->GetPointFromParameter(parameter, x, y);
            const double found = geometry->GetParameterFromPoint(x, y);
            EXPECT_TRUE(geometry->IsParameterInRange(found, start, end)) << shape.kind << " at " << share;
            // The points are compared, not the parameters: on a closed curve such as the circle,
            // start and end are the same point, so either parameter is a right answer for it.
            double fx = 0, fy = 0;
            geometry->GetPointFromParameter(found, fx, fy);
            EXPECT_NEAR(fx, x, 1e-9) << shape.kind << " at " << share;
            EXPECT_NEAR(fy, y, 1e-9) << shape.kind << " at " << share;
        }
    }
}

TEST_F(EngineParameterTest, TheEndsOfALineAndALineStringAreTheEndsOfTheRange) {
    auto line = sheet->AddLine(1, 2, 7, -6);
    auto path = sheet->AddLineString(6, VariantArray<double>{1, {0, 0, 4, 0, 4, 3}});
    const std::pair<std::shared_ptr<IRuzGeometry>, std::array<double, 4>> ends[] = {
        {line->GetGeometry(), {1, 2, 7, -6}},
        {path->GetGeometry(), {0, 0, 4, 3}},
    };
    for (const auto& [geometry, expected] : ends) {
        double start = 0, end = 0, x = 0, y = 0;
        geometry->GetParameterRange(start, end);
        geometry->GetPointFromParameter(start, x, y);
        // Compared exactly, without a tolerance: the ends must come back as the very numbers
        // given, and so must their parameters.
        EXPECT_EQ(x, expected[0]);
        EXPECT_EQ(y, expected[1]);
        geometry->GetPointFromParameter(end, x, y);
        EXPECT_EQ(x, expected[2]);
        EXPECT_EQ(y, expected[3]);
        EXPECT_EQ(geometry->GetParameterFromPoint(expected[0], expected[1]), start);
        EXPECT_EQ(geometry->GetParameterFromPoint(expected[2], expected[3]), end);
    }
}

TEST_F(EngineParameterTest, APointOffTheCurveGetsTheParameterOfTheNearestPointWithinTheRange) {
    auto path = sheet->AddLineString(6, VariantArray<double>{1, {0, 0, 4, 0, 4, 3}})->GetGeometry();
    // The whole part of the parameter counts the edges passed and the fraction is the share of the
    // current one. (2, 1) falls on (2, 0), halfway along the first edge of length 4, giving 0.5;
    // (9, 1.5) falls on (4, 1.5), halfway along the second, giving 1.5.
    EXPECT_DOUBLE_EQ(path->GetParameterFromPoint(2, 1), 0.5);    // above the first edge
    EXPECT_DOUBLE_EQ(path->GetParameterFromPoint(9, 1.5), 1.5);  // right of the second
    EXPECT_EQ(path->GetParameterFromPoint(-5, -5), 0);           // beyond the start

    auto arc = sheet->AddArcByCenterStartEnd(0, 0, 1, 0, 0, 1)->GetGeometry();  // a quarter turn
    // The arc's parameter is an angle in radians, here from 0 to pi / 2, and (3, 3) lies in the
    // direction of 45 degrees.
    EXPECT_NEAR(arc->GetParameterFromPoint(3, 3), std::numbers::pi / 4, 1e-12);
    // Outside the sweep the nearer end wins. This point is about 5.08 from the start (1, 0) and
    // 6.0 from the end (0, 1); for the next one the distances are the other way round.
    EXPECT_NEAR(arc->GetParameterFromPoint(0.1, -5), 0, 1e-12);  // nearer the start than the end
    EXPECT_NEAR(arc->GetParameterFromPoint(-5, 0.1), std::numbers::pi / 2, 1e-12);
}

TEST_F(EngineParameterTest, APointsGeometryIsThePointGeometryWithTheSingleParameterZero) {
    auto geometry = sheet->AddPoint(3, 4)->GetGeometry();
    EXPECT_EQ(geometry->Type(), static_cast<int32_t>(0xFD476061u));
    // Both begin at 1, so the zeros expected below must come from the call.
    double start = 1, end = 1, x = 0, y = 0;
    geometry->GetParameterRange(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);
    // With a single parameter in the range, a point far away gets 0 as well.
    EXPECT_EQ(geometry->GetParameterFromPoint(10, 10), 0);
    geometry->GetPointFromParameter(0, x, y);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
    EXPECT_TRUE(geometry->IsParameterInRange(0, start, end));
    // The range check may allow for rounding, but not for as much as 0.001.
    EXPECT_FALSE(geometry->IsParameterInRange(0.001, start, end));
    EXPECT_NE(sheet->AddLine(0, 0, 1, 1)->GetGeometry()->Type(), geometry->Type());
}

}  // namespace
