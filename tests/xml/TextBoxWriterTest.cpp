/*
 * Checks the TextBox element written for an engine text box, both inside the Primitive of an item
 * and directly through WriteTextBox. The tests set up a box on the sheet, write it below the
 * fixture's root and compare the XML. They cover the settings that are left out or replaced when
 * switched off, the swap of the alignments by orientation, the line ends of the text, and what
 * remains when an engine call fails halfway.
 */
#include <functional>

#include <gtest/gtest.h>

#include "tests/support/TestItemProxy.h"
#include "tests/support/XmlText.h"
#include "tests/xml/XmlWriterFixture.h"
#include "xml/XmlPrimitiveWriters.h"
#include "xml/XmlTextBoxWriter.h"

namespace {

using TextBoxWriterTest = XmlWriterTest;

TEST_F(TextBoxWriterTest, ATextBoxPrimitiveHoldsOnlyTheBoxWithAttributesAndChildrenInTheFormatsOrder) {
    const struct {
        std::function<void(IRuzTextBox&)> setUp;
        const char* xml;
    } cases[] = {
        {[](IRuzTextBox& box) {
             // The third coordinate, 9, appears nowhere in the expected XML, since the element
             // holds only x and y.
             box.SetOrigin(1, 2, 9);
             box.SetWidth(30);
             box.SetWidthLock(1);
             box.SetHeight(10);
             box.SetAngle(0.5);
             box.SetUnits(12);
             box.SetFlow(2);
             box.SetShadow(true);
             box.SetShadowValue(1.5);
             box.SetBorder(true);
             box.SetBorderColor(255);
             box.SetBorderWidth(0.25);
             // The blanks around the style are there to be trimmed: the attribute is expected as
             // plain Dashed.
             box.SetBorderLineStyle("  Dashed ");
             box.SetHorizontalJustification(1);
             box.SetVerticalJustification(2);
             box.SetAlignment(3);
             box.SetTopMargin(0.1);
             box.SetBottomMargin(0.2);
             box.SetLeftMargin(0.3);
             box.SetRightMargin(0.4);
             box.SetFilled(true);
             box.SetFillColor(65280);
             auto format = box.TextFormat();
             format->SetAlignment(4);
             format->SetFontSize(10.5);
             format->SetBold(true);
             format->SetUnderline(true);
             format->SetColor(16711680);
             box.SetText("Line one");
         },
         R"(<TextBox x="1" y="2" Width="30" WidthLock="1" Height="10" HeightLock="0" Angle="0.5" Units="12" Flow="2"
                Orientation="0" Shadow="1.5" Font="Arial" FontSize="10.5" Bold="True" Italic="False" Underlined="True">
              <BorderStyle Value="255" Width="0.25" LineStyle="Dashed"/><Justification Horizontal="1" Vertical="2"/>
              <Alignment Vertical="3" Horizontal="4"/><Margins Top="0.1" Bottom="0.2" Left="0.3" Right="0.4"/>
              <FillColour Value="65280"/><FontColour Value="16711680"/><TextContent>Line one</TextContent></TextBox>)"},
        // No border, no fill, the shadow off, the other orientation, no font name, no text
        {[](IRuzTextBox& box) {
             // Orientation 1 swaps the alignments: the box's 3 is written as Horizontal and the
             // text's 4 as Vertical, where the case above writes 3 as Vertical and 4 as
             // Horizontal. The reader swaps them in the same way, so both sides have to change
             // together.
             box.SetOrientation(1);
             // The value and the fill colour are set without their switches, so the shadow is
             // written as 0 and FillColour is left out.
             box.SetShadowValue(2);
             box.SetFillColor(65280);
             box.SetAlignment(3);
             box.TextFormat()->SetAlignment(4);
             box.TextFormat()->SetFontName("");
         },
         R"(<TextBox x="0" y="0" Width="0" WidthLock="0" Height="0" HeightLock="0" Angle="0" Units="0" Flow="0"
                Orientation="1" Shadow="0" FontSize="10" Bold="False" Italic="False" Underlined="False">
              <BorderStyle LineStyle="NONE"/><Justification Horizontal="0" Vertical="0"/>
              <Alignment Horizontal="3" Vertical="4"/><Margins Top="0" Bottom="0" Left="0" Right="0"/>
              <FontColour Value="0"/><TextContent/></TextBox>)"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.xml);
        auto box = sheet->AddTextBox(0, 0);
        test.setUp(*box);
        pugi::xml_node parent = root.append_child("Item");
        EXPECT_TRUE(XML_IO::WritePrimitive(parent, TestItemProxy::On(box), nullptr));
        EXPECT_EQ(CanonicalXml(XmlText(parent)),
                  CanonicalXml(std::string("<Item><Primitive>") + test.xml + "</Primitive></Item>"));
    }
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(TextBoxWriterTest, AShownBorderWithoutLineStyleIsSolid) {
    // Blanks count as no style, like an empty text. The style must not become NONE, which stands
    // for a border that is not shown and makes the reader switch it off.
    for (const char* lineStyle : {"", "   "}) {
        auto box = sheet->AddTextBox(0, 0);
        box->SetBorder(true);
        box->SetBorderLineStyle(lineStyle);
        pugi::xml_node node = root;
        XML_IO::WriteTextBox(node, box);
        EXPECT_STREQ(node.child("BorderStyle").attribute("LineStyle").value(), "Solid");
    }
}

TEST_F(TextBoxWriterTest, TheTextContentEndsEachLineWithCarriageReturnAndLineFeed) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"one", "one"},
        {"one\rtwo", "one\r\ntwo"},
        {"\r\r", "\r\n\r\n"},
        {"one\r\ntwo", "one\r\n\ntwo"},  // a line feed already there stays
    };
    // A line feed is added after each carriage return without looking at what follows, so text
    // that already has both ends up with two line feeds.
    for (const auto& [text, expanded] : cases) EXPECT_EQ(XML_IO::ExpandLineBreaks(text), expanded);

    auto box = sheet->AddTextBox(0, 0);
    box->SetText("one\rtwo");
    pugi::xml_node node = root;
    XML_IO::WriteTextBox(node, box);
    // The text is taken from the node and not from serialised XML, so the comparison sees the
    // exact characters.
    EXPECT_EQ(std::string(node.child_value("TextContent")), "one\r\ntwo");
}

TEST_F(TextBoxWriterTest, AFailureIsReportedAndKeepsWhatWasWritten) {
    auto box = sheet->AddTextBox(3, 4);
    engine->Calls().FailCall(2);  // the width, after the reference point
    pugi::xml_node node = root;
    XML_IO::WriteTextBox(node, box);
    // The node has moved on to the new TextBox although the writing broke off, so a caller goes on
    // with the unfinished element. It holds the x and y written before the failure and nothing
    // after them, and no exception leaves the call.
    EXPECT_EQ(node, root.first_child());
    EXPECT_EQ(XmlText(root), R"(<Root><TextBox x="3" y="4"/></Root>)");
    EXPECT_EQ(FirstErrorContext(), "WriteTextBox");
}

}  // namespace
