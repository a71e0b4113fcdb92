/*
 * Holds the item proxies to one shared behaviour: identity and map entries, category layers,
 * reading and writing XML, deletion, pasting and context menus. Most tests obtain tagged items
 * from the application's factory, change them through the proxy, and then look at the engine
 * object, the drawing's map or the written XML for the effect. Proxies built directly serve for
 * objects without the item set. Where the classes differ, a table or a pair of cases states the
 * difference. The context supplies the drawing whose map is changed, and its state decides how
 * nested parts are read.
 */
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "annotations/HXAnnotationItem.h"
#include "annotations/HXEquipmentItemProxy.h"
#include "annotations/HXLabelProxy.h"
#include "connectors/HXConnectorFeatDefProxy.h"
#include "connectors/HXConnectorFeatureProxy.h"
#include "connectors/HXConnectorProxy.h"
#include "core/HXCnst.h"
#include "core/ProxyUtilities.h"
#include "tests/support/ItemProxyFixture.h"

namespace {

using ProxyUtilities::RUZPath;

// Document1 is the server drawing "D1"; every kind gets the factory's real proxy.
class HXItemProxyContractTest : public ItemProxyTest {
protected:
    // A new object of the engine kind tagged as an item of the proxy type, with its proxy.
    std::shared_ptr<HXItemProxy> Item(int32_t engineKind, int32_t proxyType) {
        const auto object = sheet->Add(engineKind);
        auto proxy = std::dynamic_pointer_cast<HXItemProxy>(application->InitialiseObjectAsType(object, proxyType));
        // ASSERT_NE returns from the function without a value and so cannot be used in a helper
        // that returns one. The proxy type is printed to tell which kind failed.
        EXPECT_NE(proxy, nullptr) << proxyType;
        GiveLabelSymbol(object);
        return proxy;
    }

    std::string Mapped(const std::string& reference) {
        // An absent entry and an entry with an empty client id both come back as an empty string;
        // the tests check Count() where the difference matters.
        const auto entry = map->Item(reference);
        return entry ? entry->ClientId() : "";
    }

    pugi::xml_node Written(HXItemProxy& proxy, bool recurse) {
        // The returned node is only a handle into this document. Each call replaces the document,
        // so a node from an earlier call must not be used afterwards.
        written_ = NewXmlDocument();
        Variant target(std::make_shared<XmlNodeObject>(written_, written_->root()));
        EXPECT_TRUE(proxy.WriteState(target, recurse));
        return written_->first_child();
    }


private:
    // Keeps the tree alive after Written returns, for the node handed to the caller.
    XmlDocumentPtr written_;
};

struct Kind {
    const char* name;
    // Builds the proxy directly rather than through the factory, so the object it is attached to
    // stays untagged.
    std::function<std::shared_ptr<HXItemProxy>()> make;
    // False for a kind that leaves its object on the "Default" layer when given a category.
    bool movesToCategoryLayer;
};

const Kind kKinds[] = {
    {"annotation item", [] { return std::make_shared<HXAnnotationItem>(); }, true},
    {"equipment", [] { return std::make_shared<HXEquipmentItemProxy>(); }, true},
    {"connector", [] { return std::make_shared<HXConnectorProxy>(); }, true},
    {"connect point", [] { return std::make_shared<HXConnectorFeatureProxy>(); }, true},
    {"definition", [] { return std::make_shared<HXConnectorFeatDefProxy>(); }, false},
};

TEST_F(HXItemProxyContractTest, AnObjectWithoutTheItemSetAnswersTheDefaultsAndStillTakesItsCategoryLayer) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        const auto object = sheet->Add(ruzSymbol2d);
        const auto proxy = kind.make();
        // Attach answers false for want of the item set, yet the proxy still reaches the object:
        // SetCategory moves its layer further down.
        EXPECT_FALSE(proxy->Attach(object));
        EXPECT_EQ(proxy->ServerId(), "");
        EXPECT_EQ(proxy->Category(), "");
        EXPECT_EQ(proxy->Type(), "");
        EXPECT_EQ(proxy->ProxyType(), ProxyTypes::Untagged);
        EXPECT_FALSE(proxy->Exists());
        EXPECT_FALSE(proxy->IsValid());
        EXPECT_TRUE(proxy->IsRepresentedObjEditable());
        proxy->SetType("Pipe");
        // Without the set there is nowhere to keep the type, so the setter has no effect and
        // raises nothing.
        EXPECT_EQ(proxy->Type(), "");
        proxy->SetCategory("Valves");
        EXPECT_EQ(object->Layer() != "Default", kind.movesToCategoryLayer) << object->Layer();
        // Neither setter may create the missing set as a side effect, since that would turn a
        // plain drawing object into an item.
        EXPECT_FALSE(object->IsAttributeSetPresent(HXCnst::kAnnotationItemSet));
    }
    // A label is valid on its own set.
    const auto label = std::make_shared<HXLabelProxy>();
    const auto object = sheet->Add(ruzSmartLabel2d);
    HXCnst::CreateLabelAttributeSet(object);
    EXPECT_TRUE(label->Attach(object));
    // The label set alone makes Attach succeed, but the proxy type still reads Untagged because
    // the item set is absent.
    EXPECT_EQ(label->ProxyType(), ProxyTypes::Untagged);
}

TEST_F(HXItemProxyContractTest, ChangingTheServerIdMovesOnlyItsOwnMapEntry) {
    const auto proxy = Item(ruzLine2d, ProxyTypes::AnnotationItem);
    const std::string path = RUZPath(proxy->RUZobject());
    proxy->ChangeServerId("K1", *context);
    EXPECT_EQ(Mapped("K1"), path);
    EXPECT_EQ(map->Count(), 1);
    proxy->ChangeServerId("K1", *context);  // the same: nothing happens
    EXPECT_EQ(map->Count(), 1);
    // An empty id takes the entry off the map. The count goes from 1 to 0, and repeating the call
    // with both ids empty changes nothing.
    proxy->ChangeServerId("", *context);
    EXPECT_EQ(map->Count(), 0);
    proxy->ChangeServerId("", *context);
    EXPECT_TRUE(platform.Trace().Errors().empty());

    // A drawing without a map: the new reference is kept and the failure named.
    const std::pair<int32_t, const char*> kinds[] = {{ProxyTypes::AnnotationItem, "HXAnnotationItem::ChangeServerId"},
                                                     {ProxyTypes::Label, "HXLabel::ChangeServerId"}};
    for (const auto& [type, where] : kinds) {
        const auto item = Item(type == ProxyTypes::Label ? ruzSmartLabel2d : ruzLine2d, type);
        item->SetServerId("A1");
        const auto elsewhere = std::make_shared<HXContext>();
        elsewhere->SetIHXApplication(application);
        // The new document has no map, so the change fails after the id has been stored: the item
        // goes from A1 to B2 and the error names both.
        elsewhere->SetDocument(engine->AddDocument());
        item->ChangeServerId("B2", *elsewhere);
        EXPECT_EQ(item->ServerId(), "B2");
        const auto errors = platform.Trace().Errors();
        ASSERT_FALSE(errors.empty());
        // The context names the member that failed, and for a label it starts with HXLabel
        // although the source is whatever ClassName() returns.
        EXPECT_EQ(errors.back().Context, where);
        EXPECT_EQ(errors.back().Number, 9999);
        EXPECT_EQ(errors.back().Source, item->ClassName());
        EXPECT_EQ(errors.back().Message, "Failed to change server id A1 to B2");
    }
}

TEST_F(HXItemProxyContractTest, DeletingRecordsTheItemAndPastingForgetsItsIdentity) {
    const auto proxy = Item(ruzLine2d, ProxyTypes::AnnotationItem);
    const std::string path = RUZPath(proxy->RUZobject());
    proxy->ChangeServerId("K7", *context);
    const auto record = proxy->OnDelete();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->ServerId(), "K7");
    EXPECT_EQ(record->ProxyType(), ProxyTypes::AnnotationItem);
    // OnDelete takes K7 off the map, while the record returned above still carries it.
    EXPECT_EQ(Mapped("K7"), "");

    proxy->ChangeServerId("K8", *context);
    proxy->OnPaste();
    EXPECT_EQ(proxy->ServerId(), "");
    EXPECT_FALSE(proxy->Exists());
    // K8 keeps leading to the original path. A pasted copy shares its source's id until OnPaste,
    // so removing the entry here would cut off the source item.
    EXPECT_EQ(Mapped("K8"), path);  // the map is not touched

    const auto fresh = Item(ruzLine2d, ProxyTypes::AnnotationItem);
    EXPECT_EQ(fresh->OnDelete()->ServerId(), "");
    // The one entry left is K8. Deleting an item that has no server id gives a record with an
    // empty id and must not disturb the entries of others.
    EXPECT_EQ(map->Count(), 1);

    // The owned represented object takes the other's identity and stays the same object.
    const auto owned = proxy->Represents();
    const auto other = Item(ruzLine2d, ProxyTypes::AnnotationItem)->Represents();
    other->SetServerId("R9");
    other->SetObjectType("Valve");
    // Id and type are copied into the object the proxy already owns; the pointer is not exchanged.
    // References taken earlier, such as owned, therefore see R9 and Valve.
    proxy->SetRepresents(other);
    EXPECT_EQ(proxy->Represents(), owned);
    EXPECT_EQ(owned->ServerId(), "R9");
    EXPECT_EQ(owned->ObjectType(), "Valve");
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(HXItemProxyContractTest, TheEnvelopeNamesTheItemOnceAndWritesCategoryAndPartsOnlyWhenThere) {
    const auto proxy = Item(ruzSymbol2d, ProxyTypes::EquipmentItem);
    pugi::xml_node element = Written(*proxy, true);
    // Without a server id the item is named by its path. Once E1 is set below, ServerReference
    // takes its place and ClientId disappears.
    EXPECT_EQ(std::string(element.attribute("ClientId").value()), RUZPath(proxy->RUZobject()));
    EXPECT_FALSE(element.attribute("ServerReference"));
    EXPECT_FALSE(element.attribute("Category"));
    EXPECT_FALSE(element.child("Parts"));  // nothing hangs on it

    proxy->ChangeServerId("E1", *context);
    proxy->SetCategory("Pumps");
    const auto hanging = Item(ruzSmartLabel2d, ProxyTypes::Label);
    // The label becomes a part by targeting the symbol, so the next recursive write has something
    // to put under Parts.
    RuzAs<IRuzSmartLabel>(hanging->RUZobject())->AddTarget(proxy->RUZobject());
    element = Written(*proxy, true);
    EXPECT_EQ(std::string(element.attribute("ServerReference").value()), "E1");
    EXPECT_FALSE(element.attribute("ClientId"));
    EXPECT_EQ(std::string(element.attribute("Category").value()), "Pumps");
    EXPECT_TRUE(element.child("Parts").child("AnnotationElement"));
    // Without recursion the parts are left out even though the label still hangs there. This call
    // also replaces the document that element points into, so it comes after the last use of
    // element.
    EXPECT_FALSE(Written(*proxy, false).child("Parts"));

    // Two items written into one node stay siblings in it: the target keeps naming that node.
    const XmlDocumentPtr document = NewXmlDocument();
    const auto parts = std::make_shared<XmlNodeObject>(document, XML_IO::AddElement(*document, "Parts"));
    // One target serves both writes. If WriteState put the element it made into the target, the
    // second item would land inside the first and the count of direct children would be 1, not 2.
    Variant target{ObjectPtr(parts)};
    EXPECT_TRUE(proxy->WriteState(target, false));
    EXPECT_TRUE(hanging->WriteState(target, false));
    int children = 0;
    for (pugi::xml_node child : parts->Node.children()) children += std::string(child.name()) == "AnnotationElement";
    EXPECT_EQ(children, 2);
}

TEST_F(HXItemProxyContractTest, ACategoryOnAHighlightLayerIsKeptButNotShownAndEachClassPlacesByItsOwnFlag) {
    const auto proxy = Item(ruzSymbol2d, ProxyTypes::EquipmentItem);
    // Put on the highlight layer before the category is set, so the setter finds the object
    // highlighted. It stores "Pumps" but leaves the layer alone, otherwise the highlight would be
    // lost.
    proxy->RUZobject()->SetLayer("_highlight7");
    proxy->SetCategory("Pumps");
    EXPECT_EQ(proxy->Category(), "Pumps");
    EXPECT_EQ(proxy->RUZobject()->Layer(), "_highlight7");

    // Not connectable sends equipment to the non-editable twin; a label goes by its editability.
    const auto equipment = Item(ruzSymbol2d, ProxyTypes::EquipmentItem);
    HXCnst::GetAttributeSet(equipment->RUZobject(), HXCnst::kAnnotationItemSet)->Item("IsRepresentedObjConnectable")->SetValue(false);
    equipment->SetCategory("Pumps");
    EXPECT_EQ(equipment->RUZobject()->Layer(), "_#Pumps");
    const auto label = Item(ruzSmartLabel2d, ProxyTypes::Label);
    // The same flag that sent the equipment to "_#Pumps" is cleared here, and the label still goes
    // to plain "Pumps".
    HXCnst::GetAttributeSet(label->RUZobject(), HXCnst::kAnnotationItemSet)->Item("IsRepresentedObjConnectable")->SetValue(false);
    label->SetCategory("Pumps");
    EXPECT_EQ(label->RUZobject()->Layer(), "Pumps");
}

TEST_F(HXItemProxyContractTest, AReadWithoutCategoryGivesDefaultAndPartsGoByTheContextsState) {
    const auto proxy = Item(ruzSymbol2d, ProxyTypes::EquipmentItem);
    // The outer element has no Category, and its first part names an item that is not in the
    // drawing. The second part carries a line, so it has geometry to work with.
    const auto parsed = ParseXml(R"(<AnnotationElement ServerReference="E5"><Parts>)"
                                 R"(<AnnotationElement ServerReference="E404"/>)"
                                 R"(<AnnotationElement ServerReference="E6"><Primitive><Line2d x1="0" y1="0" x2="1" y2="1"/></Primitive></AnnotationElement>)"
                                 R"(</Parts></AnnotationElement>)");
    const Variant element(std::make_shared<XmlNodeObject>(parsed, parsed->first_child()));
    context->SetState(0);
    EXPECT_TRUE(proxy->ReadState(element, Variant(context)));
    EXPECT_EQ(proxy->ServerId(), "E5");
    // A missing Category is read as "Default", not as an empty string, and the layer follows it.
    EXPECT_EQ(proxy->Category(), "Default");
    EXPECT_EQ(proxy->RUZobject()->Layer(), "Default");
    EXPECT_EQ(Mapped("E6"), "");  // state 0 handles no part

    // The same XML is read again with only the state changed, so the warning comes from the parts
    // now being handled.
    context->SetState(ContextState::Delete);
    EXPECT_TRUE(proxy->ReadState(element, Variant(context)));
    EXPECT_FALSE(platform.Trace().Warnings().empty());  // E404 is nowhere: reported, and E6 still tried
}

TEST_F(HXItemProxyContractTest, ContextMenusAskForTheClassesKindAndRunTheChosenCommand) {
    // Pairs each proxy type with the menu kind its class must request from the pop-up component.
    const std::pair<int32_t, int32_t> kinds[] = {{ProxyTypes::AnnotationItem, 1},
                                                 {ProxyTypes::EquipmentItem, 2},
                                                 {ProxyTypes::Connector, 3},
                                                 {ProxyTypes::Label, 5}};
    for (const auto& [type, kind] : kinds) {
        // The object has to suit the proxy: labels need a smart label and connectors a connector,
        // while a symbol serves the other two.
        const int32_t engineKind = type == ProxyTypes::Label      ? ruzSmartLabel2d
                                   : type == ProxyTypes::Connector ? ruzConnector2d
                                                                   : ruzSymbol2d;
        const auto menus = QueryInterface<IHXObjectUI>(ObjectPtr(Item(engineKind, type)));
        ASSERT_NE(menus, nullptr) << type;
        ObjectPtr menu;
        // With no menu on offer the call answers false; once a menu object is supplied it answers
        // true. The kind is checked after the second call.
        platform.Components().PopUp().Menu = nullptr;
        EXPECT_FALSE(menus->GetContextMenu(menu));
        platform.Components().PopUp().Menu = std::make_shared<AutomationObject>();
        EXPECT_TRUE(menus->GetContextMenu(menu));
        EXPECT_EQ(platform.Components().PopUp().Kinds.back(), kind);
    }
    // A connect point does not offer the menu interface at all, so callers must test the query for
    // null.
    EXPECT_EQ(QueryInterface<IHXObjectUI>(ObjectPtr(Item(ruzPoint2d, ProxyTypes::ConnectorFeature))), nullptr);

    const auto menus = QueryInterface<IHXObjectUI>(ObjectPtr(Item(ruzSymbol2d, ProxyTypes::AnnotationItem)));
    EXPECT_TRUE(menus->MenuItemSelected(12050));
    EXPECT_EQ(engine->CommandsRun().back(), 12050);
}

TEST_F(HXItemProxyContractTest, TheAnnotationItemInterfacesOwnReadStateIsNoStateExchange) {
    const Variant nothing;
    EXPECT_FALSE(Item(ruzSmartLabel2d, ProxyTypes::Label)->AnnotationItemReadState(nothing, nothing));
    ASSERT_EQ(platform.UserInterface().Messages().size(), 1u);
    EXPECT_EQ(platform.UserInterface().Messages()[0].Prompt, "In IHXAnnotationItem_ReadState (label)");
    EXPECT_FALSE(Item(ruzConnector2d, ProxyTypes::Connector)->AnnotationItemReadState(nothing, nothing));
    // The count is still the label's one message: the connector also answers false but shows
    // nothing.
    EXPECT_EQ(platform.UserInterface().Messages().size(), 1u);
}

}  // namespace
