/*
 * Writes graphics as Primitive elements and compares the XML with expected text. Each object is
 * wrapped in an item proxy and given to WritePrimitive, which puts the style first and then the
 * geometry, or to WriteStyle when only the style matters. Output collects under the fixture's
 * root, so tests that loop over cases add a separate Item for each. Symbols get their own tests,
 * because they are written relative to an assembly and can fail.
 */
#include <functional>

#include <gtest/gtest.h>

#include "tests/support/TestItemProxy.h"
#include "tests/support/XmlText.h"
#include "tests/xml/XmlWriterFixture.h"
#include "xml/XmlPrimitiveWriters.h"

namespace {

using PrimitiveWritersTest = XmlWriterTest;

TEST_F(PrimitiveWritersTest, EachKindWritesItsStyleThenItsGeometryElementInTheFormatsOrder) {
    const struct {
        // Makes the object when its case runs; the expected style is the normal one throughout.
        std::function<std::shared_ptr<IRuzObject>()> make;
        const char* geometry;
    } cases[] = {
        {[&] { return sheet->AddPoint(3, 4); }, R"(<Point2d x="3" y="4"/>)"},
        {[&] { return sheet->AddLine(0, 1, 2, 3.5); }, R"(<Line2d x1="0" y1="1" x2="2" y2="3.5"/>)"},
        {[&] { return sheet->AddArcByCenterStartEnd(0, 0, 2, 0, -2, 0); },
         // the end as the engine computes it from its angle, pi
         R"(<Arc2d cx="0" cy="0" sx="2" sy="0" ex="-2" ey="2.4492935982947064e-16" Orientation="anticlockwise"/>)"},
        {[&] {
             // Run clockwise, the end angle is -pi instead of pi, so the residue changes sign: 2 *
             // sin(-pi) is about -2.449e-16. The text is compared without rounding, so the sign
             // matters.
             auto arc = sheet->AddArcByCenterStartEnd(0, 0, 2, 0, -2, 0);
             arc->SetOrientation(0);
             return arc;
         },
         R"(<Arc2d cx="0" cy="0" sx="2" sy="0" ex="-2" ey="-2.4492935982947064e-16" Orientation="clockwise"/>)"},
        {[&] { return sheet->AddCircle(1, 2, 0.5); }, R"(<Circle2d cx="1" cy="2" Radius="0.5"/>)"},
        {[&] { return sheet->AddEllipse(1, 2, 4, 0, 0.25, 0); },
         R"(<Ellipse2d cx="1" cy="2" mx="4" my="0" Ratio="0.25" Orientation="clockwise"/>)"},
        {[&] { return sheet->AddEllipticalArc(0, 0, 0, 4, 0.5, 1, 1, 3); },
         R"(<EllipticArc2d cx="0" cy="0" mx="0" my="4" Ratio="0.5" Orientation="anticlockwise" StartAngle="1" EndAngle="3"/>)"},
        {[&] {
             // The 6 counts numbers, not vertices: three x, y pairs.
             return sheet->AddLineString(6, VariantArray<double>{0, {0, 0, 10, 0, 10, 2.5}});
         },
         R"(<LineString2d><Point2d x="0" y="0"/><Point2d x="10" y="0"/><Point2d x="10" y="2.5"/></LineString2d>)"},
        {[&] {
             auto shape = engine->GeometryServices()->CreateRectangleGeometry2d();
             shape->SetRectangle(1, 2, 4, 3, 0.5, 1);
             return sheet->AddRectangle(shape);
         },
         R"(<Rectangle2d x="1" y="2" Width="4" Height="3" Angle="0.5" Orientation="anticlockwise"/>)"},
        // Kinds without a geometry element of their own
        {[&] { return connector; }, ""},
        {[&] { return label; }, ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.geometry);
        pugi::xml_node parent = root.append_child("Item");
        // Null means no assembly transform, so coordinates are written as they are. The result is
        // true even for the connector and the label, whose Primitive holds nothing but a style.
        EXPECT_TRUE(XML_IO::WritePrimitive(parent, TestItemProxy::On(test.make()), nullptr));
        EXPECT_EQ(CanonicalXml(XmlText(parent)), CanonicalXml(std::string("<Item><Primitive>") + kNormalStyle +
                                                              test.geometry + "</Primitive></Item>"));
    }
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(PrimitiveWritersTest, ASymbolIsWrittenAsItsInstanceRelativeToTheAssembly) {
    // The file lies in a subfolder of C:\Symbols, and only the part below that folder is written
    // as the reference.
    auto symbol = PlaceSymbol(R"(C:\Symbols\Pumps\pump.sym)", 10, 20);
    auto assembly = engine->GeometryServices()->CreateTransform();
    // The assembly's own shift is taken off the symbol's: 10 - 10 gives ShiftX 0, and 20 - 0 gives
    // ShiftY 20.
    assembly->SetTranslation(10, 0);
    EXPECT_TRUE(XML_IO::WritePrimitive(root, TestItemProxy::On(symbol), assembly));
    EXPECT_EQ(CanonicalXml(XmlText(root)), CanonicalXml(std::string("<Root><Primitive>") + kNormalStyle +
                                                        R"(<SymbolInstance SymbolReference="Pumps\pump.sym">
        <SymbolParameter Name="Diameter" Value="2.5"/><SymbolParameter Name="Length" Value="10"/>
        <Transform IsReflected="False" RotationAngle="0" ScaleFactor="1" ShiftX="0" ShiftY="20"/>
        </SymbolInstance></Primitive></Root>)"));
}

TEST_F(PrimitiveWritersTest, ASymbolThatCannotBeWrittenIsReportedAndGivesFalse) {
    EXPECT_FALSE(XML_IO::WritePrimitive(root, TestItemProxy::On(pump), nullptr));  // no definition file
    // What was written before the failure stays: the style is complete and the instance element is
    // left empty. A caller that gets false therefore still has a Primitive in its tree.
    EXPECT_EQ(CanonicalXml(XmlText(root)),
              CanonicalXml(std::string("<Root><Primitive>") + kNormalStyle + "<SymbolInstance/></Primitive></Root>"));
    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Context, "WritePrimitive");
    EXPECT_EQ(errors[0].Number, static_cast<int32_t>(0x80040096u));
    EXPECT_EQ(errors[0].Level, 48);
}

TEST_F(PrimitiveWritersTest, TheStyleHasItsChildrenUnlessAsDrawnAndContinuousWithoutAPattern) {
    // The children are left out when the style or its base is named exactly "As Drawn"; the
    // lower-case "as drawn" is an ordinary style and keeps them. An empty base omits the BaseStyle
    // attribute, and a style without a pattern is written as "Continuous".
    const struct {
        const char* style;
        const char* base;  // "" for none
        const char* pattern;
        const char* xml;
    } cases[] = {
        {"Thin", "Normal", "Dashed",
         R"(<Style BaseStyle="Normal" StyleName="Thin"><Colour Value="255"/><Width Value="0.25"/><LineStyle Name="Dashed"/></Style>)"},
        {"Thin", "", "",
         R"(<Style StyleName="Thin"><Colour Value="255"/><Width Value="0.25"/><LineStyle Name="Continuous"/></Style>)"},
        {"As Drawn", "", "Dashed", R"(<Style StyleName="As Drawn"/>)"},
        {"Thin", "As Drawn", "Dashed", R"(<Style BaseStyle="As Drawn" StyleName="Thin"/>)"},
        {"as drawn", "", "",
         R"(<Style StyleName="as drawn"><Colour Value="255"/><Width Value="0.25"/><LineStyle Name="Continuous"/></Style>)"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.style);
        auto drawing = engine->AddDocument();  // style names are unique per document, letter case aside
        // A base style has to exist before another can refer to it. Normal is not added because a
        // new document already has it.
        if (*test.base && std::string(test.base) != "Normal") drawing->AddLinearStyle(test.base);
        auto style = drawing->AddLinearStyle(test.style, test.base);
        // Colour and width are set in each case, so their absence from the As Drawn output shows
        // that they were held back, not that there was nothing to write.
        style->SetColor(255);
        style->SetWidth(0.25);
        if (*test.pattern) style->SetPattern(drawing->AddLinePattern(test.pattern));
        auto object = RuzAs<IRuzSheet>(drawing->ActiveSheet())->AddLine(0, 0, 1, 1);
        object->SetLinearStyle(style);
        pugi::xml_node parent = root.append_child("Item");
        XML_IO::WriteStyle(parent, TestItemProxy::On(object));
        EXPECT_EQ(CanonicalXml(XmlText(parent)), CanonicalXml(std::string("<Item>") + test.xml + "</Item>"));
    }
}

TEST_F(PrimitiveWritersTest, AnObjectWithoutLinearStyleWritesNoStyleAndNoReport) {
    platform.Trace().Clear();
    // A text box has no linear style, and the next proxy has no object at all; both must pass
    // without output.
    XML_IO::WriteStyle(root, TestItemProxy::On(sheet->AddTextBox(0, 0)));
    XML_IO::WriteStyle(root, TestItemProxy::On(nullptr));
    EXPECT_EQ(XmlText(root), "<Root/>");
    // Records is checked rather than Errors, so a report of any level would fail the test.
    EXPECT_TRUE(platform.Trace().Records().empty());
}

}  // namespace
