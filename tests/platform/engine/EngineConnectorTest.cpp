/*
 * Checks a connector, a path of vertices whose two ends can be tied to points, through the
 * fixture's own drawing. The path and its end ties are set first, then read back from both sides:
 * the connector reports its ends and connection records, and the point reports its dependents.
 * Splitting replaces the connector by two halves that share out its vertices and ties, so those
 * tests read the halves and expect the original to be detached. The rest covers angles, moving,
 * style shared with the path, and gaps. Failures are compared by error number: 9 for an index out
 * of range, 5 for an argument that does not fit.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/EngineGapping.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ErrorNumber.h"

namespace {

// The tests start from a straight pipe from (0, 0) to (4, 0) with a free point, the socket, lying
// on its far end.
class EngineConnectorTest : public EngineFixture {
protected:
    // The member initialisers below run before this body, so pipe is already set here.
    EngineConnectorTest() { pipe->SetVertices(2, {0, 0, 4, 0}, {1, 1}); }

    // Reads the coordinates as x, y pairs in one flat list; the vertex statuses are fetched too,
    // because the call returns both, and dropped.
    static std::vector<double> Vertices(IRuzConnector& connector) {
        std::vector<double> coordinates;
        std::vector<int32_t> statuses;
        connector.GetVertices(coordinates, statuses);
        return coordinates;
    }
    static std::vector<std::shared_ptr<IRuzObject>> DependentsOf(const std::shared_ptr<IRuzPoint>& point) {
        return point->Dependents();
    }

    // The same object as the fixture's connector, seen as the engine's class to reach members such
    // as EndAngle. The cast is unchecked, so the fixture has to supply an EngineConnector.
    std::shared_ptr<EngineConnector> pipe = std::static_pointer_cast<EngineConnector>(connector);
    std::shared_ptr<IRuzPoint> socket = sheet->AddPoint(4, 0);
};

// Ends are numbered 0 and 1. Tying end 1 shows up in three places that must agree: the end itself,
// the socket's dependents and one connection record at the socket's place, (4, 0).
TEST_F(EngineConnectorTest, ConnectingAnEndKeepsItsAngleNumberARecordAndTheDependency) {
    pipe->SetEnd(1, socket, 2, pump);
    std::shared_ptr<IRuzObject> point, carrier;
    int32_t angleIndex = 0;
    pipe->GetEnd(1, point, angleIndex, carrier);
    EXPECT_EQ(point, socket);
    EXPECT_EQ(angleIndex, 2);
    EXPECT_EQ(carrier, pump);
    EXPECT_EQ(DependentsOf(socket), (std::vector<std::shared_ptr<IRuzObject>>{pipe}));
    ASSERT_EQ(pipe->ConnectionRecordCount(), 1);
    double x = 0, y = 0, a = 9;
    int32_t endCode = 0, k = 9;
    pipe->GetConnectionRecord(0, x, y, a, endCode, k);
    EXPECT_EQ((std::vector<double>{x, y}), (std::vector<double>{4, 0}));
    EXPECT_EQ(endCode, 2);

    // A null point unties the end. The angle number given with it, 1, is not kept: it reads back
    // as 0, and the record and the dependency go as well.
    pipe->SetEnd(1, nullptr, 1, nullptr);
    pipe->GetEnd(1, point, angleIndex, carrier);
    EXPECT_EQ(point, nullptr);
    EXPECT_EQ(angleIndex, 0);
    EXPECT_TRUE(DependentsOf(socket).empty());
    EXPECT_EQ(pipe->ConnectionRecordCount(), 0);
    // Records count from 0, so with none left even index 0 is out of range.
    EXPECT_EQ(ErrorNumberOf([&] { pipe->GetConnectionRecord(0, x, y, a, endCode, k); }), 9);
    EXPECT_EQ(ErrorNumberOf([&] { pipe->SetEnd(2, socket, 1, pump); }), 9);
}

// Setting one end must leave the other alone: end 0 gets the angle -1.25 while end 1 stays at 0,
// and only end 1 becomes horizontal or vertical.
TEST_F(EngineConnectorTest, EndsKeepTheirAnglesAndRoutingAndTheSettingsAreKeptAsGiven) {
    pipe->SetEndAngle(0, -1.25);
    pipe->SetHorizontalVertical(1, true);
    pipe->SetRangeClearance(0.002);
    pipe->SetMinimumSegmentLength(0.001);
    EXPECT_EQ(pipe->EndAngle(0), -1.25);
    EXPECT_EQ(pipe->EndAngle(1), 0);
    EXPECT_FALSE(pipe->HorizontalVertical(0));
    EXPECT_TRUE(pipe->HorizontalVertical(1));
    EXPECT_EQ(pipe->RangeClearance(), 0.002);
    EXPECT_EQ(pipe->MinimumSegmentLength(), 0.001);
}

// Allowed angles are attributes in the point's "_ConnectPoint" set and are asked for by a number
// from 1. The set holds four attributes, but only A1 and A2 count as angles, so number 2 gives
// -0.5, skipping Ax, and number 3 fails with 9.
TEST_F(EngineConnectorTest, AConnectPointsAllowedAnglesAreReadInTheirSetsOrder) {
    auto angles = socket->AttributeSets()->Add("_ConnectPoint");
    angles->Add("A1", VariantType::Double)->SetValue(1.5);
    angles->Add("Ax", VariantType::Double)->SetValue(9.0);  // no angle name: not counted
    angles->Add("A2", VariantType::Double)->SetValue(-0.5);
    angles->Add("AngleCount", VariantType::Int32)->SetValue(2);
    double angle = 0;
    pipe->ConnectAngle(socket, 2, angle);
    EXPECT_EQ(angle, -0.5);
    pipe->ConnectAngle(socket, 1, angle);
    EXPECT_EQ(angle, 1.5);
    EXPECT_EQ(ErrorNumberOf([&] { pipe->ConnectAngle(socket, 3, angle); }), 9);
    // The fixture's line is no connect point, which is an error of the argument (5) and not of the
    // index.
    EXPECT_EQ(ErrorNumberOf([&] { pipe->ConnectAngle(line, 1, angle); }), 5);
}

// The point (2, 1) lies off the pipe and projects to (2, 0), where the pipe is cut. The right half
// inherits the tie to the socket with its angle number 2, the left half's new end is free, and the
// socket must list the right half alone, with no trace of the deleted pipe. Both parent and layer
// carry over.
TEST_F(EngineConnectorTest, SplittingMakesTwoHalvesMeetingWhereThePointProjectsAndDeletesTheOriginal) {
    pipe->SetEnd(1, socket, 2, pump);
    pipe->SetLayer("Pipes");
    std::shared_ptr<IRuzConnector> left, right;
    pipe->Split(2, 1, left, right);
    EXPECT_TRUE(pipe->IsDetached());
    EXPECT_EQ(Vertices(*left), (std::vector<double>{0, 0, 2, 0}));
    EXPECT_EQ(Vertices(*right), (std::vector<double>{2, 0, 4, 0}));
    std::shared_ptr<IRuzObject> point, carrier;
    int32_t angleIndex = 0;
    right->GetEnd(1, point, angleIndex, carrier);
    EXPECT_EQ(point, socket);
    EXPECT_EQ(angleIndex, 2);
    left->GetEnd(1, point, angleIndex, carrier);
    EXPECT_EQ(point, nullptr);
    EXPECT_EQ(DependentsOf(socket), (std::vector<std::shared_ptr<IRuzObject>>{right}));
    EXPECT_EQ(left->Parent(), sheet);
    EXPECT_EQ(right->Layer(), "Pipes");
}

// The point (5, 0) is nearest to the corner (4, 0) itself. The corner becomes the last vertex of
// the left half and the first of the right, two vertices in each; a cut that always inserted a
// vertex would give one half an edge of no length.
TEST_F(EngineConnectorTest, SplittingAtAVertexMakesNoDoubleVertex) {
    pipe->SetVertices(3, {0, 0, 4, 0, 4, 4}, {1, 3, 1});
    std::shared_ptr<IRuzConnector> left, right;
    pipe->Split(5, 0, left, right);
    EXPECT_EQ(Vertices(*left), (std::vector<double>{0, 0, 4, 0}));
    EXPECT_EQ(Vertices(*right), (std::vector<double>{4, 0, 4, 4}));
}

// Pipes whose coordinates reach 1e308, where the squared length of an edge and even the difference
// of two coordinates overflow: the halves still meet where the point projects and keep the pipe's
// own ends. The host's demo pipe 1012 with its end at x = 1e308 is the first case.
TEST_F(EngineConnectorTest, SplittingAFarPipeGivesHalvesMeetingAtTheSplitPointAndKeepingItsEnds) {
    // In the third case the point (-1e308, 1e308) projects onto the middle of the diagonal, (0,
    // 0). In the last the nearest edge is at x = 9e307, which is 1.9e308 away and so beyond the
    // largest double, about 1.8e308.
    const struct {
        std::vector<double> vertices;
        double x, y;
        std::vector<double> left, right;
    } cases[] = {
        {{70, 22, 1e308, 22}, 5e307, 22, {70, 22, 5e307, 22}, {5e307, 22, 1e308, 22}},
        {{-1e308, 0, 1e308, 0}, 5e307, 9e307, {-1e308, 0, 5e307, 0}, {5e307, 0, 1e308, 0}},
        {{-1e308, -1e308, 1e308, 1e308}, -1e308, 1e308, {-1e308, -1e308, 0, 0}, {0, 0, 1e308, 1e308}},
        {{0, 0, 1e200, 1e200}, 0, 1e200, {0, 0, 5e199, 5e199}, {5e199, 5e199, 1e200, 1e200}},
        {{0, 0, 1e308, 0, 1e308, 1e308}, 5e307, 8e307, {0, 0, 1e308, 0, 1e308, 8e307}, {1e308, 8e307, 1e308, 1e308}},
        // Every edge lies further than the largest double from the point; the last is the nearest.
        {{1e308, -1e308, 1e308, 1e308, 9e307, 1e308, 9e307, -1e308}, -1e308, 0,
         {1e308, -1e308, 1e308, 1e308, 9e307, 1e308, 9e307, 0}, {9e307, 0, 9e307, -1e308}},
    };
    // The body is a lambda called at once because a failed ASSERT returns from the function it
    // stands in: here it ends one case and the loop goes on with the next.
    for (const auto& c : cases) [&] {
        SCOPED_TRACE(testing::Message() << "split at (" << c.x << ", " << c.y << ")");
        const auto far = std::static_pointer_cast<EngineConnector>(sheet->Add(ruzConnector2d, "Far"));
        // The vertex count is half the number of coordinates, and an empty status list is
        // accepted.
        far->SetVertices(static_cast<int32_t>(c.vertices.size() / 2), c.vertices, {});
        std::shared_ptr<IRuzConnector> left, right;
        far->Split(c.x, c.y, left, right);
        const std::vector<double> first = Vertices(*left), second = Vertices(*right);
        ASSERT_EQ(first.size(), c.left.size());
        ASSERT_EQ(second.size(), c.right.size());
        // The tolerance grows with the largest coordinate of the case, since doubles near 1e308
        // lie far too widely apart for a fixed one.
        double scale = 0;
        for (const double coordinate : c.vertices) scale = std::max(scale, std::abs(coordinate));
        for (size_t i = 0; i < first.size(); ++i) EXPECT_NEAR(first[i], c.left[i], 1e-12 * scale) << i;
        for (size_t i = 0; i < second.size(); ++i) EXPECT_NEAR(second[i], c.right[i], 1e-12 * scale) << i;
        // The ends are the pipe's own, and the halves meet exactly.
        EXPECT_EQ(std::vector<double>(first.begin(), first.begin() + 2), std::vector<double>(c.vertices.begin(), c.vertices.begin() + 2));
        EXPECT_EQ(std::vector<double>(second.end() - 2, second.end()), std::vector<double>(c.vertices.end() - 2, c.vertices.end()));
        EXPECT_EQ(std::vector<double>(first.end() - 2, first.end()), std::vector<double>(second.begin(), second.begin() + 2));
    }();
    // A point that is no number has no place to split at.
    std::shared_ptr<IRuzConnector> left, right;
    EXPECT_EQ(ErrorNumberOf([&] { pipe->Split(std::nan(""), 0, left, right); }), 5);
    // The refused split must leave the pipe in place, not deleted halfway.
    EXPECT_FALSE(pipe->IsDetached());
}

// A move is worked into the vertices: shifted by (1, 2), the path 0, 0, 4, 0 reads 1, 2, 5, 2. The
// transforms of the connector and its line string therefore stay the identity; a shift kept there
// as well would be applied twice by a reader.
TEST_F(EngineConnectorTest, AMovedConnectorKeepsTheIdentityAsItsTransformAndSharesItsStyleWithItsPath) {
    auto services = engine->GeometryServices();
    auto shift = services->CreateTransform();
    shift->SetTranslation(1, 2);
    pipe->Transform(shift);
    EXPECT_EQ(Vertices(*pipe), (std::vector<double>{1, 2, 5, 2}));
    EXPECT_TRUE(pipe->GetTransform()->IsEqual(services->CreateTransform()));
    EXPECT_TRUE(pipe->LineString()->GetTransform()->IsEqual(services->CreateTransform()));

    pipe->LinearStyle()->SetWidth(0.7);
    EXPECT_EQ(pipe->LineString()->LinearStyle()->Width(), 0.7);
}

// A line string has no gapping style until one is attached to it. The style is created on the
// sheet, and after AttachTo the line string hands back that same object. Gaps are numbered from 1,
// so number 2 is the one from (3, 0) to (3.5, 0), and number 1 fails once they are removed.
TEST_F(EngineConnectorTest, GapsAreTheLineStringsManagedGappingStyle) {
    EXPECT_EQ(pipe->LineString()->GappingStyle(), nullptr);
    auto gapping = sheet->AddManagedStyle(kGappingStyleClassId)->GappingStyle();
    gapping->AttachTo(pipe->LineString());
    EXPECT_EQ(pipe->LineString()->GappingStyle(), gapping);
    gapping->AddGap(1, 0, 1.5, 0);
    gapping->AddGap(3, 0, 3.5, 0);
    EXPECT_EQ(gapping->GapCount(), 2);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::shared_ptr<IRuzObject> object;
    gapping->GetGap(2, x1, y1, x2, y2, object);
    EXPECT_EQ((std::vector<double>{x1, y1, x2, y2}), (std::vector<double>{3, 0, 3.5, 0}));
    gapping->RemoveAllGaps();
    EXPECT_EQ(gapping->GapCount(), 0);

    EXPECT_EQ(ErrorNumberOf([&] { gapping->GetGap(1, x1, y1, x2, y2, object); }), 9);
    EXPECT_EQ(ErrorNumberOf([&] { sheet->AddManagedStyle("{00000000-0000-0000-0000-000000000000}"); }), 5);
    EXPECT_EQ(ErrorNumberOf([&] { gapping->AttachTo(nullptr); }), 5);
}

}  // namespace
