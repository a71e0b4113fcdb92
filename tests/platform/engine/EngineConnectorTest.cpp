#include <gtest/gtest.h>

#include "platform/engine/EngineGapping.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ErrorNumber.h"

namespace {

class EngineConnectorTest : public EngineFixture {
protected:
    EngineConnectorTest() { pipe->SetVertices(2, {0, 0, 4, 0}, {1, 1}); }

    static std::vector<double> Vertices(IRuzConnector& connector) {
        std::vector<double> coordinates;
        std::vector<int32_t> statuses;
        connector.GetVertices(coordinates, statuses);
        return coordinates;
    }
    static std::vector<std::shared_ptr<IRuzObject>> DependentsOf(const std::shared_ptr<IRuzPoint>& point) {
        return point->Dependents();
    }

    std::shared_ptr<EngineConnector> pipe = std::static_pointer_cast<EngineConnector>(connector);
    std::shared_ptr<IRuzPoint> socket = sheet->AddPoint(4, 0);
};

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

    pipe->SetEnd(1, nullptr, 1, nullptr);
    pipe->GetEnd(1, point, angleIndex, carrier);
    EXPECT_EQ(point, nullptr);
    EXPECT_EQ(angleIndex, 0);
    EXPECT_TRUE(DependentsOf(socket).empty());
    EXPECT_EQ(pipe->ConnectionRecordCount(), 0);
    EXPECT_EQ(ErrorNumberOf([&] { pipe->GetConnectionRecord(0, x, y, a, endCode, k); }), 9);
    EXPECT_EQ(ErrorNumberOf([&] { pipe->SetEnd(2, socket, 1, pump); }), 9);
}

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
    EXPECT_EQ(ErrorNumberOf([&] { pipe->ConnectAngle(line, 1, angle); }), 5);
}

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

TEST_F(EngineConnectorTest, SplittingAtAVertexMakesNoDoubleVertex) {
    pipe->SetVertices(3, {0, 0, 4, 0, 4, 4}, {1, 3, 1});
    std::shared_ptr<IRuzConnector> left, right;
    pipe->Split(5, 0, left, right);
    EXPECT_EQ(Vertices(*left), (std::vector<double>{0, 0, 4, 0}));
    EXPECT_EQ(Vertices(*right), (std::vector<double>{4, 0, 4, 4}));
}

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
