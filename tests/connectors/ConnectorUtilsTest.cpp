/*
 * Tests how a connector end picks an angle from the list kept on the object it is attached to, and
 * how a new connect point is made from its definition. The angle tests store a list with Angles,
 * attach end 1 of one shared connector with Snap, and read back the chosen angle with its place in
 * the list. Attaching has to come before selecting, because the selection finds the list through
 * the attached object. The last test logs the engine calls around one creation, then checks their
 * order, the resulting label and point, and the errors reported when there is no definition.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "connectors/ConnectorUtils.h"
#include "connectors/HXConnectorFeatureProxy.h"
#include "connectors/SymbolAndConnectorUtilities.h"
#include "core/HXCnst.h"
#include "platform/engine/EngineConnector.h"
#include "platform/engine/EngineSmartLabel.h"
#include "tests/support/ItemProxyFixture.h"

namespace {

using HXCnst::kConnectAnglesSet;

class ConnectorUtilsTest : public ItemProxyTest {
protected:
    // Gives the object a "_ConnectPoint" set of the attributes, in order.
    static void Angles(const std::shared_ptr<IRuzObject>& object, const std::vector<std::pair<const char*, double>>& angles) {
        const auto set = object->AttributeSets()->Add(kConnectAnglesSet);
        // Comparing through a std::string compares the text, not the two pointers. The count alone
        // is stored as an integer, which is why a rendered set shows type 3 for it and type 5 for
        // the angles.
        for (const auto& [name, value] : angles)
            set->Add(name, name == std::string("AngleCount") ? VariantType::Int32 : VariantType::Double)->SetValue(Variant(value));
    }

    // Snaps the end of Connector1 attached to the object and says what the end became.
    std::string Snap(const std::shared_ptr<EngineGraphic>& object, double wanted) {
        // The selection receives only the connector, the end number and the wanted angle, so the
        // object must already be attached when it runs. The index read back counts the angles from
        // 1.
        pipe->ConnectEnd(1, object, pump);
        ConnectorUtils::SelectClosestConnectAngle(pipe, 1, wanted);
        std::shared_ptr<IRuzObject> point, parent;
        int32_t index = 0;
        pipe->GetEnd(1, point, index, parent);
        return FormatDouble(pipe->EndAngle(1)) + " by " + std::to_string(index);
    }

    // Member initialisers run before SetUp, so the base fixture must have its connector ready by
    // the end of its own construction. Every Snap in a test attaches this same connector again.
    std::shared_ptr<EngineConnector> pipe = std::static_pointer_cast<EngineConnector>(connector);
};

TEST_F(ConnectorUtilsTest, AnEndSnapsToTheNearestAllowedAngleEitherWayRound) {
    const auto point = std::static_pointer_cast<EngineGraphic>(sheet->Add(ruzPoint2d));
    Angles(point, {{"A1", 1.0}, {"A2", 3.0}, {"A3", 5.0}, {"AngleCount", 3}});
    EXPECT_EQ(Snap(point, 6.2), "1 by 1");  // 1.0832 the way round beats 1.2
    EXPECT_EQ(Snap(point, 2.0), "1 by 1");  // a tie keeps the first
    // 5 is 0.8 away and 3 is 1.2 away, so the third angle is taken.
    EXPECT_EQ(Snap(point, 4.2), "5 by 3");

    // A negative angle read off a point counts a turn up; stored on anything else it stays as it is.
    const auto negative = std::static_pointer_cast<EngineGraphic>(sheet->Add(ruzPoint2d));
    Angles(negative, {{"A1", -1.0}, {"A2", 2.0}});
    // -1 reads as about 5.283, which is 0.083 from 5.2, while 2 is about 3.083 away the short way
    // round.
    EXPECT_EQ(Snap(negative, 5.2), FormatDouble(-1.0 + ConnectorUtils::kFullTurn) + " by 1");
    const auto line = std::static_pointer_cast<EngineGraphic>(sheet->Add(ruzLine2d));
    Angles(line, {{"A1", -1.0}, {"A2", 2.0}});
    // The stored -1 still wins over 2, because the distance of 6.2 shrinks to about 0.083 when
    // measured across the full turn.
    EXPECT_EQ(Snap(line, 5.2), "-1 by 1");

    // No angle in the set: the end takes the wanted angle and is not attached again.
    const auto none = std::static_pointer_cast<EngineGraphic>(sheet->Add(ruzPoint2d));
    Angles(none, {{"Ax", 2}, {"AngleCount", 0}});
    // The end is attached with index 2 beforehand, so finding 2 again below shows that the
    // selection left the attachment alone.
    pipe->ConnectEnd(1, none, pump, 2);
    ConnectorUtils::SelectClosestConnectAngle(pipe, 1, 0.75);
    EXPECT_EQ(pipe->EndAngle(1), 0.75);
    std::shared_ptr<IRuzObject> attached, parent;
    int32_t index = 0;
    pipe->GetEnd(1, attached, index, parent);
    EXPECT_EQ(index, 2);
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(ConnectorUtilsTest, TheAnglesOfASymbolsConnectPointAreComparedAsTheSymbolIsTurned) {
    const auto quarterTurn = engine->GeometryServices()->CreateTransform();
    quarterTurn->SetRotation(3.14159265358979 / 2, 0, 0);
    pump->Transform(quarterTurn);
    const auto point = sheet->Add(ruzPoint2d);
    Angles(point, {{"A1", 0}, {"A2", 3.14159265358979}});
    // After the quarter turn the stored 0 and pi stand at about 1.571 and 4.712. Comparing the
    // stored angles unturned would pick index 2 for 1.6, since pi is about 1.542 away and 0 is 1.6
    // away.
    const std::pair<double, int32_t> cases[] = {{1.6, 1}, {4.7, 2}};
    const double expected[] = {1.5707963, 4.7123890};
    for (size_t test = 0; test < 2; ++test) {
        double snapped = 0;
        int32_t index = 0;
        ConnectorUtils::NearestConnectAngle(point, cases[test].first, snapped, index, pump, *engine);
        EXPECT_EQ(index, cases[test].second);
        EXPECT_NEAR(snapped, expected[test], 1e-7);
    }

    const struct {
        double wanted, snapped;
        int32_t index;
    } table[] = {{6.25, 6.2, 2}, {0.05, 0.1, 1}};
    // 6.25 is 0.05 from 6.2 and about 0.133 from 0.1 across the full turn, and 0.05 is the same
    // case seen from the other side. The angle comes back exactly as listed, so equality is tested
    // without a tolerance.
    for (const auto& test : table) {
        double snapped = 0;
        int32_t index = 0;
        ConnectorUtils::ClosestOf({0.1, 6.2}, test.wanted, snapped, index);
        EXPECT_EQ(snapped, test.snapped) << test.wanted;
        EXPECT_EQ(index, test.index) << test.wanted;
    }
}

TEST_F(ConnectorUtilsTest, ANewConnectPointIsLabelledGluedToItsDefinitionAndTakesItsAngles) {
    const auto definition = pump->Add(ruzPoint2d, "N4");
    application->InitialiseObjectAsType(definition, ProxyTypes::ConnectorFeatureDefinition);
    HXCnst::GetAttributeSet(definition, HXCnst::kConnFeatureDefSet)->Item("Name")->SetValue("N4");
    Angles(definition, {{"A1", 0.5}, {"A2", 1.5}, {"A3", 2.5}, {"AngleCount", 3}});
    double angle = 0.5;
    bool flag = true;
    // Logging starts after the definition has been set up, so that the setup's own engine calls
    // stay out of the order checked below.
    engine->Calls().StartMemberLog();
    const auto point = ConnectorUtils::CreateConnectPoint(*engine, *application, definition, 4, 2, angle, flag);
    ASSERT_NE(point, nullptr);
    // Calls with other names are dropped before comparing, so the creation may read or write other
    // things in between, but these ten must each occur once and in this order.
    const std::set<std::string> labelMembers = {"SetFloating", "SetGlueKind", "SetRotation", "SetReflected", "SetOrigin",
                                                "AddTarget", "SetAttachPoint", "SetGlued", "SetFrozen", "AddDrawingObject"};
    std::vector<std::string> calls;
    for (const auto& member : engine->Calls().MemberLog())
        if (labelMembers.count(member)) calls.push_back(member);
    EXPECT_EQ(calls, (std::vector<std::string>{"SetFloating", "SetGlueKind", "SetRotation", "SetReflected", "SetOrigin",
                                               "AddTarget", "SetAttachPoint", "SetGlued", "SetFrozen", "AddDrawingObject"}));
    const auto label = std::dynamic_pointer_cast<EngineSmartLabel>(point->Parent());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Target(1), definition);
    EXPECT_EQ(label->Rotation(), 0.5);
    EXPECT_TRUE(label->Reflected());
    EXPECT_EQ(label->GlueKind(), 2);
    EXPECT_EQ(label->Layer(), "_Pending");
    EXPECT_EQ(point->Layer(), "_Pending");
    EXPECT_EQ(RuzAs<IRuzPoint>(point)->X(), 4);
    EXPECT_EQ(RuzAs<IRuzPoint>(point)->Y(), 2);
    // Each entry reads name:type=value, so the copied angles must keep their types as well as
    // their values.
    EXPECT_EQ(RenderAttributeSet(*point->AttributeSets()->Item(kConnectAnglesSet)), "A1:5=0.5 A2:5=1.5 A3:5=2.5 AngleCount:3=3");
    const auto feature = std::dynamic_pointer_cast<HXConnectorFeatureProxy>(application->NewProxyFromObject(point));
    ASSERT_NE(feature, nullptr);
    EXPECT_EQ(feature->ProxyType(), ProxyTypes::ConnectorFeature);
    EXPECT_EQ(feature->DefinitionName(), "N4");
    EXPECT_TRUE(platform.Trace().Errors().empty());

    // A definition without angles is still linked; none at all leaves the point unlinked.
    const auto bare = pump->Add(ruzPoint2d, "N5");
    application->InitialiseObjectAsType(bare, ProxyTypes::ConnectorFeatureDefinition);
    HXCnst::GetAttributeSet(bare, HXCnst::kConnFeatureDefSet)->Item("Name")->SetValue("N5");
    const auto linked = ConnectorUtils::CreateConnectPoint(*engine, *application, bare, 1, 1, angle, flag);
    EXPECT_EQ(std::dynamic_pointer_cast<HXConnectorFeatureProxy>(application->NewProxyFromObject(linked))->DefinitionName(), "N5");
    const auto unlinked = ConnectorUtils::CreateConnectPoint(*engine, *application, nullptr, 2, 2, angle, flag);
    ASSERT_NE(unlinked, nullptr);
    EXPECT_EQ(unlinked->Layer(), "_Pending");
    EXPECT_FALSE(unlinked->IsAttributeSetPresent(kConnectAnglesSet));
    EXPECT_EQ(std::dynamic_pointer_cast<HXConnectorFeatureProxy>(application->NewProxyFromObject(unlinked))->DefinitionName(), "");
    // The trace was empty before the last two creations, so these two errors are all they
    // reported. The trailing blanks in the expected texts are part of the comparison.
    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].Source, "CreateConnectPoint");
    EXPECT_EQ(errors[0].Message, "This is not a connect point def ");
    EXPECT_EQ(errors[1].Source, "CreateConnectPoint ");
}

}  // namespace
