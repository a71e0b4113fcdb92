/*
 * Exercises the label proxy on a label the factory has tagged, and its fallbacks on objects
 * lacking the label set, the item set or single attributes. Values are set through the proxy and
 * read back from where they are kept: the symbol behaviour, the label set or the item set. Other
 * tests follow links outward, to the definition object, to the item owning a watched object and to
 * the application options. The trace shows which of the tolerated failures are reported and which
 * stay silent.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "annotations/HXLabelProxy.h"
#include "annotations/LabelUtilities.h"
#include "core/HXCnst.h"
#include "platform/components/SymbolBehaviour.h"
#include "platform/engine/EngineSmartLabel.h"
#include "tests/support/ErrorNumber.h"
#include "tests/support/ItemProxyFixture.h"

namespace {

// Label1 of the server drawing "D1" with the factory's label proxy; Pump1 is an equipment item.
class HXLabelProxyTest : public ItemProxyTest {
protected:
    HXLabelProxyTest() {
        // Tagging happens here, so each test starts with the item set on the label. The pump is
        // tagged as well because the reported object must be an item.
        proxy = Made(label);
        TestItemProxy::Tag(pump, ProxyTypes::EquipmentItem);
    }

    std::shared_ptr<HXLabelProxy> Made(const std::shared_ptr<IRuzObject>& object) {
        auto made =
            std::dynamic_pointer_cast<HXLabelProxy>(application->InitialiseObjectAsType(object, ProxyTypes::Label));
        EXPECT_NE(made, nullptr);
        return made;
    }

    // Needs the item set to be present, which the factory call in the constructor has seen to.
    IRuzAttributeSet& ItemSet() { return *HXCnst::GetAttributeSet(label, HXCnst::kAnnotationItemSet); }

    std::shared_ptr<HXLabelProxy> proxy;
};

TEST_F(HXLabelProxyTest, TheCheckNumberLivesInTheBehaviourKeptWithTheLabel) {
    HXLabelProxy detached;
    EXPECT_EQ(detached.Checksum(), "");
    detached.SetChecksum("17");  // nothing to store it in, and no failure

    SymbolBehaviour::Keep(label, {.CheckNumber = 42});
    EXPECT_EQ(proxy->Checksum(), "42");
    proxy->SetChecksum("17");
    // The text "17" is stored as the number 17 in the behaviour, and the definition reads the same
    // value.
    EXPECT_EQ(SymbolBehaviour::KeptWith(label).CheckNumber, 17);
    EXPECT_EQ(proxy->Definition()->Checksum(), "17");
    // Text that is not a number raises a type mismatch before anything is stored, so 17 remains.
    EXPECT_EQ(ErrorNumberOf([&] { proxy->SetChecksum("abc"); }), AutomationErrors::TypeMismatch);
    EXPECT_EQ(proxy->Checksum(), "17");
}

TEST_F(HXLabelProxyTest, TheServerNeedsTheDefinitionUntilToldOtherwise) {
    const auto bare = sheet->Add(ruzSmartLabel2d, "Bare");  // an "HXLabel" set without the attribute
    bare->AttributeSets()->Add(HXCnst::kLabelSet)->Add("Name", VariantType::String);
    HXLabelProxy older;
    older.Attach(bare);
    EXPECT_TRUE(older.ServerRequiresDefinition());
    older.SetServerRequiresDefinition(false);
    // The setter adds the missing attribute as a Boolean. Until then the getter answered true, the
    // default for labels whose set lacks it.
    EXPECT_EQ(HXCnst::FindAttribute(*HXCnst::GetAttributeSet(bare, HXCnst::kLabelSet), "ServerRequiresDefinition")
                  ->ValueType(),
              VariantType::Boolean);
    EXPECT_FALSE(older.ServerRequiresDefinition());

    HXLabelProxy setless;
    setless.Attach(line);
    EXPECT_TRUE(setless.ServerRequiresDefinition());
    setless.SetServerRequiresDefinition(false);  // nothing to write to
    setless.SetName("Tag.sym");
    EXPECT_EQ(setless.Name(), "");
    // Writing a name to an object without the label set must not create the set, and none of these
    // calls is reported.
    EXPECT_FALSE(line->IsAttributeSetPresent(HXCnst::kLabelSet));
    EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{});
}

TEST_F(HXLabelProxyTest, ThisDocumentOnlyIsAddedToTheItemSetOnFirstUse) {
    // Looked up directly and before the getter runs, because reading through the proxy adds the
    // attribute.
    EXPECT_EQ(HXCnst::FindAttribute(ItemSet(), "ThisDocumentOnly"), nullptr);
    EXPECT_FALSE(proxy->ThisDocumentOnly());
    EXPECT_NE(HXCnst::FindAttribute(ItemSet(), "ThisDocumentOnly"), nullptr);
    proxy->SetThisDocumentOnly(true);
    EXPECT_TRUE(proxy->ThisDocumentOnly());

    HXLabelProxy setless;
    setless.Attach(line);
    setless.SetThisDocumentOnly(true);  // nothing to write to, no report
    EXPECT_FALSE(setless.ThisDocumentOnly());
    // The single report comes from the getter; the setter on the same object stays silent.
    EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{"Get HXLabel::ThisDocumentOnly"});
}

TEST_F(HXLabelProxyTest, APastedLabelIsNewAndBelongsToThisDrawingUnlessTheOptionSaysOtherwise) {
    const struct {
        std::optional<bool> Option;  // none: the options are not loaded, the option is Null
        // The expected value after pasting. Without loaded options the answer is true, the same as
        // when the option is switched on.
        bool ThisDocumentOnly;
    } cases[] = {{std::nullopt, true}, {false, false}, {true, true}};
    // The case without options must run first: once a later round has loaded them, they stay
    // loaded for the application.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Option ? std::to_string(*c.Option) : "no option");
        // Id, map entry, frame and flag are set anew in each round, since the previous paste has
        // cleared or changed them. Starting the flag at false means a true result can only come
        // from OnPaste.
        proxy->SetServerId("LB1");
        DrawServerItem(*map, "LB1", label);
        proxy->SetFrame("F1");
        proxy->SetThisDocumentOnly(false);
        if (c.Option) {
            application->AppOptions().LoadOptions();
            application->SetOptions("Label_CreateThisDocumentOnly", *c.Option);
        }

        proxy->OnPaste();

        EXPECT_EQ(proxy->ServerId(), "");
        EXPECT_EQ(proxy->Frame(), "");
        EXPECT_EQ(proxy->ThisDocumentOnly(), c.ThisDocumentOnly);
        EXPECT_NE(map->Item("LB1"), nullptr);  // the drawing's map is not the paste's business
    }
}

TEST_F(HXLabelProxyTest, ValidityNeedsTheLabelSetAndTheFlagsOfOtherKindsStayFalse) {
    const auto item = sheet->Add(ruzSmartLabel2d, "ItemOnly");
    HXCnst::CreateAnnotationItemAttributeSet(item);
    HXLabelProxy other;
    // The item set alone is not enough for a label, so Attach and IsValid both answer false.
    EXPECT_FALSE(other.Attach(item));
    EXPECT_FALSE(other.IsValid());
    EXPECT_FALSE(other.IncludeFieldsInWriteState());

    // The attribute is set to true in the item set directly, to show that MarkUp ignores the
    // stored value as well as its setter.
    ItemSet().Item("MarkUp")->SetValue(true);
    proxy->SetMarkUp(true);
    proxy->SetUndoModify(true);
    EXPECT_FALSE(proxy->MarkUp());
    EXPECT_FALSE(proxy->UndoModify());
}

TEST_F(HXLabelProxyTest, TheReportedObjectIsTheItemOwningWhatTheLabelWatches) {
    EXPECT_EQ(proxy->ReportedObject(), nullptr);  // watches nothing
    label->AddTarget(body);
    const auto reported = proxy->ReportedObject();
    ASSERT_NE(reported, nullptr);
    // The label watches body, but the answer is the pump, the item that owns it.
    EXPECT_EQ(reported->RUZobject(), pump);
    EXPECT_EQ(reported->ProxyType(), ProxyTypes::EquipmentItem);
    EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{});
}

TEST_F(HXLabelProxyTest, TheDefinitionReadsAndWritesThroughItsLabelAndReportsOnceTheLabelIsGone) {
    proxy->SetName("Labels\\Tag.sym");
    const auto definition = proxy->Definition();
    EXPECT_EQ(definition->Name(), "Labels\\Tag.sym");
    definition->SetName("Labels\\Flow.sym");
    EXPECT_EQ(proxy->Name(), "Labels\\Flow.sym");

    // Releases the label proxy while the definition is still held. The definition must not keep
    // its label alive: it then answers an empty name and reports, where a dangling reference would
    // crash.
    proxy.reset();
    EXPECT_EQ(definition->Name(), "");
    EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{"IHXLabelDefinition_Name"});
}

TEST_F(HXLabelProxyTest, EachDisplayOptionLandsInItsOwnSwitch) {
    application->AppOptions().LoadOptions();
    for (size_t position = 0; position < LabelUtilities::kDisplayOptionNames.size(); ++position) {
        const std::string name = LabelUtilities::kDisplayOptionNames[position];
        SCOPED_TRACE(name);
        // Exactly one option is on in each round. At position 1 only the second name is true, so
        // only expected[1] may be set; two options swapped in GetOptions would show up at once.
        for (const char* option : LabelUtilities::kDisplayOptionNames)
            application->SetOptions(std::string(option) + "_Print", name == option);
        LabelDisplayOptions options{};
        LabelUtilities::GetOptions(*application, options, "_Print");
        LabelDisplayOptions expected{};
        expected[position] = true;
        EXPECT_EQ(options, expected);
    }
}

}  // namespace
