/*
 * Tests the connect point that a connector's end lies on: its stored link to a definition, the
 * connector it finds, and the static helpers that describe attributes and place a point. Points
 * come from the application's factory and keep their data in one attribute set of the engine
 * object, which the tests read directly, remove or rebuild. A definition is recorded as a name and
 * a position, not as an object. The trace and the call log collect entries, so they are cleared or
 * started just before the calls to be judged.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "connectors/HXConnectorFeatDefProxy.h"
#include "connectors/HXConnectorFeatureProxy.h"
#include "core/HXCnst.h"
#include "platform/engine/EngineConnector.h"
#include "tests/support/ItemProxyFixture.h"

namespace {

// A definition that is no connect-point definition.
struct ScriptedDefinition : IHXConnectorFeatureDef {
    // Says yes to everything, so that only its type can be the ground for refusing it.
    bool CanConnect(const std::shared_ptr<IHXConnectorFeatureDef>&) override { return true; }
    std::shared_ptr<IHXConnectorFeature> CreateConnectorFeature(const Variant&, const Variant&) override { return nullptr; }
};

// Connect points made by the factory on the server drawing "D1".
class HXConnectorFeatureProxyTest : public ItemProxyTest {
protected:
    std::shared_ptr<HXConnectorFeatureProxy> Point(const std::shared_ptr<EngineObject>& holder) {
        return std::dynamic_pointer_cast<HXConnectorFeatureProxy>(
            application->InitialiseObjectAsType(holder->Add(ruzPoint2d), ProxyTypes::ConnectorFeature));
    }
};

TEST_F(HXConnectorFeatureProxyTest, TheFeatureItemsAreReadAndWrittenByPositionAndAMissingSetTakesNothing) {
    const auto point = Point(sheet);
    point->SetDefinitionIndex(3);
    point->SetConnectorSide("End");
    const auto set = HXCnst::GetAttributeSet(point->RUZobject(), HXCnst::kConnFeatureSet);
    EXPECT_EQ(point->DefinitionIndex(), 3);
    // Positions count from 1: the index comes first and is a number, the side comes fourth and is
    // text.
    EXPECT_EQ(set->Item(1)->Value().Type(), VariantType::Int32);
    EXPECT_EQ(point->ConnectorSide(), "End");
    EXPECT_EQ(set->Item(4)->Value().Type(), VariantType::String);

    // Without the set: -1 and "", and neither the setters nor a definition write anything.
    point->RUZobject()->AttributeSets()->Remove(HXCnst::kConnFeatureSet);
    // Each write is dropped without an error, and the set is not made anew.
    point->SetConnectorReference(7);
    point->SetDefinitionName("N1");
    const auto pump = sheet->Add(ruzSymbol2d);
    const auto definition = std::dynamic_pointer_cast<HXConnectorFeatDefProxy>(
        application->InitialiseObjectAsType(pump->Add(ruzPoint2d), ProxyTypes::ConnectorFeatureDefinition));
    // This is a proper definition, so the missing set is the only reason that nothing is recorded.
    point->SetDefinition(definition);
    EXPECT_EQ(point->DefinitionIndex(), -1);
    EXPECT_EQ(point->DefinitionName(), "");
    EXPECT_EQ(point->ConnectorReference(), -1);
    EXPECT_EQ(point->ConnectorSide(), "");
    EXPECT_FALSE(point->RUZobject()->IsAttributeSetPresent(HXCnst::kConnFeatureSet));

    // A set whose reference is no number fails the getter.
    const auto odd = point->RUZobject()->AttributeSets()->Add(HXCnst::kConnFeatureSet);
    // Added in the order of their positions, since the items are read by place.
    // ConnectorReference, the third, holds x where a number is needed, so its getter throws.
    for (const char* name : {"DefinitionIndex", "DefinitionName", "ConnectorReference", "ConnectorSide"})
        odd->Add(name, VariantType::String)->SetValue(Variant(std::string("x")));
    EXPECT_THROW(point->ConnectorReference(), AutomationError);
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(HXConnectorFeatureProxyTest, ADefinitionIsRecordedByNameAndPositionAndNothingElseIsTaken) {
    const auto pump = sheet->Add(ruzSymbol2d);
    for (int member = 1; member <= 5; ++member) pump->Add(ruzLine2d);
    const auto definitionObject = pump->Add(ruzPoint2d, "N4");
    const auto definition = std::dynamic_pointer_cast<HXConnectorFeatDefProxy>(
        application->InitialiseObjectAsType(definitionObject, ProxyTypes::ConnectorFeatureDefinition));
    HXCnst::GetAttributeSet(definitionObject, HXCnst::kConnFeatureDefSet)->Item("Name")->SetValue("N4");
    const auto point = Point(sheet);
    point->SetDefinition(definition);
    EXPECT_EQ(point->DefinitionName(), "N4");
    // Five lines precede the point in the symbol, so its position, counted from 1, is 6.
    EXPECT_EQ(point->DefinitionIndex(), 6);
    // Only name and position were stored, so no definition object comes back.
    EXPECT_EQ(point->Definition(), nullptr);

    try {
        point->SetDefinition(std::make_shared<ScriptedDefinition>());
        FAIL() << "a connect point is no definition";
    } catch (const AutomationError& error) {
        EXPECT_EQ(error.Number(), 13);
    }
    // The refusal came before anything was overwritten.
    EXPECT_EQ(point->DefinitionName(), "N4");

    // Tagged as a definition, the object is no connect point, though it represents.
    HXConnectorFeatureProxy misplaced;
    EXPECT_FALSE(misplaced.Attach(definitionObject));
    EXPECT_FALSE(misplaced.IsValid());
    // The object is kept even when Attach answers False, so Represents still finds something.
    EXPECT_NE(misplaced.Represents(), nullptr);
}

TEST_F(HXConnectorFeatureProxyTest, TheConnectorIsTheFirstEndingOnThePointAsItsProxy) {
    const auto point = Point(sheet);
    EXPECT_EQ(point->Connector(), nullptr);
    const auto engineObject = std::dynamic_pointer_cast<EngineGraphic>(point->RUZobject());
    std::vector<std::shared_ptr<EngineConnector>> pipes;
    for (int pipe = 0; pipe < 2; ++pipe) {
        pipes.push_back(std::static_pointer_cast<EngineConnector>(sheet->Add(ruzConnector2d)));
        application->InitialiseObjectAsType(pipes.back(), ProxyTypes::Connector);
        // The first pipe lies on the point with end 0, the second with end 1. The point serves as
        // its own carrier, as no symbol holds it.
        pipes.back()->ConnectEnd(pipe, engineObject, engineObject);
    }
    const auto connector = point->Connector();
    ASSERT_NE(connector, nullptr);
    EXPECT_EQ(QueryInterface<IHXObject>(connector)->RUZobject(), pipes[0]);
    // Started after the look-up above, so that only Connect and Disconnect could fill the log;
    // both refuse without an engine call.
    engine->Calls().StartMemberLog();
    EXPECT_FALSE(point->Connect(nullptr));
    EXPECT_FALSE(point->Disconnect(nullptr));
    EXPECT_TRUE(engine->Calls().MemberLog().empty());
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(HXConnectorFeatureProxyTest, AttributesAreDescribedSetBySetAndThePointFollowsItsLabel) {
    const auto point = Point(sheet);
    // DescribeAttributes writes its lines to the error trace, which has to be empty for the counts
    // below.
    platform.Trace().Clear();
    HXConnectorFeatureProxy::DescribeAttributes(nullptr);
    EXPECT_TRUE(platform.Trace().Errors().empty());
    const auto tagged = sheet->Add(ruzLine2d);
    tagged->AttributeSets()->Add("Tag")->Add("Flow", VariantType::String)->SetValue(Variant(std::string("High")));
    HXConnectorFeatureProxy::DescribeAttributes(tagged);
    const auto lines = platform.Trace().Errors();
    // One set with one attribute gives a heading, a line for the attribute and a closing line.
    // Heading and closing text go to Source, the attribute to Message.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].Source, "Attribute Set Name :Tag");
    EXPECT_EQ(lines[0].Message, "");
    EXPECT_EQ(lines[1].Source, "");
    EXPECT_EQ(lines[1].Message, "Attribute Name :Flow : High");
    EXPECT_EQ(lines[2].Source, "End of Attribute Set for this object ");

    label->SetOrigin(7, 8);
    HXConnectorFeatureProxy::FixupConnectPointPosition(point->RUZobject(), label);
    EXPECT_EQ(RuzAs<IRuzPoint>(point->RUZobject())->X(), 7);
    EXPECT_EQ(RuzAs<IRuzPoint>(point->RUZobject())->Y(), 8);
    EXPECT_EQ(HXConnectorFeatureProxy::QualifiedName("IHXObject_ReadState"), "HXConnectorFeatureProxy.IHXObject_ReadState");
    // Addresses are compared: the point must refer to the very application that made it.
    EXPECT_EQ(&point->GetHXAppProxy(), application.get());
}

}  // namespace
