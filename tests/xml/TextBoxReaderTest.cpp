/*
 * Checks how a TextBox element is applied to an existing engine text box. Each test starts from a
 * box with unusual settings, reads an element into it and compares the one-line description of the
 * box, so a setting that was wrongly kept or wrongly reset shows up in the text. Values left out
 * fall back to defaults, except for size and angle, which the reader leaves alone. A value that
 * fails is reported with the step it belongs to, and the reading goes on.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/xml/XmlEngineTest.h"
#include "xml/XmlDom.h"
#include "xml/XmlTextBoxReader.h"

namespace {

class TextBoxReaderTest : public XmlEngineTest {
protected:
    // A box whose every setting differs from what an element that leaves it out gives.
    std::shared_ptr<EngineTextBox> SetUpBox() {
        // The cast is unchecked and relies on the fixture's sheet creating EngineTextBox objects;
        // the concrete type is needed for what Describe reads, such as the last formatting.
        auto box = std::static_pointer_cast<EngineTextBox>(sheet->AddTextBox(0, 0));
        box->SetWidth(7);
        box->SetHeight(3);
        box->SetAngle(0.5);
        box->SetWidthLock(1);
        box->SetHeightLock(1);
        box->SetOrientation(1);
        box->SetUnits(4);
        box->SetFlow(2);
        box->SetShadow(true);
        box->SetShadowValue(2);
        box->SetBorder(true);
        box->SetBorderKind(1);
        box->SetFilled(true);
        box->TextFormat()->SetBold(true);
        return box;
    }

    void Read(const std::string& xml, const std::shared_ptr<EngineTextBox>& box) {
        const auto parsed = ParseXml(xml);
        // A failed assertion here leaves only this helper, not the test, so the text is added to
        // the message to show which element did not parse.
        ASSERT_NE(parsed, nullptr) << xml;
        XML_IO::ReadTextBox(parsed->first_child(), box);
    }

    // The box's settings as one line; the text with its carriage returns shown as "|".
    static std::string Describe(EngineTextBox& box) {
        std::string text = box.Text();
        // Only carriage returns are replaced. A line feed that the reader failed to convert stays
        // in the text and makes the comparison fail.
        for (char& c : text)
            if (c == '\r') c = '|';
        auto& format = box.Format();
        const auto number = [](double value) { return FormatDouble(value); };
        // The alignment pair is the box's own value, then that of its text format. Shadow value,
        // border style and fill colour appear only when switched on, while border colour, width
        // and kind are shown in either case, so leftovers of a border that is off can be seen.
        return "size=" + number(box.Width()) + "x" + number(box.Height()) + " angle=" + number(box.Angle()) +
               " locks=" + std::to_string(box.WidthLock()) + "/" + std::to_string(box.HeightLock()) +
               " orientation=" + std::to_string(box.Orientation()) + " units=" + std::to_string(box.Units()) +
               " flow=" + std::to_string(box.Flow()) + " align=" + std::to_string(box.Alignment()) + "/" +
               std::to_string(format.Alignment()) + " text=" + text + " formatted=" +
               std::to_string(format.LastFormatting().Mode) + " font=" + format.FontName() + "," +
               number(format.FontSize()) + "," + std::to_string(format.Color()) +
               (format.Bold() ? ",bold" : "") + (format.Italic() ? ",italic" : "") +
               (format.Underline() ? ",underlined" : "") + " shadow=" + (box.Shadow() ? number(box.ShadowValue()) : "off") +
               " border=" + (box.Border() ? "on," + box.BorderLineStyle() : std::string("off")) + "," +
               std::to_string(box.BorderColor()) + "," + number(box.BorderWidth()) + "," +
               std::to_string(box.BorderKind()) + " fill=" + (box.Filled() ? std::to_string(box.FillColor()) : "off") +
               " justification=" + std::to_string(box.HorizontalJustification()) + "/" +
               std::to_string(box.VerticalJustification()) + " margins=" + number(box.TopMargin()) + "/" +
               number(box.BottomMargin()) + "/" + number(box.LeftMargin()) + "/" + number(box.RightMargin());
    }
};

TEST_F(TextBoxReaderTest, ValuesLeftOutTakeTheirDefaultsAndTheBoxKeepsItsSize) {
    const char* const elements[] = {
        "<TextBox x=\"0\" y=\"0\"><TextContent>a\nb</TextContent></TextBox>",
        // A shadow of 0 and a border style of NONE switch off as well, whatever else they say.
        R"(<TextBox x="0" y="0" Shadow="0"><BorderStyle LineStyle="NONE" Value="255" Width="2"/>
             <TextContent>a&#10;b</TextContent></TextBox>)",
    };
    for (const char* element : elements) {
        SCOPED_TRACE(element);
        auto box = SetUpBox();
        Read(element, box);
        // Size and angle are still those of SetUpBox, while locks, units, shadow, border, fill and
        // bold have all been reset. The line feed of the content, typed directly or as a character
        // reference, has become the engine's carriage return. In the second element the colour 255
        // and width 2 do not reach the box, because the style NONE rules them out.
        EXPECT_EQ(Describe(*box),
                  "size=7x3 angle=0.5 locks=0/0 orientation=0 units=12 flow=0 align=0/0 text=a|b formatted=5 "
                  "font=Arial,10,0 shadow=off border=off,0,0,0 fill=off justification=0/0 margins=0/0/0/0");
    }
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(TextBoxReaderTest, TheOrientationDecidesWhichAlignmentTheBoxTakesAndWhichTheText) {
    const struct {
        const char* orientation;
        const char* aligned;
    } cases[] = {{"0", "align=4/3"}, {"1", "align=3/4"}};
    // Horizontal is 3 and Vertical is 4 in both cases. With orientation 0 the box takes the
    // vertical value and the text the horizontal one, giving 4/3; with orientation 1 they change
    // places, giving 3/4.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.orientation);
        auto box = SetUpBox();
        Read(std::string("<TextBox Orientation=\"") + test.orientation +
                 R"("><Alignment Horizontal="3" Vertical="4"/><TextContent/></TextBox>)",
             box);
        EXPECT_NE(Describe(*box).find(test.aligned), std::string::npos) << Describe(*box);
    }
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(TextBoxReaderTest, AValueThatFailsIsReportedWithItsStepAndTheNextValuesStillApply) {
    const struct {
        const char* xml;
        std::vector<std::string> messages;
        const char* state;
    } cases[] = {
        {R"(<TextBox WidthLock="wide" HeightLock="1" Units="8"><TextContent>x</TextContent></TextBox>)",
         {"Type mismatch - Reading WidthLock"},
         "size=7x3 angle=0.5 locks=1/1 orientation=0 units=8 flow=0 align=0/0 text=x formatted=5"},
        {R"(<TextBox Bold="True" FontSize="12"/>)",
         {"Object variable or With block variable not set - Reading Text"},
         "text= formatted=5 font=Arial,12,0,bold shadow=off"},
        {R"(<TextBox Orientation="0"><Alignment Horizontal="2"/><FontColour/><BorderStyle LineStyle="Dashed" Width="0.5"/>
              <FillColour Value="9"/><TextContent/></TextBox>)",
         {"Invalid use of Null - Reading Alignment", "Invalid use of Null - Reading Fontcolour",
          "Invalid use of Null - Reading BorderStyle - set line colour = "},
         "align=0/2 text= formatted=5 font=Arial,10,0 shadow=off border=on,Dashed,0,0.5,1 fill=9"},
        {R"(<TextBox><TextContent/><BorderStyle LineStyle="Solid" Value="red" Width="1"/><Margins Top="1" Left="2" Right="3"/></TextBox>)",
         {"Type mismatch - Reading BorderStyle - set line colour = red", "Invalid use of Null - Reading Margins"},
         "border=on,Solid,0,1,1 fill=off justification=0/0 margins=1/0/2/3"},
    };
    // A failure costs only the value concerned, even within one element. In the last case the
    // colour red cannot be read, yet style Solid and width 1 apply; Margins lacks Bottom, yet Top,
    // Left and Right become 1, 2 and 3. A WidthLock that fails keeps the 1 of SetUpBox and does
    // not fall back to the default 0.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.xml);
        platform.Trace().Clear();
        auto box = SetUpBox();
        Read(test.xml, box);
        // The expected states are only the part of the description that the case is about, so they
        // are searched for as a substring.
        EXPECT_NE(Describe(*box).find(test.state), std::string::npos) << Describe(*box);
        std::vector<std::string> messages;
        for (const auto& error : platform.Trace().Errors()) {
            EXPECT_EQ(error.Context, "XML_IO::ReadTextBox");
            messages.push_back(error.Message);
        }
        EXPECT_EQ(messages, test.messages);
    }
}

}  // namespace
