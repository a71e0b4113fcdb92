/*
 * Checks reading a Style element into separate values and applying such values to a drawn line.
 * The fixture prepares two named styles and a spare pattern in the document, and gives the line a
 * style of its own that differs from both. Results are flattened into one string of name, colour,
 * width and pattern, so that a single comparison shows which parts changed and which were kept.
 * The tests also pin down which problems are reported and which pass silently.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "tests/xml/XmlEngineTest.h"
#include "xml/XmlStyleReaders.h"

namespace {

using Contexts = std::vector<std::string>;

class XmlStyleReadersTest : public XmlEngineTest {
protected:
    XmlStyleReadersTest() {
        auto asDrawn = document->AddLinearStyle("As Drawn");
        asDrawn->SetColor(7);
        asDrawn->SetWidth(0.25);
        // Thick has a width and a pattern but no colour set here, so a colour of 0 on it later
        // means that none was written.
        auto thick = document->AddLinearStyle("Thick");
        thick->SetWidth(2);
        thick->SetPattern(document->AddLinePattern("Dot"));
        document->AddLinePattern("Dash");
        Style()->SetColor(100);
        Style()->SetWidth(1);
    }

    // Fetches the style afresh on each call, because ChangeStyleEx may have given the line a
    // different one.
    std::shared_ptr<IRuzLinearStyle> Style() {
        return RuzAs<IRuzGraphic>(std::shared_ptr<IRuzObject>(line))->LinearStyle();
    }

    // The line's style as "name colour width pattern".
    std::string Describe() {
        auto style = Style();
        // A style may have no pattern, which is shown as "solid".
        auto pattern = style->Pattern();
        return style->Name() + " " + std::to_string(style->Color()) + " " + FormatDouble(style->Width()) + " " +
               (pattern ? pattern->Name() : "solid");
    }
};

TEST_F(XmlStyleReadersTest, ReadStyleExTakesWhatTheElementGivesAndGoesOnAfterABadValue) {
    // BaseStyle wins over StyleName, even when it is empty. A Width without a Value is passed over
    // silently, but a Colour without one is reported.
    const struct {
        const char* Xml;
        const char* Expected;
        Contexts Reports;
    } cases[] = {
        {R"(<Style BaseStyle="B" StyleName="S"><Colour Value="255"/><Width Value="0.5"/><LineStyle Name="Dash"/></Style>)",
         "B 255 0.5 Dash",
         {}},
        {R"(<Style StyleName="S"/>)", "S 9 -1 Old", {}},
        {R"(<Style BaseStyle=""><Width/></Style>)", " 9 -1 Old", {}},
        {"<Style/>", "Keep 9 -1 Old", {}},
        {R"(<Style><Colour/><Width Value="2"/><LineStyle Name="Dot"/></Style>)",
         "Keep 9 2 Dot",
         {"XML_IO::ReadStyleEx(Reading color)"}},
        {R"(<Style><LineStyle/><Colour Value="3"/><Width Value="x"/></Style>)",
         "Keep 3 -1 Old",
         {"XML_IO::ReadStyleEx(Reading line width)", "XML_IO::ReadStyleEx(Reading pattern)"}},
    };
    for (const auto& c : cases) {
        // Drops the reports of the case before, so that each row is compared with its own.
        platform.Trace().Clear();
        // Starting values that no case supplies, so an output still holding one was left alone.
        std::string base = "Keep", pattern = "Old";
        int32_t colour = 9;
        double width = -1;
        XML_IO::ReadStyleEx(ParseXml(c.Xml)->first_child(), base, colour, width, pattern);
        EXPECT_EQ(base + " " + std::to_string(colour) + " " + FormatDouble(width) + " " + pattern, c.Expected) << c.Xml;
        EXPECT_EQ(ReportedContexts(), c.Reports) << c.Xml;
    }
}

TEST_F(XmlStyleReadersTest, ReadStyleExOfNothingLeavesTheOutputs) {
    std::string base = "Keep", pattern = "Old";
    int32_t colour = 9;
    double width = -1;
    XML_IO::ReadStyleEx(pugi::xml_node(), base, colour, width, pattern);
    EXPECT_EQ(base + " " + std::to_string(colour) + " " + FormatDouble(width) + " " + pattern, "Keep 9 -1 Old");
    EXPECT_TRUE(platform.Trace().Records().empty());
}

TEST_F(XmlStyleReadersTest, ChangeStyleExAppliesTheNamedStyleThenColourWidthAndPattern) {
    // "As Drawn" ignores the other arguments. For other names the colour is written, a negative
    // width or an unknown pattern keeps the style's own, and a width of 0 is still applied. An
    // unknown name leaves the line on its Normal style.
    const struct {
        const char* Base;
        double Width;
        const char* Pattern;
        const char* Expected;
    } cases[] = {
        {"As Drawn", 3, "Dash", "As Drawn 7 0.25 solid"},  // the named style alone
        {"Thick", -1, "Unknown", "Thick 255 2 Dot"},       // width and pattern kept
        {"Thick", 0, "Dash", "Thick 255 0 Dash"},
        {"as drawn", 3, "Dash", "Normal 255 3 Dash"},  // names compare exactly
        {"", 4, "", "Normal 255 4 solid"},
    };
    for (const auto& c : cases) {
        // A new line is needed for each case, since the last one left its named style on the old
        // line.
        line->Delete();
        line = sheet->Add(ruzLine2d, "Line1");
        Style()->SetColor(100);
        Style()->SetWidth(1);
        XML_IO::ChangeStyleEx(line, c.Base, 255, c.Width, c.Pattern);
        EXPECT_EQ(Describe(), c.Expected) << c.Base;
    }
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(XmlStyleReadersTest, ChangeStyleExEndsSilentlyWithoutALinearStyleAndReportsFailedSteps) {
    XML_IO::ChangeStyleEx(text, "Thick", 255, 1, "Dash");
    // Taking the style away puts the body in the same position as the text, which has no linear
    // style to change.
    RuzAs<IRuzGraphic>(std::shared_ptr<IRuzObject>(body))->SetLinearStyle(nullptr);
    XML_IO::ChangeStyleEx(body, "Thick", 255, 1, "Dash");
    EXPECT_TRUE(platform.Trace().Records().empty());

    engine->Calls().StartMemberLog();
    XML_IO::ChangeStyleEx(line, "Thick", 255, 1, "Dash");
    const auto log = engine->Calls().MemberLog();
    // The trial run locates the colour step in the log. The line is then replaced, so that the
    // second run starts from the same state and the position still fits.
    const auto setColour = std::find(log.begin(), log.end(), "LinearStyle.Color");
    ASSERT_NE(setColour, log.end());
    line->Delete();
    line = sheet->Add(ruzLine2d, "Line1");
    engine->Calls().FailCall(setColour - log.begin() + 1);

    XML_IO::ChangeStyleEx(line, "Thick", 255, 1, "Dash");
    EXPECT_EQ(ReportedContexts(), Contexts{"XML_IO::ChangeStyleEx(setting linear color)"});
    // Only the colour is lost: the named style before it and the width and pattern after it are
    // all in place.
    EXPECT_EQ(Describe(), "Thick 0 1 Dash");
}

TEST_F(XmlStyleReadersTest, StylesAndPatternsAreFoundByExactName) {
    EXPECT_EQ(XML_IO::FindLinearStyleByName(document, "Thick")->Name(), "Thick");
    EXPECT_FALSE(XML_IO::FindLinearStyleByName(document, "thick"));
    // An empty name matches no style, and like any other miss it is not reported.
    EXPECT_FALSE(XML_IO::FindLinearStyleByName(document, ""));
    EXPECT_EQ(XML_IO::FindLinearPatternByName(document, "Dash")->Name(), "Dash");
    EXPECT_FALSE(XML_IO::FindLinearPatternByName(document, "DASH"));
    EXPECT_TRUE(platform.Trace().Errors().empty());

    // A null document, by contrast, is reported by each finder under its own name.
    EXPECT_FALSE(XML_IO::FindLinearStyleByName(nullptr, "Thick"));
    EXPECT_FALSE(XML_IO::FindLinearPatternByName(nullptr, "Dash"));
    EXPECT_EQ(ReportedContexts(), (Contexts{"XML_IO::FindLinearStyleByName", "XML_IO::FindLinearPatternByName"}));
}

}  // namespace
