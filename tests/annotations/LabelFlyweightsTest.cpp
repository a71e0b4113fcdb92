/*
 * Checks the small objects a label proxy hands out: its definition, which passes name and check
 * number on to the label, and the flyweights of a value and a units field, which write that one
 * field. Members they do not support answer false, 0, null or empty text and leave a report in the
 * trace. The tests compare these reports as exact text in call order, so calls and expected names
 * must be kept in the same order. A flyweight's element is prepared when it is fetched from the
 * proxy, and later writes append that element.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "annotations/HXLabelDefinition.h"
#include "annotations/HXLabelProxy.h"
#include "platform/components/SymbolBehaviour.h"
#include "platform/engine/EngineSmartLabel.h"
#include "tests/support/ItemProxyFixture.h"

namespace {

// Label1 of the server drawing "D1" with the factory's label proxy, whose text is the value field
// "Tag" and which has a units field "TagUnits".
class LabelFlyweightsTest : public ItemProxyTest {
protected:
    LabelFlyweightsTest() {
        proxy = std::dynamic_pointer_cast<HXLabelProxy>(application->InitialiseObjectAsType(label, ProxyTypes::Label));
        GiveLabelSymbol(label);
        // The fields are marked before a test fetches a flyweight, since the proxy finds them by
        // the filter and id set here.
        MakeField(text, "Field", "Tag");
        MakeField(label->Add(ruzTextBox), "UnitsField", "TagUnits");
    }

    // Marks a box that exists already, so that the label's own text can become a field without a
    // second box being added.
    static void MakeField(const std::shared_ptr<IRuzObject>& box, const char* filter, const std::string& id) {
        const auto set = box->AttributeSets()->Add("_SmartText");
        set->Add("ItemFilter", VariantType::String)->SetValue(std::string(filter));
        set->Add("Id", VariantType::String)->SetValue(id);
    }

    // One report as the trace keeps it: source, number, message, context.
    static std::vector<std::string> Reports(const RecordingTraceSink& trace) {
        // Joins the parts with bars so that one comparison covers them: a report with no source
        // and number 0 begins "|0|".
        std::vector<std::string> reports;
        for (const auto& error : trace.Errors())
            reports.push_back(error.Source + "|" + std::to_string(error.Number) + "|" + error.Message + "|" +
                              error.Context);
        return reports;
    }

    std::shared_ptr<HXLabelProxy> proxy;
};

using Texts = std::vector<std::string>;

TEST_F(LabelFlyweightsTest, TheDefinitionPassesNameAndCheckNumberThroughAndSupportsNothingElse) {
    const auto definition = std::dynamic_pointer_cast<HXLabelDefinition>(proxy->Definition());
    ASSERT_NE(definition, nullptr);
    definition->SetName("Labels\\Tag.sym");
    definition->SetChecksum("42");
    // Read through the proxy, not the definition, to show that the name went to the label itself.
    EXPECT_EQ(proxy->Name(), "Labels\\Tag.sym");
    // The checksum is given as text but kept with the label as a number: "42" becomes 42 and is
    // read back as "42".
    EXPECT_EQ(SymbolBehaviour::KeptWith(label).CheckNumber, 42);
    EXPECT_EQ(definition->Checksum(), "42");
    // The supported members must leave no report, or the exact list compared at the end would be
    // shifted.
    EXPECT_TRUE(platform.Trace().Errors().empty());

    Variant target;
    // Writing is refused silently, unlike the members below, so it is checked apart while the
    // trace is still empty.
    EXPECT_FALSE(definition->WriteState(target, true));
    EXPECT_TRUE(platform.Trace().Errors().empty());
    EXPECT_FALSE(definition->Attach(label));
    EXPECT_FALSE(definition->Detach());
    EXPECT_FALSE(definition->Exists());
    EXPECT_FALSE(definition->IsValid());
    EXPECT_EQ(definition->ProxyType(), 0);
    EXPECT_EQ(definition->RUZobject(), nullptr);
    EXPECT_EQ(definition->ServerId(), "");
    EXPECT_FALSE(definition->ReadState(Variant(), Variant()));
    Texts expected;
    // The same order as the calls above; a call added there needs its name at the same place here.
    for (const char* member :
         {"Attach", "Detach", "Exists", "IsValid", "ProxyType", "RUZobject", "ServerId", "ReadState"})
        expected.push_back("|0|Method Not Supported for Label Definition|HXLabelDefinition::IHXObject_" +
                           std::string(member));
    EXPECT_EQ(Reports(platform.Trace()), expected);
}

TEST_F(LabelFlyweightsTest, AFlyweightIsAnExistingLabelThatCanOnlyWriteItsField) {
    // Both flyweights are fetched before the loop. The class name beside each is the start of the
    // context that its reports must carry.
    const struct {
        std::shared_ptr<IHXObject> Flyweight;
        const char* Class;
    } kinds[] = {{proxy->GetValueField("Tag"), "HXLabelValFieldFlyweight"},
                 {proxy->GetUnitsField("TagUnits"), "HXLblUnitFieldFlyweight"}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.Class);
        // Drops the reports of the kind before, so the comparison below sees this flyweight's
        // alone.
        platform.Trace().Clear();
        IHXObject& flyweight = *kind.Flyweight;
        // These three members are supported and leave no report, which is why they are missing
        // from the expected list.
        EXPECT_EQ(flyweight.ProxyType(), ProxyTypes::Label);
        EXPECT_TRUE(flyweight.Exists());
        EXPECT_TRUE(flyweight.IsValid());
        EXPECT_EQ(flyweight.ServerId(), "");
        EXPECT_FALSE(flyweight.Attach(label));
        EXPECT_FALSE(flyweight.Detach());
        EXPECT_EQ(flyweight.RUZobject(), nullptr);
        EXPECT_FALSE(flyweight.ReadState(Variant(), Variant()));
        Texts expected;
        // Here the reports carry a source and the number 9999, where the definition's have no
        // source and 0.
        for (const char* member : {"ServerId", "Attach", "Detach", "RUZobject", "ReadState"})
            expected.push_back("VA380ZUD_Class|9999|Function not implemented|" + std::string(kind.Class) +
                               "::IHXObject_" + member);
        EXPECT_EQ(Reports(platform.Trace()), expected);
    }
}

// A single-field change the server refused is sent again: the second write must carry the field.
TEST_F(LabelFlyweightsTest, EachWriteAppendsTheElementPreparedAtBind) {
    proxy->SetFrame("F1");
    // The element is built here, while the frame is F1. The change to F2 that follows reaches the
    // proxy but not this flyweight.
    const auto flyweight = proxy->GetValueField("Tag");
    proxy->SetFrame("F2");  // after the bind: not in the element
    const XmlDocumentPtr document = NewXmlDocument();
    const pugi::xml_node request = document->append_child("Modify");
    Variant target(std::make_shared<XmlNodeObject>(document, request));

    EXPECT_TRUE(flyweight->WriteState(target, false));
    // If the first write moved the prepared element instead of copying it, this one would have
    // nothing left to append.
    EXPECT_TRUE(flyweight->WriteState(target, false));

    std::vector<std::string> frames;
    for (const pugi::xml_node element : request.children("AnnotationElement")) {
        frames.push_back(element.child("SubClass").child("Label").attribute("Frame").value());
        // A missing child is a null node, which counts as false, so this fails if the second
        // element came out without its field.
        EXPECT_TRUE(element.child("SubClass").child("Label").child("Field"));
    }
    // Two entries show that both writes arrived, and F1 twice that neither was built again from
    // the proxy.
    EXPECT_EQ(frames, (Texts{"F1", "F1"}));
}

TEST_F(LabelFlyweightsTest, AFlyweightWritesIntoAnElementAndNothingElse) {
    const auto flyweight = proxy->GetValueField("Tag");
    const XmlDocumentPtr document = NewXmlDocument();
    // The root is a document node, not an element, so it is refused even though pugixml could take
    // a child there.
    Variant intoDocument(std::make_shared<XmlNodeObject>(document, document->root()));
    // XML given as text is not parsed into a target: the variant must hold a node.
    Variant intoText(std::string("<Modify/>"));

    EXPECT_FALSE(flyweight->WriteState(intoDocument, false));
    EXPECT_FALSE(flyweight->WriteState(intoText, false));

    // The refusal comes before anything is appended, so the document stays empty.
    EXPECT_FALSE(document->first_child());
    EXPECT_EQ(ErrorContexts(platform.Trace()), (Texts{"HXLabelValFieldFlyweight::IHXObject_WriteState",
                                                      "HXLabelValFieldFlyweight::IHXObject_WriteState"}));
}

}  // namespace
