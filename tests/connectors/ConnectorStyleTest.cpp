/*
 * Checks the part of a connector's XML that describes how its line looks. Write puts a line's
 * style into a Style element, and Read picks a named style from the document and then lays colour,
 * width and pattern over it. The fixture's helpers reduce each direction to one string, so a test
 * compares a whole style at once. A style name that cannot be resolved is recorded in the read
 * context, while an unreadable value goes to the platform trace.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "connectors/ConnectorStyle.h"
#include "platform/engine/EngineStyles.h"
#include "tests/support/ItemProxyFixture.h"

namespace {

// Document1 has the styles Normal, Steam (based on Utility) and Utility, and the pattern Dashed.
class ConnectorStyleTest : public ItemProxyTest {
protected:
    // Utility comes first because Steam is based on it. The pattern is kept in a member so that a
    // test can put it on a line directly.
    ConnectorStyleTest() {
        document->AddLinearStyle("Utility");
        document->AddLinearStyle("Steam", "Utility");
        dashed = document->AddLinePattern("Dashed");
    }

    // Each call appends a new Connector element and returns only its Style child, so a second call
    // in one test is not mixed with the first one's output.
    std::string Written() {
        pugi::xml_node element = root.append_child("Connector");
        ConnectorStyle::Write(element, pipe);
        return CanonicalXml(XmlText(element.first_child()));
    }

    // Gives no result back; tests judge a read by the line's style, the context's records and the
    // trace.
    void Read(const std::string& style) {
        const pugi::xml_node element = Element("<Connector>" + style + "</Connector>");
        ConnectorStyle::Read(context, element, pipe);
    }

    // The line's style as "name on base, pattern, width, colour".
    std::string Style() {
        // A style may lack a base or a pattern; these are shown as "-" and "solid", so the string
        // keeps its five parts.
        const auto style = RuzAs<IRuzGraphic>(pipe)->LinearStyle();
        const auto base = style->BaseStyle();
        const auto pattern = style->Pattern();
        return style->Name() + " on " + (base ? base->Name() : "-") + ", " + (pattern ? pattern->Name() : "solid") +
               ", " + FormatDouble(style->Width()) + ", " + std::to_string(style->Color());
    }

    std::shared_ptr<IRuzObject> pipe = sheet->Add(ruzConnector2d, "Pipe");
    std::shared_ptr<EngineLinePattern> dashed;
};

TEST_F(ConnectorStyleTest, TheStyleIsWrittenWithItsNamesAndAlwaysItsThreeParts) {
    RuzAs<IRuzGraphic>(pipe)->SetLinearStyle(document->LinearStyles()->Item("Steam"));
    RuzAs<IRuzGraphic>(pipe)->LinearStyle()->SetWidth(0.25);
    // Only the width was set, yet all three parts are written: colour 0 as it stands, and the
    // missing pattern under the name "Continuous".
    EXPECT_EQ(Written(), CanonicalXml(R"(<Style BaseStyle="Utility" StyleName="Steam"><Colour Value="0"/>)"
                                      R"(<Width Value="0.25"/><LineStyle Name="Continuous"/></Style>)"));
    document->AddLinearStyle("As Drawn");
    RuzAs<IRuzGraphic>(pipe)->SetLinearStyle(document->LinearStyles()->Item("As Drawn"));
    RuzAs<IRuzGraphic>(pipe)->LinearStyle()->SetPattern(dashed);
    // This style has no base, so the BaseStyle attribute is left out rather than written empty.
    EXPECT_EQ(Written(), CanonicalXml(R"(<Style StyleName="As Drawn"><Colour Value="0"/><Width Value="0"/>)"
                                      R"(<LineStyle Name="Dashed"/></Style>)"));
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(ConnectorStyleTest, TheNamedStyleIsFoundExactlyElseItsBaseElseNormalWithARecord) {
    // Names must match in letter case, so "steam" misses Steam; its base "Utilities" is unknown
    // too, and the line falls back to Normal with one record. "Pump" is unknown as well, but its
    // base Utility exists and is used without a record.
    const struct {
        const char* style;
        const char* chosen;
        int32_t records;
    } cases[] = {
        {R"(<Style StyleName="Steam"/>)", "Steam on Utility, solid, 0, 0", 0},
        {R"(<Style StyleName="steam" BaseStyle="Utilities"/>)", "Normal on -, solid, 0, 0", 1},
        {R"(<Style StyleName="Pump" BaseStyle="Utility"/>)", "Utility on -, solid, 0, 0", 0},
        {"<Style/>", "Normal on -, solid, 0, 0", 1},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.style);
        const int32_t before = context->ErrorCount();
        Read(test.style);
        EXPECT_EQ(Style(), test.chosen);
        EXPECT_EQ(context->ErrorCount() - before, test.records);
    }
    // The record names the base style, the last name tried, and not the StyleName that was missed
    // first.
    EXPECT_NE(context->Errors().find("Unable to find style Utilities for connector "), std::string::npos);
    // The two spaces are intended: the empty name of the bare Style element stands between them.
    EXPECT_NE(context->Errors().find("Unable to find style  for connector "), std::string::npos);
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(ConnectorStyleTest, ColourWidthAndPatternAreLaidOverTheNamedStyle) {
    Read(R"(<Style StyleName="Steam"><Colour Value="255"/><Width Value="1.5"/><LineStyle Name="Dashed"/></Style>)");
    EXPECT_EQ(Style(), "Steam on Utility, Dashed, 1.5, 255");
    // Widths of 0 and below keep the width; another letter case of a pattern finds none.
    for (const char* width : {"0", "-1"}) {
        // Nothing is recorded for an unknown pattern or an unusable width; both are passed over
        // quietly.
        Read(std::string(R"(<Style StyleName="Steam"><Width Value=")") + width + R"("/><LineStyle Name="dashed"/></Style>)");
    }
    EXPECT_EQ(Style(), "Steam on Utility, solid, 0, 0");  // the named style is given again first
    Read(R"(<Style StyleName="Steam"><Width Value="2"/><LineStyle Name="Dashed"/></Style>)");
    // The Dashed pattern of the read before does not carry over, and "Continuous" leaves the line
    // solid.
    Read(R"(<Style StyleName="Steam"><LineStyle Name="Continuous"/></Style>)");
    EXPECT_EQ(Style(), "Steam on Utility, solid, 0, 0");
    EXPECT_EQ(context->ErrorCount(), 0);

    // A pattern the editor cannot name keeps the style as it is.
    const auto unnamed = document->AddLinePattern("Hatch", false);
    document->AddLinearStyle("Hatched")->SetPattern(unnamed);
    Read(R"(<Style StyleName="Hatched"><Colour Value="255"/><Width Value="3"/><LineStyle Name="Continuous"/></Style>)");
    // Not only the pattern is kept: colour 255 and width 3 are not applied either, so the style
    // stays exactly as the document defines it.
    EXPECT_EQ(Style(), "Hatched on -, Hatch, 0, 0");

    // A colour that is no number ends the reading; the named style stays set.
    Read(R"(<Style StyleName="Utility"><Colour Value="red"/><Width Value="3"/></Style>)");
    // The style is assigned before the colour is read, and the colour before the width. The
    // failure on "red" therefore leaves Utility in place and never gets to width 3.
    EXPECT_EQ(Style(), "Utility on -, solid, 0, 0");
    EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{"HXConnectorProxy::ReadConnectorStyle"});
}

}  // namespace
