/*
 * Checks the equipment proxy on symbols that the application's factory has tagged: the parts it
 * enumerates, the flags it stores, the layer its category leads to, and how a changed server id is
 * carried into the drawing's map. Failures are provoked through the simulated platform and engine,
 * and the trace then shows the name each was reported under. Since the trace accumulates, the
 * tests clear it or look at its newest entry where earlier records would disturb the result.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "annotations/HXEquipmentItemProxy.h"
#include "core/HXCnst.h"
#include "core/ProxyUtilities.h"
#include "platform/engine/EngineSmartLabel.h"
#include "tests/support/ItemProxyFixture.h"

namespace {

using ProxyUtilities::RUZPath;

// Equipment of the server drawing "D1", made and tagged by the factory.
class HXEquipmentItemProxyTest : public ItemProxyTest {
protected:
    std::shared_ptr<HXEquipmentItemProxy> Equipment(int32_t proxyType = ProxyTypes::EquipmentItem) {
        // The cast gives null when the factory answers with another class, which is how the kinds
        // test notices a type that is not served by this proxy.
        return std::dynamic_pointer_cast<HXEquipmentItemProxy>(
            application->InitialiseObjectAsType(sheet->Add(ruzSymbol2d), proxyType));
    }
};

TEST_F(HXEquipmentItemProxyTest, EveryEquipmentKindOffersItsSymbolAndTheAnnotationsHangingOnIt) {
    for (int32_t type : {ProxyTypes::EquipmentItem, ProxyTypes::HoldCloud, ProxyTypes::SheetConnector,
                         ProxyTypes::EquipmentAnnotation}) {
        SCOPED_TRACE(type);
        const auto equipment = Equipment(type);
        ASSERT_NE(equipment, nullptr);
        const auto symbol = equipment->RUZobject();
        EXPECT_EQ(equipment->RUZSymbol(), symbol);
        EXPECT_EQ(equipment->Parts()->NextObject(), nullptr);

        const auto tag = std::static_pointer_cast<EngineSmartLabel>(sheet->Add(ruzSmartLabel2d));
        application->InitialiseObjectAsType(tag, ProxyTypes::Label);
        // Targeting the symbol is what makes the label one of its parts. Before this call the
        // enumeration was empty, and afterwards it yields the label once and then null.
        tag->AddTarget(symbol);
        const auto parts = equipment->Parts();
        const auto part = QueryInterface<IHXAnnotationItem>(parts->NextObject());
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->RUZobject(), tag);
        EXPECT_EQ(parts->NextObject(), nullptr);

        equipment->Detach();
        EXPECT_EQ(equipment->RUZSymbol(), nullptr);
        // A detached proxy still hands out an enumerator, an empty one, so callers can loop over
        // it without testing for null.
        EXPECT_EQ(equipment->Parts()->NextObject(), nullptr);
    }
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(HXEquipmentItemProxyTest, TheFlagsTheEquipmentKeepsAndTheCategoryItTracesFirst) {
    const auto equipment = Equipment();
    equipment->SetUndoModify(true);
    EXPECT_TRUE(equipment->UndoModify());
    equipment->SetMarkUp(true);
    // MarkUp accepts the value but does not keep it, unlike UndoModify above.
    EXPECT_FALSE(equipment->MarkUp());

    // Creating the item and setting its flags may have left records, so the trace is emptied to
    // make front() the first record of SetCategory.
    platform.Trace().Clear();
    HXCnst::GetAttributeSet(equipment->RUZobject(), HXCnst::kAnnotationItemSet)->Item("IsRepresentedObjConnectable")->SetValue(false);
    equipment->SetCategory("Pumps");
    ASSERT_FALSE(platform.Trace().Records().empty());
    EXPECT_EQ(platform.Trace().Records().front().Text, "IHXAnnotationItem_Category(sNewValue As String)");
    EXPECT_EQ(equipment->RUZobject()->Layer(), "_#Pumps");  // editable, but not connectable

    HXEquipmentItemProxy bare;
    // An untagged symbol is refused by Attach. The flag set next is then dropped without an error
    // and reads back false.
    EXPECT_FALSE(bare.Attach(sheet->Add(ruzSymbol2d)));
    bare.SetUndoModify(true);
    EXPECT_FALSE(bare.UndoModify());
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(HXEquipmentItemProxyTest, AnItemWithoutReferenceTakesTheNewOneOffTheMapFirstWhenAsked) {
    // The id is on the map already, for the symbol this one replaces.
    const auto equipment = Equipment();
    const std::string path = RUZPath(equipment->RUZobject());
    map->Add("E5", "!old!Pump");
    const auto old = map->Item("E5");
    equipment->ChangeServerId("E5", *context, true);
    // With true as last argument the entry is replaced by a new object under the same key, which
    // is why the pointers differ.
    EXPECT_NE(map->Item("E5"), old);
    EXPECT_EQ(map->Item("E5")->ClientId(), path);

    const auto other = Equipment();
    const auto kept = map->Item("E5");
    other->ChangeServerId("E5", *context, false);
    // With false the entry object stays and only its client id is rewritten, so anyone holding the
    // entry sees the new symbol's path.
    EXPECT_EQ(map->Item("E5"), kept);
    EXPECT_EQ(kept->ClientId(), RUZPath(other->RUZobject()));
    EXPECT_TRUE(platform.Trace().Errors().empty());

    // A drawing without a map: the reference is kept and the failure named.
    const auto elsewhere = std::make_shared<HXContext>();
    elsewhere->SetIHXApplication(application);
    elsewhere->SetDocument(engine->AddDocument());
    const auto lost = Equipment();
    lost->ChangeServerId("E5", *elsewhere, true);
    EXPECT_EQ(lost->ServerId(), "E5");
    const auto errors = platform.Trace().Errors();
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back().Context, "HXEquipmentItemProxy::ChangeServerId()");
    EXPECT_EQ(errors.back().Number, 9999);
    EXPECT_EQ(errors.back().Source, "HXEquipmentItemProxy");
    // The two spaces before "to" are right: the old id between them is empty.
    EXPECT_EQ(errors.back().Message, "Failed to change server id  to E5");
}

TEST_F(HXEquipmentItemProxyTest, TrappedMembersReportUnderTheirQualifiedNames) {
    const auto equipment = Equipment();
    // An unavailable pop-up component makes the menu request fail inside the proxy. The caller
    // gets false, and the error goes to the trace.
    platform.Components().PopUp().Unavailable = true;
    ObjectPtr menu;
    EXPECT_FALSE(equipment->GetContextMenu(menu));
    engine->Calls().FailCall(1);
    EXPECT_FALSE(equipment->MenuItemSelected(12050));
    EXPECT_EQ(ErrorContexts(platform.Trace()),
              (std::vector<std::string>{"HXEquipmentItemProxy::IHXObjectUI_GetContextMenu()",
                                        "HXEquipmentItemProxy::IHXObjectUI_MenuItemSelected()"}));

    equipment->SetServerId("E9");
    equipment->OnPaste();
    EXPECT_EQ(equipment->ServerId(), "");
    EXPECT_FALSE(equipment->Exists());
}

}  // namespace
