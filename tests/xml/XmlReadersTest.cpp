/*
 * Checks the helpers that read attributes and walk child elements of parsed XML. The lenient
 * attribute readers report trouble to the platform trace and return an empty value, while the
 * required reader and the element walk raise errors to their caller. The tests therefore look at
 * both the returned value and the trace.
 */
#include <gtest/gtest.h>

#include "tests/support/ErrorNumber.h"
#include "tests/support/TestPlatform.h"
#include "xml/XmlDom.h"
#include "xml/XmlReaders.h"

namespace {

using XML_IO::FirstChildElement;
using XML_IO::NextSiblingElement;

class XmlReadersTest : public PlatformTest {};

TEST_F(XmlReadersTest, AttributeAsStringGivesTheTextAndEmptyForMissingOrEmpty) {
    auto document = ParseXml(R"(<Item Name="Pump" Empty=""/>)");
    const pugi::xml_node item = document->first_child();
    EXPECT_EQ(XML_IO::getAttributeAsString(item, "Name"), "Pump");
    EXPECT_EQ(XML_IO::getAttributeAsString(item, "Empty"), "");
    // A missing attribute reads the same as an empty one, so a caller cannot tell them apart here.
    EXPECT_EQ(XML_IO::getAttributeAsString(item, "Missing"), "");
    EXPECT_TRUE(platform.Trace().Records().empty());
}

TEST_F(XmlReadersTest, AttributeAsStringOfNothingOrANonElementReportsWithTheAttributeName) {
    auto document = ParseXml("<Item/>");
    EXPECT_EQ(XML_IO::getAttributeAsString(pugi::xml_node(), "Name"), "");
    // The document node is not an element and has no attributes to read, so it is reported much
    // like a null node.
    EXPECT_EQ(XML_IO::getAttributeAsString(*document, "Type"), "");
    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].Context, "getAttributeAsString Name");
    EXPECT_EQ(errors[0].Number, 91);
    EXPECT_EQ(errors[1].Context, "getAttributeAsString Type");
    EXPECT_EQ(errors[1].Level, 48);
}

TEST_F(XmlReadersTest, AttributeAsBooleanReadsLooselyAndMissingIsFalse) {
    // Letter case and surrounding spaces do not matter, as "TRUE" and " yes " show. An empty or
    // missing flag is false without a report.
    const struct {
        const char* Xml;
        bool Expected;
    } cases[] = {
        {R"(<A Flag="TRUE"/>)", true},
        {R"(<A Flag=" yes "/>)", true},
        {R"(<A Flag="1"/>)", true},
        {R"(<A Flag="0"/>)", false},
        {R"(<A Flag="no"/>)", false},
        {R"(<A Flag=""/>)", false},
        {"<A/>", false},
    };
    for (const auto& c : cases) {
        auto document = ParseXml(c.Xml);
        EXPECT_EQ(XML_IO::getAttributeAsBoolean(document->first_child(), "Flag"), c.Expected) << c.Xml;
    }
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(XmlReadersTest, RequiredAttributeFailsAsNullWhenMissing) {
    auto document = ParseXml(R"(<A Empty=""/>)");
    // Being present is enough: an empty value is accepted, and only absence raises error 94.
    EXPECT_EQ(XML_IO::RequiredAttribute(document->first_child(), "Empty"), "");
    EXPECT_EQ(ErrorNumberOf([&] { XML_IO::RequiredAttribute(document->first_child(), "Missing"); }), 94);
    EXPECT_EQ(ErrorNumberOf([&] { XML_IO::RequiredAttribute(pugi::xml_node(), "Empty"); }), 91);
}

TEST_F(XmlReadersTest, ChildElementWalkSkipsTextCommentsAndInstructions) {
    // Loaded directly with extra flags because pugixml drops comments and processing instructions
    // by default, and the walk would then have nothing but text to skip.
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string("<Root>text<!-- note --><First/><?pi x?>more<Second/>tail</Root>",
                                     pugi::parse_default | pugi::parse_comments | pugi::parse_pi));
    const pugi::xml_node first = FirstChildElement(document.first_child());
    EXPECT_STREQ(first.name(), "First");
    EXPECT_STREQ(NextSiblingElement(first).name(), "Second");
    EXPECT_FALSE(NextSiblingElement(NextSiblingElement(first)));
    // The walk can also start at the document node, whose first child element is the root.
    EXPECT_STREQ(FirstChildElement(document).name(), "Root");

    auto textOnly = ParseXml("<Root>only text</Root>");
    EXPECT_FALSE(FirstChildElement(textOnly->first_child()));
    EXPECT_FALSE(FirstChildElement(FirstChildElement(document.first_child())));
}

TEST_F(XmlReadersTest, ChildElementWalkOfNothingFailsToTheCaller) {
    EXPECT_EQ(ErrorNumberOf([] { FirstChildElement(pugi::xml_node()); }), 91);
    // The walk ends with a null node, and passing that on raises an error, so a loop must test the
    // node before it advances.
    EXPECT_EQ(ErrorNumberOf([] { NextSiblingElement(pugi::xml_node()); }), 91);
    EXPECT_TRUE(platform.Trace().Records().empty());
}

}  // namespace
