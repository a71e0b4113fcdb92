#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "connectors/SymbolAndConnectorUtilities.h"
#include "core/HXCnst.h"
#include "platform/engine/EngineObject.h"
#include "tests/support/EngineFixture.h"

namespace {

using HXCnst::kConnectAnglesSet;

// Pump1's body is a definition whose angles mix angle names with others; Line1 is the connect point
// that takes them, holding an older set.
class SymbolAndConnectorUtilitiesTest : public EngineFixture {
protected:
    SymbolAndConnectorUtilitiesTest() {
        const auto angles = body->AttributeSets()->Add(kConnectAnglesSet);
        const std::pair<const char*, double> attributes[] = {{"A1", 0}, {"Ab", 1}, {"A2", 3.14159265359},
                                                             {"a3", 2}, {"AngleCount", 7}, {"A10", 4.5}};
        for (const auto& [name, value] : attributes)
            angles->Add(name, name[1] == 'n' ? VariantType::Int32 : VariantType::Double)->SetValue(Variant(value));
        line->AttributeSets()->Add(kConnectAnglesSet)->Add("A7", VariantType::Double)->SetValue(Variant(1.0));
    }

    std::string Angles(const std::shared_ptr<IRuzObject>& object) {
        return RenderAttributeSet(*object->AttributeSets()->Item(kConnectAnglesSet));
    }
};

TEST_F(SymbolAndConnectorUtilitiesTest, CopyingReplacesTheTargetsAnglesByTheSourcesRecounted) {
    SymbolAndConnectorUtilities::CopyConnectAngles(body, line);
    EXPECT_EQ(Angles(line), "A1:5=0 A2:5=3.14159265359 A10:5=4.5 AngleCount:3=3");

    // A source without angles, or nothing at all, leaves the target as it was.
    SymbolAndConnectorUtilities::CopyConnectAngles(nozzle, line);
    SymbolAndConnectorUtilities::CopyConnectAngles(nullptr, line);
    EXPECT_EQ(Angles(line), "A1:5=0 A2:5=3.14159265359 A10:5=4.5 AngleCount:3=3");
    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Message, "Invalid arguments");
    EXPECT_EQ(errors[0].Source, "SymbolAndConnectorUtilities");
    EXPECT_EQ(errors[0].Context, "CopyConnectAngles");

    // A target that has a set is left alone by the initialisation; one without gets the angles.
    SymbolAndConnectorUtilities::InitialiseAngleSets(nozzle, line);
    SymbolAndConnectorUtilities::InitialiseAngleSets(body, line);
    EXPECT_EQ(Angles(line), "A1:5=0 A2:5=3.14159265359 A10:5=4.5 AngleCount:3=3");
    SymbolAndConnectorUtilities::InitialiseAngleSets(body, nozzle);
    EXPECT_EQ(Angles(nozzle), "A1:5=0 A2:5=3.14159265359 A10:5=4.5 AngleCount:3=3");
}

// A set left without its count would tell the point's angles wrong: the copy is whole or not there.
TEST_F(SymbolAndConnectorUtilitiesTest, AFailurePartWayLeavesTheTargetWithoutTheSet) {
    engine->Calls().StartMemberLog();
    SymbolAndConnectorUtilities::CopyConnectAngles(body, line);
    const auto& calls = engine->Calls().MemberLog();
    const auto lastAdd = std::find(calls.rbegin(), calls.rend(), "AttributeSet.Add");  // the count's
    ASSERT_NE(lastAdd, calls.rend());
    engine->Calls().FailCall(static_cast<int64_t>(calls.rend() - lastAdd));
    SymbolAndConnectorUtilities::CopyConnectAngles(body, line);
    EXPECT_EQ(HXCnst::FindConnectAnglesSet(line), nullptr);
    EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{"CopyConnectAngles"});
}

// A failure while the target's new set is made used to leave the copy writing through no set.
TEST_F(SymbolAndConnectorUtilitiesTest, WhicheverCallFailsTheCopyReportsItAndWritesThroughNoMissingSet) {
    engine->Calls().StartMemberLog();
    SymbolAndConnectorUtilities::CopyConnectAngles(body, line);
    const auto calls = static_cast<int64_t>(engine->Calls().MemberLog().size());
    for (int64_t k = 1; k <= calls; ++k) {
        SCOPED_TRACE("failing call " + std::to_string(k) + " (" + engine->Calls().MemberLog()[k - 1] + ")");
        HXCnst::RemoveConnectAnglesSet(line);
        line->AttributeSets()->Add(kConnectAnglesSet)->Add("A7", VariantType::Double)->SetValue(Variant(1.0));
        platform.Trace().Clear();
        engine->Calls().FailCall(k);
        SymbolAndConnectorUtilities::CopyConnectAngles(body, line);
        engine->Calls().Disarm();
        EXPECT_FALSE(platform.Trace().Errors().empty());
    }
}

TEST(AngleNamesTest, OnlyACapitalAFollowedByANumberNamesAnAngle) {
    for (const char* name : {"A1", "A10", "A2.5"}) EXPECT_TRUE(SymbolAndConnectorUtilities::IsAngleName(name)) << name;
    for (const char* name : {"A", "a1", "Ab", "AngleCount", "B1", ""})
        EXPECT_FALSE(SymbolAndConnectorUtilities::IsAngleName(name)) << name;
}

}  // namespace
