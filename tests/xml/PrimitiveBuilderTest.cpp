/*
 * Builds graphics on the sheet from Primitive elements and checks what ends up there. The main
 * test makes a graphic, writes it as XML, builds a second one from that text and writes that
 * again, so the two texts can be compared instead of the objects. Others cover content that cannot
 * be built, symbol files that are absent or unreadable, the calls made around a new symbol's
 * range, and smart labels. Build reports its failures through the trace and its result, so tests
 * that expect exact errors inspect or clear the trace around it.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/SymbolUtilities.h"
#include "tests/support/TestItemProxy.h"
#include "tests/support/XmlText.h"
#include "tests/xml/XmlBuilderFixture.h"
#include "xml/XmlPrimitiveBuilder.h"
#include "xml/XmlPrimitiveWriters.h"

namespace {

class PrimitiveBuilderTest : public XmlBuilderTest {
protected:
    // The context and Element come from the base fixture. The result is null when nothing was
    // made, and the reason, if one is reported, is in the trace rather than in an exception.
    std::shared_ptr<IRuzObject> Build(const std::string& xml) { return XML_IO::ConstructPrimitive(context, Element(xml)); }
};

TEST_F(PrimitiveBuilderTest, WhatTheWritersWriteIsBuiltBackToTheSameGraphic) {
    const std::string pumpFile = WriteSymbolFile("Pumps/pump.sym");
    const struct {
        const char* kind;
        // Runs inside the loop, so each graphic is created just before it is written, within its
        // own trace scope.
        std::function<std::shared_ptr<IRuzObject>()> make;
        std::string readBack = "";  // when it differs from what was written
    } cases[] = {
        {"point", [&] { return sheet->AddPoint(3, -4); }},
        {"styled line",
         [&] {
             auto thin = document->AddLinearStyle("Thin");
             thin->SetColor(255);
             thin->SetWidth(0.25);
             thin->SetPattern(document->AddLinePattern("Dashed"));
             auto made = sheet->AddLine(0, 1, 2, 3.5);
             made->SetLinearStyle(thin);
             return made;
         }},
        {"arc", [&] { return sheet->AddArcByCenterStartEnd(1, 1, 3, 1, 1, 3); }},
        {"clockwise arc",
         [&] {
             // Clockwise from (2, 0) to (-2, 0) passes through (0, -2). Anticlockwise from (-2, 0)
             // to (2, 0) passes through the same point, which is why the ends are swapped below
             // while the curve stays the same.
             auto arc = sheet->AddArcByCenterStartEnd(0, 0, 2, 0, -2, 0);
             arc->SetOrientation(0);
             return arc;
         },
         // The same curve, run anticlockwise from the written end to the written start.
         std::string("<Primitive>") + kNormalStyle +
             R"(<Arc2d cx="0" cy="0" sx="-2" sy="0" ex="2" ey="0" Orientation="anticlockwise"/></Primitive>)"},
        {"circle", [&] { return sheet->AddCircle(1, 2, 0.5); }},
        {"ellipse", [&] { return sheet->AddEllipse(1, 2, 4, 0, 0.25, 0); }},
        {"elliptical arc", [&] { return sheet->AddEllipticalArc(0, 0, 0, 4, 0.5, 1, 1, 3); }},
        {"line string", [&] { return sheet->AddLineString(6, VariantArray<double>{0, {0, 0, 10, 0, 10, 2.5}}); }},
        {"rectangle",
         [&] {
             auto shape = engine->GeometryServices()->CreateRectangleGeometry2d();
             shape->SetRectangle(1, 2, 4, 3, 0.5, 1);
             return sheet->AddRectangle(shape);
         }},
        {"text box",
         [&] {
             auto box = sheet->AddTextBox(1, 2);
             box->SetWidth(30);
             box->SetHeightLock(1);
             box->SetAngle(0.5);
             box->SetUnits(3);
             box->SetFlow(2);
             box->SetOrientation(1);
             box->SetShadow(true);
             box->SetShadowValue(1.5);
             box->SetBorder(true);
             box->SetBorderColor(255);
             box->SetBorderWidth(0.25);
             box->SetBorderLineStyle("Dashed");
             box->SetHorizontalJustification(1);
             box->SetVerticalJustification(2);
             box->SetAlignment(3);
             box->SetTopMargin(0.1);
             box->SetRightMargin(0.4);
             box->SetFilled(true);
             box->SetFillColor(65280);
             auto format = box->TextFormat();
             format->SetAlignment(4);
             format->SetFontName("Courier");
             format->SetFontSize(10.5);
             format->SetItalic(true);
             format->SetColor(16711680);
             // An XML parser turns a bare carriage return into a line feed, so the break between
             // the two lines has to be written in a form that survives reading.
             box->SetText("Line one\rLine two");
             return box;
         }},
        {"symbol",
         [&] {
             auto symbol = sheet->AddSymbol(4, pumpFile, 10, 20);
             symbol->Parameters()->Item("Diameter")->SetValue(3.5);
             symbol->Parameters()->Update();
             // Applied after placement at (10, 20), so the position, the reflection, the rotation
             // of 0.5 and the scale of 2 must all come back from the written Transform, along with
             // the changed Diameter.
             symbol->Transform(SymbolUtilities::ConstructXForm(engine->GeometryServices(), true, 0.5, 2, 0, 0));
             return symbol;
         }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.kind);
        const std::string written = Written(test.make());
        const auto built = Build(written);
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(built->Parent(), sheet);
        // Rounding is needed because computed coordinates carry tiny residues: the end of a half
        // circle is written with a y near 2.4e-16 where the expected text has 0.
        EXPECT_EQ(Rounded(Written(built)), Rounded(test.readBack.empty() ? written : test.readBack));
    }
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(PrimitiveBuilderTest, WhatCannotBeBuiltGivesWhatWasMadeBeforeTheFailure) {
    WriteSymbolFile("Pumps/pump.sym");
    // A Primitive with only a style, or with an unknown element, gives null without a report. A
    // read error, such as the missing y2, is caught by ConstructPrimitive and recorded under its
    // name instead of reaching the caller.
    const struct {
        const char* xml;
        bool made;
        std::vector<std::string> contexts;
    } cases[] = {
        {R"(<Primitive><Style BaseStyle="Normal"/></Primitive>)", false, {}},
        {R"(<Primitive><Spline/></Primitive>)", false, {}},
        {R"(<Primitive><Style/><Line2d x1="0" y1="0" x2="1"/></Primitive>)", false, {"XML_IO::ConstructPrimitive"}},
        {R"(<Primitive><SymbolInstance/></Primitive>)", false, {"XML_IO::ConstructPrimitive"}},
        // A symbol placed before the failure stays on the sheet and is the result.
        {R"(<Primitive><SymbolInstance SymbolReference="Pumps\pump.sym"/></Primitive>)", true,
         {"XML_IO::ConstructPrimitive"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.xml);
        // The context list is compared as a whole, so reports from the previous case must not
        // remain.
        platform.Trace().Clear();
        const int32_t before = SheetCount();
        const auto built = Build(test.xml);
        EXPECT_EQ(built != nullptr, test.made);
        // The count shows whether a failed build left an object behind, which the returned pointer
        // alone would not.
        EXPECT_EQ(SheetCount(), before + (test.made ? 1 : 0));
        EXPECT_EQ(ErrorContexts(platform.Trace()), test.contexts);
    }
}

TEST_F(PrimitiveBuilderTest, ASymbolFileThatIsNotFoundGivesNothingAndNoXmlError) {
    // Both elements refer to their symbol file in the same way and must fail alike.
    for (const char* geometry : {"SymbolInstance", "SmartLabel"}) {
        SCOPED_TRACE(geometry);
        platform.Trace().Clear();
        const int32_t before = SheetCount();
        EXPECT_EQ(Build(std::string("<Primitive><") + geometry + R"( SymbolReference="Valves\gate.sym"/></Primitive>)"),
                  nullptr);
        EXPECT_EQ(SheetCount(), before);
        EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{""});  // the lookup's own report, and only that
        // The user is also told, with the reference as it stands in the XML and not a resolved
        // path.
        EXPECT_EQ(platform.UserInterface().Messages().back().Prompt,
                  "Cannot locate symbol definition file:\r\n\r\nValves\\gate.sym");
    }
}

TEST_F(PrimitiveBuilderTest, ASymbolThatCannotBePlacedFromItsFileIsReportedAsNotLoaded) {
    // The file exists, so the lookup succeeds and it is the placing that fails. That is why this
    // case has an error of ConstructPrimitive itself, with the reference resolved to a full path.
    WriteSymbolFile("broken.sym", "not a symbol\n");
    EXPECT_EQ(Build(R"(<Primitive><SymbolInstance SymbolReference="broken.sym"/></Primitive>)"), nullptr);
    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Context, "XML_IO::ConstructPrimitive");
    EXPECT_EQ(errors[0].Number, static_cast<int32_t>(0x800400B4u));
    EXPECT_EQ(errors[0].Message,
              "1: Cannot load symbol, possibly symbol does not exist or is corrupted  file: C:\\Symbols\\broken.sym");
}

TEST_F(PrimitiveBuilderTest, ANewSymbolsRangeIsRequestedBetweenTheTwoDocumentCalls) {
    WriteSymbolFile("Pumps/pump.sym");
    // Started after the file is written, so the log holds only the calls of the build.
    engine->Calls().StartMemberLog();
    ASSERT_NE(Build(R"(<Primitive><SymbolInstance SymbolReference="Pumps\pump.sym">
        <Transform IsReflected="False" RotationAngle="0" ScaleFactor="1" ShiftX="5" ShiftY="0"/>
        </SymbolInstance></Primitive>)"),
              nullptr);
    const auto& log = engine->Calls().MemberLog();
    const auto first = std::find(log.begin(), log.end(), "CalculateOn");
    ASSERT_LE(std::distance(first, log.end()), static_cast<std::ptrdiff_t>(log.size()) - 2);
    // The three entries must be adjacent: the range is requested directly after calculation is
    // switched on and before it is switched off, with no other logged call in between.
    EXPECT_EQ(std::vector<std::string>(first, first + 3),
              (std::vector<std::string>{"CalculateOn", "Range", "CalculateOff"}));
}

TEST_F(PrimitiveBuilderTest, ASmartLabelHostsItsSymbolPlacedByTheTransform) {
    WriteSymbolFile("Labels/tag.sym");
    // The cast to the engine's own class gives access to the held objects and the glue checked
    // below.
    const auto built = std::dynamic_pointer_cast<EngineSmartLabel>(
        Build(R"(<Primitive><SmartLabel SymbolReference="Labels\tag.sym">
                   <Transform IsReflected="True" RotationAngle="0.5" ScaleFactor="1" ShiftX="10" ShiftY="20"/>
                 </SmartLabel></Primitive>)"));
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->Parent(), sheet);
    ASSERT_EQ(built->HeldObjects().Count(), 1);
    // Held objects are counted from 1.
    const auto symbol = std::dynamic_pointer_cast<EngineSymbol>(built->HeldObjects().Item(1));
    ASSERT_NE(symbol, nullptr);
    EXPECT_TRUE(symbol->GetTransform()->IsEqual(
        SymbolUtilities::ConstructXForm(engine->GeometryServices(), true, 0.5, 1, 10, 20)));
    const auto& glue = built->Glue();
    // The glue repeats the placement of the symbol: its origin is the shift (10, 20), and the
    // rotation and reflection match those of the Transform.
    EXPECT_EQ(glue.Origin, (Point2{10, 20}));
    EXPECT_EQ(glue.Rotation, 0.5);
    EXPECT_TRUE(glue.Reflected);
    // The label is built without being attached to a target.
    EXPECT_EQ(built->TargetCount(), 0);
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

}  // namespace
