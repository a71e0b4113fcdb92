/*
 * Tests a connector's proxy: its stored flow direction and connection id, its two ends, its menu
 * commands, its category and its change of reference. The first two share an attribute set that
 * does not exist until one of them is written, and before that the connector is not valid. Each
 * end is an object of its own that acts on the engine connector through its owner, so its effect
 * is read from the engine and from the logged SetEnd calls. Logging has to start before the calls
 * to be counted.
 */
#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "connectors/HXConnectorProxy.h"
#include "core/HXCnst.h"
#include "tests/support/ItemProxyFixture.h"

namespace {

// Connectors made by the factory on the server drawing "D1".
class HXConnectorProxyTest : public ItemProxyTest {
protected:
    std::shared_ptr<HXConnectorProxy> Connector() {
        return std::dynamic_pointer_cast<HXConnectorProxy>(
            application->InitialiseObjectAsType(sheet->Add(ruzConnector2d), ProxyTypes::Connector));
    }

    // A connect-point definition in the holder, as a feature an end connects with.
    std::shared_ptr<IHXConnectorFeature> Definition(const std::shared_ptr<EngineObject>& holder) {
        // The query succeeds because a definition is its own feature: one proxy answers for both
        // interfaces.
        return QueryInterface<IHXConnectorFeature>(
            application->InitialiseObjectAsType(holder->Add(ruzPoint2d), ProxyTypes::ConnectorFeatureDefinition));
    }

    // What the engine connector's end holds: "point in carrier", or "free".
    static std::string EndOf(HXConnectorProxy& connector, int32_t end) {
        // Both stay null when the end is free; the carrier's name is asked for only when there is
        // a point.
        std::shared_ptr<IRuzObject> point, carrier;
        int32_t angle = 0;
        RuzAs<IRuzConnector>(connector.RUZobject())->GetEnd(end, point, angle, carrier);
        return point ? point->name() + " in " + carrier->name() : "free";
    }

    size_t SetEndCalls() {
        const auto& log = engine->Calls().MemberLog();
        return static_cast<size_t>(std::count(log.begin(), log.end(), "SetEnd"));
    }
};

TEST_F(HXConnectorProxyTest, TheFlowDirectionsSetIsAddedByItsFirstWrite) {
    const auto connector = Connector();
    // Reads 3 while there is no set. Reading adds none, as the connector is still not valid
    // afterwards.
    EXPECT_EQ(connector->FlowDirection(), 3);
    EXPECT_FALSE(connector->IsValid());
    EXPECT_FALSE(connector->Attach(connector->RUZobject()));
    EXPECT_EQ(connector->ConnectionID(), "");

    connector->SetFlowDirection(0);
    const auto set = HXCnst::GetAttributeSet(connector->RUZobject(), HXCnst::kConnectorSet);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(RenderAttributeSet(*set), "FlowDirection:3=0");
    EXPECT_TRUE(connector->IsValid());
    EXPECT_TRUE(HXConnectorProxy().Attach(connector->RUZobject()));
    // No range is checked: 7 comes back as 7.
    connector->SetFlowDirection(7);  // stored as given
    EXPECT_EQ(connector->FlowDirection(), 7);
    connector->SetConnectionID("K1");  // a set lacking the attribute takes it
    // The set fetched earlier shows the new attribute, so the second write extended that set
    // instead of replacing it.
    EXPECT_EQ(RenderAttributeSet(*set), "FlowDirection:3=7 ConnectionID:8=\"K1\"");
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(HXConnectorProxyTest, EachAttributeReadsAsUnwrittenWhileTheSetHasOnlyTheOther) {
    const auto flowing = Connector();
    flowing->SetFlowDirection(1);
    EXPECT_EQ(flowing->ConnectionID(), "");
    EXPECT_EQ(flowing->FlowDirection(), 1);

    const auto identified = Connector();
    identified->SetConnectionID("K1");
    EXPECT_EQ(identified->FlowDirection(), FlowDirections::Unspecified);
    EXPECT_EQ(identified->ConnectionID(), "K1");
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(HXConnectorProxyTest, AFirstWriteTheEngineFailsAnywhereLeavesNoSet) {
    const auto dryRun = Connector();
    engine->Calls().StartMemberLog();
    dryRun->SetFlowDirection(1);
    // The log begins after the connector is made and so holds only the calls of the write. Their
    // number tells the loop how many failures to try, one at each call.
    const size_t calls = engine->Calls().MemberLog().size();
    for (size_t k = 1; k <= calls; ++k) {
        const auto connector = Connector();
        // Armed only now, so that the calls that make the connector are not counted.
        engine->Calls().FailCall(static_cast<int64_t>(k));
        EXPECT_THROW(connector->SetFlowDirection(1), AutomationError) << "call " << k;
        // A set added before the failing call has to be taken away again; left behind, it could
        // make a connector pass as valid with no direction written.
        EXPECT_FALSE(connector->RUZobject()->IsAttributeSetPresent(HXCnst::kConnectorSet)) << "call " << k;
        EXPECT_FALSE(connector->IsValid()) << "call " << k;
    }
}

TEST_F(HXConnectorProxyTest, EachEndAttachesItsSideOfTheLineToWhatItIsConnectedWith) {
    const auto connector = Connector();
    const auto start = connector->ConnectorFeature1();
    const auto finish = connector->ConnectorFeature2();
    EXPECT_NE(start, finish);
    EXPECT_EQ(connector->ConnectorFeature2(), finish);
    const auto end = QueryInterface<IHXObject>(finish);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->ProxyType(), ProxyTypes::ConnectorFeature);
    EXPECT_EQ(end->ServerId(), "");
    EXPECT_FALSE(end->Exists());
    EXPECT_TRUE(end->IsValid());
    const auto definition = finish->Definition();
    finish->SetDefinition(nullptr);
    // Setting null changes nothing: the end is its own definition, as the next line shows.
    EXPECT_EQ(finish->Definition(), definition);
    EXPECT_EQ(QueryInterface<IHXConnectorFeature>(definition), finish);
    EXPECT_TRUE(definition->CanConnect(nullptr));
    EXPECT_EQ(definition->CreateConnectorFeature(Variant(), Variant()), nullptr);
    EXPECT_EQ(finish->Connector(), QueryInterface<IHXConnector>(ObjectPtr(connector)));

    const auto inPump = Definition(pump);
    const auto loose = Definition(sheet);
    engine->Calls().StartMemberLog();
    EXPECT_TRUE(finish->Connect(inPump));
    // For a point in a symbol, the symbol is the carrier; the loose point below lies on the sheet
    // and is its own carrier.
    EXPECT_EQ(EndOf(*connector, 1), QueryInterface<IHXObject>(inPump)->RUZobject()->name() + " in Pump1");
    EXPECT_TRUE(start->Connect(loose));
    const std::string looseName = QueryInterface<IHXObject>(loose)->RUZobject()->name();
    EXPECT_EQ(EndOf(*connector, 0), looseName + " in " + looseName);
    EXPECT_TRUE(finish->Disconnect(nullptr));
    EXPECT_EQ(EndOf(*connector, 1), "free");
    // Two connects and one disconnect, with one SetEnd each.
    EXPECT_EQ(SetEndCalls(), 3u);

    // An owner without its engine object attaches nothing; an end outliving its owner has none.
    connector->Detach();
    EXPECT_FALSE(finish->Disconnect(nullptr));
    // Without an engine object the two answer differently, but neither reaches the engine: the
    // count stays at 3.
    EXPECT_TRUE(finish->Connect(inPump));
    EXPECT_EQ(SetEndCalls(), 3u);
    // The proxy made here is released at the end of the statement. An end does not keep its owner
    // alive, so it has no connector to name afterwards.
    std::shared_ptr<IHXConnectorFeature> kept = Connector()->ConnectorFeature1();
    EXPECT_EQ(kept->Connector(), nullptr);
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(HXConnectorProxyTest, TheFlowDirectionCommandRunsTheOutsideMacroAndAnyOtherTheEditorsCommand) {
    const auto connector = Connector();
    connector->SetFlowDirection(1);
    EXPECT_TRUE(connector->MenuItemSelected(12023));
    ASSERT_EQ(engine->MacrosRun().size(), 1u);
    EXPECT_EQ(engine->MacrosRun()[0], "VA380FlowDirection.FlowDirection\"OneShot");
    EXPECT_EQ(engine->MacrosRun()[0].size(), 40u);
    EXPECT_TRUE(engine->CommandsRun().empty());
    // The command only starts the macro; the stored direction is left alone.
    EXPECT_EQ(connector->FlowDirection(), 1);
    EXPECT_TRUE(connector->MenuItemSelected(12030));
    EXPECT_EQ(engine->CommandsRun(), std::vector<int32_t>{12030});
}

TEST_F(HXConnectorProxyTest, ACategoryThatCannotBeShownIsKeptAndReportedAndARefusedIdNamesBoth) {
    const auto connector = Connector();
    // Taken away for the one call and put back before the application is needed again.
    engine->SetDbserver(nullptr);  // no layer services to be found
    connector->SetCategory("Steam");
    engine->SetDbserver(application);
    EXPECT_EQ(HXCnst::GetAttributeSet(connector->RUZobject(), HXCnst::kAnnotationItemSet)->Item("Category")->Value().ToText(),
              "Steam");
    EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{"HXConnectorProxy::PutCategory - Setting layer"});
    EXPECT_EQ(platform.Trace().Errors()[0].Level, 48);

    platform.Trace().Clear();
    // This change goes through and makes C7 the old id in the message below. The second asks in
    // the context of another document and is refused.
    connector->ChangeServerId("C7", *context);
    const auto elsewhere = std::make_shared<HXContext>();
    elsewhere->SetIHXApplication(application);
    elsewhere->SetDocument(engine->AddDocument());
    connector->ChangeServerId("C8", *elsewhere);
    const auto errors = platform.Trace().Errors();
    ASSERT_FALSE(errors.empty());
    // Only the last report is pinned, so others may come before it.
    EXPECT_EQ(errors.back().Number, 9999);
    EXPECT_EQ(errors.back().Source, "HXConnectorProxy");
    EXPECT_EQ(errors.back().Message, "Failed to change server id C7 to C8");
}

}  // namespace
