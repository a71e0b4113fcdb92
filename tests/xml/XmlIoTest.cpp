/*
 * Checks the shared helpers that build XML output: adding elements, writing attributes, formatting
 * numbers, making error numbers and contexts, and turning a Variant into a node. Each test builds
 * a small document in memory and compares its whole text, so attribute order and omitted
 * attributes are checked too. Some failures are reported to the platform trace and yield an empty
 * result, while others are raised to the caller, and the tests pin down which way each helper
 * goes.
 */
#include <gtest/gtest.h>

#include "tests/support/ErrorNumber.h"
#include "tests/support/ServerFixture.h"
#include "tests/support/XmlText.h"
#include "xml/XML_IO.h"

namespace {

class XmlIoTest : public ServerTest {
protected:
    // The helpers run here without an application object.
    void SetUp() override { XML_IO::Initialise(nullptr); }
    XmlDocumentPtr document = NewXmlDocument();
    pugi::xml_node Root() { return XML_IO::AddElement(*document, "Root"); }
};

TEST_F(XmlIoTest, AddElementAppendsTheRootThenLastChildren) {
    pugi::xml_node root = Root();
    XML_IO::AddElement(root, "A");
    XML_IO::AddElement(root, "B");
    EXPECT_EQ(XmlText(*document), "<Root><A/><B/></Root>");
    EXPECT_TRUE(platform.Trace().Records().empty());
}

TEST_F(XmlIoTest, AddElementReportsWhatCannotHoldAnElementAndGivesNothing) {
    Root();
    // A document holds one root element, so the second is refused and the first stays as it was.
    EXPECT_FALSE(XML_IO::AddElement(*document, "Second"));
    EXPECT_FALSE(XML_IO::AddElement(pugi::xml_node(), "Orphan"));
    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 2u);
    // The step in the context tells which kind of parent failed: the document first, then the null
    // node.
    EXPECT_EQ(errors[0].Context, "XML_IO::AddElement(Handling a DOMDocument)");
    EXPECT_EQ(errors[0].Level, 48);
    EXPECT_EQ(errors[1].Context, "XML_IO::AddElement(Handling a generic node)");
    EXPECT_EQ(XmlText(*document), "<Root/>");
}

TEST_F(XmlIoTest, SetAttributeSkipsEmptyValuesUnlessForcedAndReplaces) {
    pugi::xml_node root = Root();
    // The result says whether an attribute was written. An empty value is skipped unless the
    // fourth argument forces it.
    EXPECT_FALSE(XML_IO::SetAttribute(root, "Name", ""));
    EXPECT_TRUE(XML_IO::SetAttribute(root, "Empty", "", true));
    EXPECT_TRUE(XML_IO::SetAttribute(root, "Name", "a"));
    // The second write replaces the value in place, so Name appears once, after Empty, which was
    // created earlier.
    EXPECT_TRUE(XML_IO::SetAttribute(root, "Name", "b"));
    EXPECT_EQ(XmlText(*document), R"(<Root Empty="" Name="b"/>)");
    // A null node is not reported and skipped as in AddElement; the error reaches the caller.
    EXPECT_EQ(ErrorNumberOf([] { XML_IO::SetAttribute(pugi::xml_node(), "x", "1"); }), 91);
}

TEST_F(XmlIoTest, VariantAttributesWriteTheirKindsText) {
    pugi::xml_node root = Root();
    // Empty and Null Variants both leave the element without the attribute.
    EXPECT_FALSE(XML_IO::AddVariantAttribute(root, "E", Variant()));
    EXPECT_FALSE(XML_IO::AddVariantAttribute(root, "N", Variant::Null()));
    EXPECT_TRUE(XML_IO::AddVariantAttribute(root, "B", Variant(true)));
    EXPECT_TRUE(XML_IO::AddVariantAttribute(root, "D", Variant(0.1)));
    // A date is written as its serial number, 45000.5, and not as date text.
    EXPECT_TRUE(XML_IO::AddVariantAttribute(root, "T", Variant(VariantDate{45000.5})));
    EXPECT_TRUE(XML_IO::AddVariantAttribute(root, "I", Variant(-7)));
    EXPECT_TRUE(XML_IO::AddVariantAttributeAlways(root, "S", Variant("")));
    EXPECT_EQ(XmlText(*document), R"(<Root B="True" D="0.1" T="45000.5" I="-7" S=""/>)");
}

TEST_F(XmlIoTest, ReferenceAttributeWritesServerReferenceFirstAndNeverBoth) {
    pugi::xml_node root = Root();
    pugi::xml_node both = XML_IO::AddElement(root, "Both");
    pugi::xml_node client = XML_IO::AddElement(root, "Client");
    pugi::xml_node none = XML_IO::AddElement(root, "None");
    EXPECT_TRUE(XML_IO::AddReferenceAttribute(both, "!doc!sheet!a", "S1"));
    EXPECT_TRUE(XML_IO::AddReferenceAttribute(client, "!doc!sheet!a", ""));
    // Success is returned even though both references are empty and nothing is written.
    EXPECT_TRUE(XML_IO::AddReferenceAttribute(none, "", ""));
    EXPECT_EQ(XmlText(*document),
              R"(<Root><Both ServerReference="S1"/><Client ClientId="!doc!sheet!a"/><None/></Root>)");
}

TEST_F(XmlIoTest, NumbersOrientationAndPointsUseTheFormatter) {
    pugi::xml_node root = Root();
    XML_IO::WritePoint(root, XML_DTD.sXc, 0.5, XML_DTD.sYc, -1.25);
    // The sign picks the word: -1 gives anticlockwise, and 0 counts as clockwise.
    XML_IO::WriteOrientation(root, -1);
    pugi::xml_node other = XML_IO::AddElement(root, "Other");
    XML_IO::WriteOrientation(other, 0);
    EXPECT_EQ(XmlText(*document), R"(<Root cx="0.5" cy="-1.25" Orientation="anticlockwise"><Other Orientation="clockwise"/></Root>)");
    EXPECT_EQ(XML_IO::XMLReadDbl("3"), 3.0);
    EXPECT_EQ(XML_IO::VariantToDouble(Variant("0.5")).ToDouble(), 0.5);
    // A Variant that already holds a number comes back equal to what went in; text such as "0.5"
    // is converted.
    EXPECT_EQ(XML_IO::VariantToDouble(Variant(4)), Variant(4));
    EXPECT_NE(ErrorNumberOf([] { XML_IO::XMLReadDbl("wide"); }), 0);
}

TEST_F(XmlIoTest, XmlErrorsCarryTheirNumbersSeverityAndText) {
    // Numbers just outside the range looked up below, 0 and 12, give no error record.
    EXPECT_FALSE(XML_IO::GetXMLError(0));
    EXPECT_FALSE(XML_IO::GetXMLError(12));
    EXPECT_EQ(XML_IO::GetXMLError(1)->Severity, 2);
    // Both numbers are offsets from 0x80040000, which is -2147221504 as a signed value: error 1
    // lies 110 above it and error 11 lies 210 above it.
    EXPECT_EQ(XML_IO::GetXMLError(1)->Number, -2147221394);
    EXPECT_EQ(XML_IO::GetXMLError(11)->Number, -2147221294);
    EXPECT_EQ(XML_IO::GetXMLError(9)->Severity, 1);
    try {
        XML_IO::RaiseMissingData(Variant("Ruzobject"), Variant(XML_DTD.sSymbolReference));
        // Reached only if nothing was raised, which must fail the test.
        FAIL();
    } catch (const AutomationError& error) {
        // The constant is too large for a positive int32_t, so the cast turns it into the negative
        // number that the error carries.
        EXPECT_EQ(error.Number(), static_cast<int32_t>(0x80040096u));
        EXPECT_EQ(error.Source(), "");
        EXPECT_EQ(error.Description(),
                  "1: Cannot obtain data which is mandatory for XML output Object Ruzobject does not have "
                  "SymbolReferencedata");
    }
}

TEST_F(XmlIoTest, ErrorContextNamesTheModuleProcedureAndStep) {
    EXPECT_EQ(XML_IO::ErrorContext("AddElement"), "XML_IO::AddElement");
    // An empty step still gets its parentheses; they are left out only when no step is passed.
    EXPECT_EQ(XML_IO::ErrorContext("WriteAssemblyReference", ""), "XML_IO::WriteAssemblyReference()");
    EXPECT_EQ(XML_IO::ErrorContext("OnDelete", "step"), "XML_IO::OnDelete(step)");
}

TEST_F(XmlIoTest, NodeFromVariantTakesDocumentsNodesAndTexts) {
    pugi::xml_node root = Root();
    pugi::xml_node child = XML_IO::AddElement(root, "Child");
    // A Variant holding the document itself resolves to its root element, whereas one holding an
    // element gives back that same element.
    auto fromDocument = XML_Utilities::NodeFromVariant(Variant(std::make_shared<XmlNodeObject>(document, *document)));
    ASSERT_TRUE(fromDocument);
    EXPECT_EQ(std::string(fromDocument->Node.name()), "Root");
    auto fromNode = XML_Utilities::NodeFromVariant(Variant(std::make_shared<XmlNodeObject>(document, child)));
    ASSERT_TRUE(fromNode);
    EXPECT_EQ(fromNode->Node, child);
    auto fromText = XML_Utilities::NodeFromVariant(Variant("<A><B/></A>"));
    ASSERT_TRUE(fromText);
    EXPECT_EQ(XmlText(fromText->Node), "<A><B/></A>");
    // Text that does not parse and a Variant of another kind, such as a number, both give nothing.
    EXPECT_FALSE(XML_Utilities::NodeFromVariant(Variant("<unclosed>")));
    EXPECT_FALSE(XML_Utilities::NodeFromVariant(Variant(3)));
}

}  // namespace
