/*
 * Tests the definition of a connect point: whom it asks before accepting a connection, when its
 * symbol refuses, and what it stores and writes out. A scripted other party notes each request and
 * can call back or throw, which shows whether the definition asked at all and whether it recovers.
 * Refusals depend on the symbol's attribute set and on the connectors ending on its connect
 * points, so a test changes those between calls. The error trace collects over a whole test and is
 * therefore checked before the steps meant to report.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "connectors/HXConnectorFeatDefProxy.h"
#include "core/HXCnst.h"
#include "core/ProxyUtilities.h"
#include "platform/engine/EngineConnector.h"
#include "platform/engine/EngineSmartLabel.h"
#include "tests/support/ItemProxyFixture.h"

namespace {

// The other party of a connection: a feature and definition that answers as scripted and records
// who asked it.
class ScriptedFeature : public IHXConnectorFeature, public IHXConnectorFeatureDef {
public:
    bool answer = true;
    // May call back into the definition or throw; after a throw the request stays noted but gets
    // no answer.
    std::function<void()> during;  // runs inside each call, before the answer
    std::vector<ObjectPtr> asked;

    std::shared_ptr<IHXConnectorFeatureDef> Definition() override { return nullptr; }
    void SetDefinition(const std::shared_ptr<IHXConnectorFeatureDef>&) override {}
    bool Connect(const std::shared_ptr<IHXConnectorFeature>& feature) override { return Answer(feature); }
    // Neither noted nor scripted: only Connect and CanConnect go through Answer.
    bool Disconnect(const std::shared_ptr<IHXConnectorFeature>&) override { return false; }
    std::shared_ptr<IHXConnector> Connector() override { return nullptr; }
    int32_t ConnectorReference() override { return 0; }
    std::string ConnectorSide() override { return ""; }
    bool CanConnect(const std::shared_ptr<IHXConnectorFeatureDef>& definition) override { return Answer(definition); }
    std::shared_ptr<IHXConnectorFeature> CreateConnectorFeature(const Variant&, const Variant&) override { return nullptr; }

private:
    // The caller is noted before the callback runs, so a failing call still shows in the list.
    // Features and definitions both arrive as ObjectPtr, which lets one list hold either.
    bool Answer(const ObjectPtr& caller) {
        asked.push_back(caller);
        if (during) during();
        return answer;
    }
};

// Definitions on symbols of the server drawing "D1", each made and tagged by the factory.
class HXConnectorFeatDefProxyTest : public ItemProxyTest {
protected:
    std::shared_ptr<EngineObject> Symbol(int32_t proxyType) {
        const auto symbol = sheet->Add(ruzSymbol2d);
        application->InitialiseObjectAsType(symbol, proxyType);
        return symbol;
    }

    // Gives the engine member and the stored Name the same text; name() returns the stored one.
    // The result is null if the factory made another kind of proxy.
    std::shared_ptr<HXConnectorFeatDefProxy> Definition(const std::shared_ptr<EngineObject>& holder, const std::string& name) {
        const auto member = holder->Add(ruzPoint2d, name);
        auto proxy = std::dynamic_pointer_cast<HXConnectorFeatDefProxy>(
            application->InitialiseObjectAsType(member, ProxyTypes::ConnectorFeatureDefinition));
        HXCnst::GetAttributeSet(member, HXCnst::kConnFeatureDefSet)->Item("Name")->SetValue(Variant(name));
        return proxy;
    }

    // A connect point glued to the definition, as placing a connector on it makes one.
    std::shared_ptr<EngineGraphic> ConnectPoint(const std::shared_ptr<HXConnectorFeatDefProxy>& definition) {
        // The label ties the two together: the definition is its target, the point its drawing
        // object.
        const auto label = std::static_pointer_cast<EngineSmartLabel>(sheet->Add(ruzSmartLabel2d));
        label->AddTarget(definition->RUZobject());
        const auto point = std::static_pointer_cast<EngineGraphic>(sheet->Add(ruzPoint2d));
        application->InitialiseObjectAsType(point, ProxyTypes::ConnectorFeature);
        label->AddDrawingObject(point);
        return point;
    }
};

TEST_F(HXConnectorFeatDefProxyTest, ADefinitionIsItsOwnFeatureAndKeepsItsCategoryWithoutMoving) {
    const auto pump = Symbol(ProxyTypes::EquipmentItem);
    const auto inlet = Definition(pump, "Inlet");
    EXPECT_TRUE(inlet->IsValid());
    EXPECT_EQ(inlet->name(), "Inlet");
    EXPECT_EQ(inlet->Definition(), inlet);
    // No new feature is made from the two arguments; the definition hands back itself.
    EXPECT_EQ(inlet->CreateConnectorFeature(Variant(1), Variant("x")), inlet);
    EXPECT_EQ(inlet->Connector(), nullptr);
    EXPECT_EQ(inlet->ConnectorReference(), 0);
    EXPECT_EQ(inlet->ConnectorSide(), "");
    EXPECT_FALSE(inlet->Disconnect(inlet));
    inlet->SetUndoModify(true);
    inlet->SetMarkUp(true);
    // Neither setter has an effect: both flags read False after being set to True.
    EXPECT_FALSE(inlet->UndoModify());
    EXPECT_FALSE(inlet->MarkUp());

    const std::string layer = inlet->RUZobject()->Layer();
    inlet->SetCategory("Nozzles");
    // The getter answers an empty text although the category is stored, so the stored value has to
    // be read from the attribute set.
    EXPECT_EQ(inlet->Category(), "");
    EXPECT_EQ(HXCnst::GetAttributeSet(inlet->RUZobject(), HXCnst::kAnnotationItemSet)->Item("Category")->Value().ToText(),
              "Nozzles");
    EXPECT_EQ(inlet->RUZobject()->Layer(), layer);

    // Tagged as another kind, it is no definition; without its own set it has no name.
    HXCnst::GetAttributeSet(inlet->RUZobject(), HXCnst::kAnnotationItemSet)->Item("ProxyType")->SetValue(Variant(4));
    EXPECT_FALSE(inlet->IsValid());
    const auto bare = pump->Add(ruzPoint2d, "Bare");
    HXCnst::CreateAnnotationItemAttributeSet(bare)->Item("ProxyType")->SetValue(Variant(7));
    HXConnectorFeatDefProxy unnamed;
    EXPECT_TRUE(unnamed.Attach(bare));
    // The object is called Bare in the engine and attaches by its ProxyType; with no stored name,
    // name() does not fall back on the engine's.
    EXPECT_EQ(unnamed.name(), "");
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(HXConnectorFeatDefProxyTest, ConnectAndCanConnectAskTheOtherPartyOnceAndRefuseWhileAsking) {
    const auto pump = Symbol(ProxyTypes::EquipmentItem);
    const auto inlet = Definition(pump, "Inlet");
    const auto outlet = Definition(pump, "Outlet");
    const auto other = std::make_shared<ScriptedFeature>();

    EXPECT_TRUE(inlet->Connect(other));
    ASSERT_EQ(other->asked.size(), 1u);
    EXPECT_EQ(other->asked[0], ObjectPtr(inlet));
    EXPECT_TRUE(inlet->CanConnect(other));
    other->answer = false;
    EXPECT_FALSE(inlet->CanConnect(other));

    // Asked back while it asks, the definition answers False at once.
    bool inner = true;
    other->answer = true;
    // Without the refusal the two would call each other without end. As inner starts True, a
    // callback that never ran would fail the test as well.
    other->during = [&] { inner = inlet->Connect(other) || inlet->CanConnect(other); };
    EXPECT_TRUE(inlet->Connect(other));
    EXPECT_FALSE(inner);

    // Two definitions asked about each other both refuse.
    EXPECT_FALSE(inlet->Connect(outlet));
    // Outlet asks inlet, inlet asks outlet back, and outlet, still busy asking, answers False;
    // that answer travels out through both. The call before runs the same way with the roles
    // exchanged.
    EXPECT_FALSE(outlet->Connect(inlet));
    EXPECT_FALSE(inlet->CanConnect(outlet));

    // The other party's failure reaches the caller and leaves the definition ready.
    other->during = [] { throw AutomationError(5, "Other", "Invalid procedure call or argument"); };
    // The guard against being asked back has to be lifted on a throw too; left standing, it would
    // turn the two calls after the callback is removed into False.
    EXPECT_THROW(inlet->Connect(other), AutomationError);
    EXPECT_THROW(inlet->CanConnect(other), AutomationError);
    other->during = nullptr;
    EXPECT_TRUE(inlet->Connect(other));
    EXPECT_TRUE(inlet->CanConnect(other));
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(HXConnectorFeatDefProxyTest, ASymbolThatTakesNoConnectionRefusesWithoutAskingTheOtherParty) {
    const auto other = std::make_shared<ScriptedFeature>();
    // With the other party willing, a False below can only come from the symbol.
    other->answer = true;

    const auto vessel = Symbol(ProxyTypes::EquipmentItem);
    const auto closed = Definition(vessel, "Closed");
    HXCnst::GetAttributeSet(vessel, HXCnst::kAnnotationItemSet)->Item("IsRepresentedObjConnectable")->SetValue(false);
    EXPECT_FALSE(closed->CanConnect(other));
    EXPECT_TRUE(other->asked.empty());

    // A sheet connector takes a connector only while none of its connect points has one.
    const auto sheetConnector = Symbol(ProxyTypes::SheetConnector);
    std::vector<std::shared_ptr<HXConnectorFeatDefProxy>> sockets;
    std::vector<std::shared_ptr<EngineGraphic>> points;
    for (const char* name : {"Socket1", "Socket2", "Socket3"}) {
        sockets.push_back(Definition(sheetConnector, name));
        points.push_back(ConnectPoint(sockets.back()));
    }
    EXPECT_TRUE(sockets[0]->CanConnect(other));
    EXPECT_EQ(other->asked.size(), 1u);
    const auto pipe = std::static_pointer_cast<EngineConnector>(sheet->Add(ruzConnector2d));
    application->InitialiseObjectAsType(pipe, ProxyTypes::Connector);
    pipe->ConnectEnd(1, points[1], sheetConnector);
    // Socket1's own point is still free: the pipe on Socket2's point is enough to close the whole
    // sheet connector. The other party's list keeps the one request made before.
    EXPECT_FALSE(sockets[0]->CanConnect(other));
    EXPECT_FALSE(sockets[2]->IsValidConnectionRequest(other));
    EXPECT_EQ(other->asked.size(), 1u);

    // Outside any symbol there is nothing to refuse.
    const auto loose = Definition(sheet, "Loose");
    EXPECT_TRUE(loose->IsValidConnectionRequest(other));
    EXPECT_TRUE(platform.Trace().Errors().empty());

    // A symbol that is no item: the failing look-up is reported and the request held valid.
    const auto plain = sheet->Add(ruzSymbol2d);
    // This symbol never went through InitialiseObjectAsType. It comes last because its report
    // would spoil the check for an empty trace above.
    EXPECT_TRUE(Definition(plain, "Plain")->IsValidConnectionRequest(other));
    EXPECT_EQ(ErrorContexts(platform.Trace()),
              std::vector<std::string>{"HXConnectorFeatDefProxy::IsValidConnectionRequest"});
}

TEST_F(HXConnectorFeatDefProxyTest, ItWritesItsReferenceAndGraphicOnlyAndPastesAndDeletesNothing) {
    const auto pump = Symbol(ProxyTypes::EquipmentItem);
    const auto inlet = Definition(pump, "Inlet");
    inlet->SetCategory("Nozzles");
    const XmlDocumentPtr written = NewXmlDocument();
    Variant target(std::make_shared<XmlNodeObject>(written, written->root()));
    EXPECT_TRUE(inlet->WriteState(target, true));
    const pugi::xml_node element = written->first_child();
    EXPECT_EQ(std::string(element.name()), "AnnotationElement");
    EXPECT_EQ(std::string(element.attribute("ClientId").value()), ProxyUtilities::RUZPath(inlet->RUZobject()));
    // The category set above is stored on the object but stays out of the written element.
    EXPECT_FALSE(element.attribute("Category"));
    EXPECT_TRUE(element.child("Primitive").child("Point2d"));
    EXPECT_FALSE(element.child("AssemblyReference"));  // it lies directly in its symbol
    EXPECT_FALSE(element.child("SubClass"));
    EXPECT_FALSE(element.child("Parts"));
    // Given the very element it has just written, the definition answers False and reports no
    // error.
    EXPECT_FALSE(inlet->ReadState(Variant(ObjectPtr(std::make_shared<XmlNodeObject>(written, element))), Variant(context)));
    EXPECT_TRUE(platform.Trace().Errors().empty());

    inlet->SetServerId("D7");
    inlet->OnPaste();
    // Pasting leaves the reference D7 in place and deleting hands back no record. Each adds one
    // report, in the order of the calls.
    EXPECT_EQ(inlet->ServerId(), "D7");
    EXPECT_EQ(inlet->OnDelete(), nullptr);
    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].Context, "IHXAnnotationItem_OnPaste");
    EXPECT_EQ(errors[1].Context, "IHXAnnotationItem_OnDelete");
    for (const auto& error : errors) {
        EXPECT_EQ(error.Message, "Not Implemented");
        EXPECT_EQ(error.Level, 48);
    }
}

}  // namespace
