/*
 * Checks the geometry a connector wrapper offers: projecting points, angles along the line,
 * finding corners and picking segments. The fixture binds it to one L-shaped connector, so each
 * expected value follows from a segment going east and one going north. Points on the line are
 * handed between methods as a parameter: projecting gives it, and the angle and point methods take
 * it. The last test uses an unbound wrapper to see what failures return and report.
 */
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "connectors/CConnector.h"
#include "platform/engine/EngineConnector.h"
#include "tests/support/ServerDrawing.h"

namespace {

// Connector1 of the server drawing runs (0,0) (10,0) (10,10): east, then north.
class CConnectorTest : public ::testing::Test {
protected:
    CConnectorTest() {
        connector = drawing.Item("Connector1");
        EXPECT_TRUE(line.Initialise(drawing.app, connector));
    }

    // Gives the contexts in the order reported, so a test can check which members failed and that
    // no others did.
    std::vector<std::string> ErrorContexts() {
        std::vector<std::string> contexts;
        for (const auto& error : drawing.platform.Trace().Errors()) contexts.push_back(error.Context);
        return contexts;
    }

    ServerDrawing drawing;
    std::shared_ptr<EngineObject> connector;
    CConnector line;
};

TEST_F(CConnectorTest, BindsToAConnectorOrItsLineStringAndRefusesAnythingElse) {
    EXPECT_EQ(line.EngineConnector(), connector);
    CConnector viaLineString;
    // The line string belongs to the connector, and binding through it leads back to that same
    // connector.
    EXPECT_TRUE(viaLineString.Initialise(drawing.app, RuzAs<IRuzConnector>(connector)->LineString()));
    EXPECT_EQ(viaLineString.EngineConnector(), connector);
    CConnector onLine;
    EXPECT_FALSE(onLine.Initialise(drawing.app, drawing.Item("Line1")));
    EXPECT_EQ(line.FlowDirection(), line.Connector()->FlowDirection());
}

TEST_F(CConnectorTest, AnglesAreAQuarterTurnLessThanTheNormalAndReversedLinesFlowBack) {
    double x = 0, y = 0;
    // Projecting returns the parameter and writes the foot of the perpendicular to x and y: (5,3)
    // lands on (5,0), and (12,5) on (10,5).
    const double east = line.ProjectPoint(5, 3, x, y);
    EXPECT_DOUBLE_EQ(x, 5);
    EXPECT_DOUBLE_EQ(y, 0);
    const double north = line.ProjectPoint(12, 5, x, y);
    EXPECT_NEAR(line.AngleAtParametricPoint(east), 0, 1e-9);  // the normal points north: a quarter turn
    EXPECT_NEAR(line.AngleAtParametricPoint(north), std::numbers::pi / 2, 1e-9);  // the normal points west
    line.Connector()->SetFlowDirection(FlowDirections::Normal);
    EXPECT_NEAR(line.FlowAngleAtParametricPoint(east), line.AngleAtParametricPoint(east), 1e-12);
    line.Connector()->SetFlowDirection(FlowDirections::Reverse);
    // Reversed flow adds half a turn to the angle of the line, here 0.
    EXPECT_NEAR(line.FlowAngleAtParametricPoint(east), 3.14159265359, 1e-9);
    line.PointFromParameter(north, x, y);
    EXPECT_DOUBLE_EQ(x, 10);
    EXPECT_DOUBLE_EQ(y, 5);
}

TEST_F(CConnectorTest, ACornerIsFoundWithinTheToleranceLowestFirst) {
    // Corners count from 1 and -1 means none. A distance equal to the tolerance still counts: 0.5
    // within 0.5 finds corner 2, within 0.49 it does not. From (5,0) corners 1 and 2 are both 5
    // away, and the lower number is taken.
    const struct {
        double X, Y, Tolerance;
        int32_t Vertex;
    } cases[] = {{10, 0, 0, 2}, {10, 0.5, 0.5, 2}, {10, 0.5, 0.49, -1}, {5, 0, 6, 1}, {50, 50, 1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.X) + "," + std::to_string(c.Y) + " within " + std::to_string(c.Tolerance));
        EXPECT_EQ(line.VertexAtPoint(c.X, c.Y, c.Tolerance), c.Vertex);
    }
}

TEST_F(CConnectorTest, SegmentsRunIntoAndOutOfACornerAndTheEndsUseTheOnlyOne) {
    // The flag chooses the segment running into the corner when true and out of it when false. The
    // first corner has none coming in and the last none going out.
    EXPECT_EQ(line.GetSegment(1, true), nullptr);
    EXPECT_EQ(line.GetSegment(3, false), nullptr);
    const auto out = line.GetSegment(2, false);
    ASSERT_NE(out, nullptr);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    out->GetEndPoints(x1, y1, x2, y2);
    EXPECT_EQ((std::vector<double>{x1, y1, x2, y2}), (std::vector<double>{10, 0, 10, 10}));
    EXPECT_NEAR(line.AngleOfSegment(1, true), 0, 1e-12);  // only the segment out of the first corner
    // Unlike GetSegment, the angle falls back on the other segment: nothing leaves corner 3, so
    // the one going north is used.
    EXPECT_NEAR(line.AngleOfSegment(3, false), std::numbers::pi / 2, 1e-12);
    double x = 0, y = 0;
    line.GetVertex(3, x, y);
    EXPECT_EQ((std::vector<double>{x, y}), (std::vector<double>{10, 10}));
    EXPECT_TRUE(ErrorContexts().empty());
}

TEST_F(CConnectorTest, AFailureIsReportedUnderTheMemberAndTheAngleNamesItsStep) {
    CConnector unbound;
    // Starts at 7, so the check below shows that a failed projection leaves x alone.
    double x = 7, y = 7;
    EXPECT_EQ(unbound.ProjectPoint(1, 1, x, y), 0);
    // A failure gives the same -1 as a corner that was not found; the reported error is what tells
    // them apart.
    EXPECT_EQ(unbound.VertexAtPoint(0, 0, 1), -1);
    EXPECT_EQ(unbound.AngleAtParametricPoint(0.5), 0);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(ErrorContexts(), (std::vector<std::string>{"CConnector::ProjectPoint", "CConnector::VertexAtPoint",
                                                         "CConnector::AngleAtParametricPoint"}));
    // The last error belongs to AngleAtParametricPoint, and its message ends with the step that
    // failed.
    EXPECT_TRUE(
        drawing.platform.Trace().Errors().back().Message.ends_with(" @ Set oLineGeom = LineString.GetGeometry()"));
}

}  // namespace
