/*
 * Checks how a label proxy finds its value and units fields by name and writes one of them into a
 * server request. Tests first mark text boxes on the label with a filter and an id, then ask the
 * proxy, which answers with a flyweight or null; the flyweight's element is written to an
 * in-memory document and compared. Boxes are added before the first lookup, because the proxy's
 * tables are built from the boxes the label then has. Later tests attach the field components to a
 * box themselves, to check the shown text and a failing write.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UserServiceInclude/engine/IRuzTextBox.h"
#include "annotations/HXLabelProxy.h"
#include "core/HXCnst.h"
#include "platform/components/LabelFields.h"
#include "platform/engine/EngineSmartLabel.h"
#include "tests/support/ErrorNumber.h"
#include "tests/support/ItemProxyFixture.h"

namespace {

// Label1 of the server drawing "D1" with the factory's label proxy, its fields added by each test.
class LabelFieldsTest : public ItemProxyTest {
protected:
    LabelFieldsTest() {
        proxy = std::dynamic_pointer_cast<HXLabelProxy>(application->InitialiseObjectAsType(label, ProxyTypes::Label));
        // A label without symbol data cannot be written, so the symbol is given before a test asks
        // for a field's element.
        GiveLabelSymbol(label);
    }

    // A text box of the label that a field component of the filter's kind takes, with its id.
    static std::shared_ptr<IRuzObject> Box(EngineSmartLabel& holder, const char* filter, const std::string& id) {
        const auto box = holder.Add(ruzTextBox);
        // The filter decides which table the box belongs to and the id is its name there, so a
        // value box and a units box may share one id.
        const auto set = box->AttributeSets()->Add("_SmartText");
        set->Add("ItemFilter", VariantType::String)->SetValue(std::string(filter));
        set->Add("Id", VariantType::String)->SetValue(id);
        return box;
    }

    // The flyweight's element, written into a `Modify` request; nothing for no flyweight.
    pugi::xml_node Written(const std::shared_ptr<IHXObject>& flyweight) {
        if (!flyweight) return {};
        // Replaces the document of the previous call, so a node returned earlier must not be used
        // after the next call.
        written_ = NewXmlDocument();
        const pugi::xml_node request = written_->append_child("Modify");
        Variant target(std::make_shared<XmlNodeObject>(written_, request));
        // EXPECT and not ASSERT, since gtest allows a fatal assertion only in a function returning
        // void.
        EXPECT_TRUE(flyweight->WriteState(target, false));
        return request.first_child();
    }

    // The ids of the label's field elements in the written element, each as "Field:Id".
    static std::vector<std::string> Fields(pugi::xml_node element) {
        std::vector<std::string> fields;
        // pugixml answers a missing child with a null node, so an element without SubClass or
        // Label gives an empty list.
        for (const pugi::xml_node field : element.child("SubClass").child("Label").children())
            fields.push_back(std::string(field.name()) + ":" + field.attribute("Id").value());
        return fields;
    }

    std::shared_ptr<HXLabelProxy> proxy;

private:
    // Keeps the tree alive for the node handed to the test: a pugixml node is a plain handle that
    // does not own its document.
    XmlDocumentPtr written_;
};

using Ids = std::vector<std::string>;

TEST_F(LabelFieldsTest, ValueAndUnitsFieldsAreFoundInTheirOwnTablesByTrimmedNameWithoutRegardToCase) {
    Box(*label, "Field", "Tag");
    Box(*label, "Field", "Size");
    Box(*label, "UnitsField", "Tag");
    Box(*label, "UnitsField", "FlowUnits");
    Box(*label, "Caption", "Title");  // a box of no field kind

    // The padded, lower-case name matches "Tag", and the element carries the id as the box spells
    // it.
    EXPECT_EQ(Fields(Written(proxy->GetValueField(" tag "))), Ids{"Field:Tag"});
    EXPECT_EQ(Fields(Written(proxy->GetValueField("SIZE"))), Ids{"Field:Size"});
    EXPECT_EQ(Fields(Written(proxy->GetUnitsField("TAG"))), Ids{"UnitsField:Tag"});
    EXPECT_EQ(proxy->GetValueField("FlowUnits"), nullptr);  // a units box never enters the value table
    EXPECT_EQ(proxy->GetValueField("Flow"), nullptr);
    EXPECT_EQ(proxy->GetUnitsField("Title"), nullptr);
    // One report for each of the three failed lookups above, in call order: two from the value
    // table, then one from the units table.
    EXPECT_EQ(ErrorContexts(platform.Trace()),
              (Ids{"HXLabelProxy.FindField", "HXLabelProxy.FindField", "HXLabelProxy.FindUnitsField"}));
}

TEST_F(LabelFieldsTest, TheTablesAreRebuiltForTheNextLabelAttached) {
    Box(*label, "Field", "Tag");
    // Fills the tables from the first label; without this lookup the test could not tell a rebuilt
    // table from one built for the first time.
    ASSERT_NE(proxy->GetValueField("Tag"), nullptr);
    const auto other = std::static_pointer_cast<EngineSmartLabel>(sheet->Add(ruzSmartLabel2d, "Label2"));
    // This label does not come through the factory as Label1 does, so its attribute set is made
    // here before the proxy takes it.
    HXCnst::CreateLabelAttributeSet(other);
    Box(*other, "Field", "Flow");

    proxy->Attach(other);

    EXPECT_NE(proxy->GetValueField("Flow"), nullptr);
    EXPECT_EQ(proxy->GetValueField("Tag"), nullptr);
}

// A second box of one name must not hide the boxes after it: their server values would be lost.
TEST_F(LabelFieldsTest, ASecondFieldOfOneNameIsReportedAndTheFieldsAfterItAreStillFound) {
    Box(*label, "Field", "Tag");
    // Equal to "Tag" when case is ignored. The first box keeps the name, so looking up "tag" gives
    // the id "Tag" and not "TAG".
    Box(*label, "Field", "TAG");
    Box(*label, "Field", "Size");

    EXPECT_EQ(Fields(Written(proxy->GetValueField("tag"))), Ids{"Field:Tag"});
    EXPECT_EQ(Fields(Written(proxy->GetValueField("Size"))), Ids{"Field:Size"});
    // Two lookups but a single report: the duplicate is noticed while the tables are built, and
    // they are built once.
    EXPECT_EQ(ErrorContexts(platform.Trace()), Ids{"HXLabelProxy.ConstructFieldLookUpTables"});
}

TEST_F(LabelFieldsTest, OneFieldsElementIsTheLabelWithThatFieldAloneAndItsHold) {
    Box(*label, "Field", "Tag");
    Box(*label, "Field", "Size");
    Box(*label, "UnitsField", "SizeUnits");
    proxy->SetName("Labels\\Tag.sym");
    proxy->SetFrame("F1");
    proxy->SetProcessCase("C1");
    // With the flag on, a full write would list the fields; the single-field write must leave out
    // Size and SizeUnits and still hand the flag back as true.
    proxy->SetIncludeFieldsInWriteState(true);
    proxy->SetServerId("LB1");

    const pugi::xml_node element = Written(proxy->GetValueField("Tag"));

    EXPECT_STREQ(element.attribute("ServerReference").value(), "LB1");
    EXPECT_EQ(XmlText(element.child("SubClass")),
              R"(<SubClass><Label Name="Labels\Tag.sym" CheckNum="0" Frame="F1" Case="C1" ThisDocumentOnly="False">)"
              R"(<Field Id="Tag" Value="" Locked="False" Secure="False" Hold="False" HoldId="0"/></Label></SubClass>)");
    EXPECT_TRUE(proxy->IncludeFieldsInWriteState());
}

TEST_F(LabelFieldsTest, TheFieldsFlagComesBackWhenTheFieldsElementCannotBeWritten) {
    const auto box = Box(*label, "Field", "Tag");
    const auto field = std::make_shared<LabelValueField>();
    ASSERT_TRUE(field->Attach(box));
    // Both values are tried, because a write that simply set the flag to a constant afterwards
    // would pass with one of them.
    for (const bool include : {true, false}) {
        SCOPED_TRACE(include);
        proxy->SetIncludeFieldsInWriteState(include);
        const XmlDocumentPtr document = NewXmlDocument();
        Variant target(std::make_shared<XmlNodeObject>(document, document->root()));
        bool written = false;
        // Makes the engine calls fail from the first one on, so the write breaks off after the
        // proxy may have changed its flag.
        engine->Calls().FailCall(1, EngineCalls::Mode::FromThenOn);

        EXPECT_FALSE(proxy->WriteFieldState(target, field, written));

        engine->Calls().Disarm();
        EXPECT_FALSE(written);
        EXPECT_EQ(proxy->IncludeFieldsInWriteState(), include);
        // The context ends in a space, which is part of the compared text.
        EXPECT_EQ(ErrorContexts(platform.Trace()).back(), "HXLabel::WriteFieldState ");
    }
}

TEST_F(LabelFieldsTest, TheFieldComponentsShowWhatTheyWereToldInTheirBox) {
    const auto valueBox = Box(*label, "Field", "Flow");
    const auto unitsBox = Box(*label, "UnitsField", "FlowUnits");
    LabelValueField value;
    LabelUnitsField units;
    LabelDisplayOptions options{};
    // Formatting before a box is attached raises an error instead of doing nothing.
    EXPECT_EQ(ErrorNumberOf([&] { value.FormatForDisplay(options, nullptr); }), AutomationErrors::ObjectVariableNotSet);
    // A component refuses a box whose filter names the other kind, and can still be attached to a
    // fitting one afterwards.
    EXPECT_FALSE(value.Attach(unitsBox));
    EXPECT_FALSE(units.Attach(valueBox));
    ASSERT_TRUE(value.Attach(valueBox));
    ASSERT_TRUE(units.Attach(unitsBox));
    EXPECT_EQ(value.Name(), "Flow");

    value.SetValuePrefix("Q=");
    value.SetValueSubstitute("?");
    value.SetHold(true);
    // With the switches off, neither the missing value nor the hold is shown, which leaves the
    // prefix alone.
    value.FormatForDisplay(options, nullptr);
    EXPECT_EQ(RuzAs<IRuzTextBox>(valueBox)->Text(), "Q=");
    // The switches add the substitute and the hold mark: "Q=" + "?" + " (H)". Once a value is set,
    // 12.5 takes the place of the "?".
    options[LabelDisplaySwitch::UndefinedValue] = true;
    options[LabelDisplaySwitch::HeldFlag] = true;
    value.FormatForDisplay(options, nullptr);
    EXPECT_EQ(RuzAs<IRuzTextBox>(valueBox)->Text(), "Q=? (H)");
    value.SetValue(12.5);
    value.FormatForDisplay(options, nullptr);
    EXPECT_EQ(RuzAs<IRuzTextBox>(valueBox)->Text(), "Q=12.5 (H)");

    units.SetValue(std::string("m3/h"));
    units.Apply();
    EXPECT_EQ(RuzAs<IRuzTextBox>(unitsBox)->Text(), "m3/h");
}

}  // namespace
