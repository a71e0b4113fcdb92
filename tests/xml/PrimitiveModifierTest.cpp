/*
 * Applies Primitive elements to graphics that already exist and checks what changes, what is
 * refused and what is reported. Modify wraps the given text in an item element and hands it to
 * ModifyGeometry together with the object, and the helpers below make the starting graphics. The
 * outcome is mostly judged by writing the object out again and comparing texts, or by reading the
 * trace, because failures are recorded there and not thrown. Some tests also use the engine's call
 * log, either to show that a call was not made or to make a chosen call fail.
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
#include "xml/XmlPrimitiveModifier.h"
#include "xml/XmlPrimitiveWriters.h"

namespace {

class PrimitiveModifierTest : public XmlBuilderTest {
protected:
    // Applies an item element holding that text to the object.
    void Modify(const std::shared_ptr<IRuzObject>& object, const std::string& inside) {
        // The Primitive is looked for inside this item element, so callers supply it themselves;
        // text without one leads to the missing-element report.
        XML_IO::ModifyGeometry(context, object, Element("<AnnotationElement>" + inside + "</AnnotationElement>"));
    }

    std::shared_ptr<IRuzObject> StyledLine() {
        // Style names are unique within a document, so call this once per test.
        auto thin = document->AddLinearStyle("Thin");
        thin->SetColor(255);
        thin->SetWidth(0.25);
        thin->SetPattern(document->AddLinePattern("Dashed"));
        auto made = sheet->AddLine(0, 1, 2, 3.5);
        made->SetLinearStyle(thin);
        return made;
    }

    std::shared_ptr<IRuzObject> Rectangle(double x, double y, double width, double height, double angle,
                                          int32_t orientation) {
        auto shape = engine->GeometryServices()->CreateRectangleGeometry2d();
        shape->SetRectangle(x, y, width, height, angle, orientation);
        return sheet->AddRectangle(shape);
    }

    std::shared_ptr<IRuzSymbol> Pump(bool reflected, double rotation, double shiftX) {
        // Placed at the origin, so the transform applied next is also the symbol's final one and
        // can be compared directly with ConstructXForm of the same values.
        auto symbol = sheet->AddSymbol(4, pumpFile, 0, 0);
        symbol->Transform(
            SymbolUtilities::ConstructXForm(engine->GeometryServices(), reflected, rotation, 1, shiftX, 0));
        return symbol;
    }

    // Initialised after the base fixture and before the test body, so the symbol file exists by
    // the time Pump needs it.
    const std::string pumpFile = WriteSymbolFile("Pumps/pump.sym");
};

TEST_F(PrimitiveModifierTest, AGraphicTakesTheWrittenGeometryAndStyleOfAnotherOfItsKind) {
    const struct {
        const char* kind;
        // from makes the graphic to be changed, and to makes the model whose written XML is
        // applied to it. Both are of one kind, since a change of kind is refused.
        std::function<std::shared_ptr<IRuzObject>()> from, to;
    } cases[] = {
        {"point", [&] { return sheet->AddPoint(1, 1); }, [&] { return sheet->AddPoint(3, -4); }},
        {"styled line", [&] { return sheet->AddLine(5, 5, 6, 6); }, [&] { return StyledLine(); }},
        {"arc", [&] { return sheet->AddArcByCenterStartEnd(0, 0, 1, 0, 0, 1); },
         [&] { return sheet->AddArcByCenterStartEnd(1, 1, 3, 1, 1, 3); }},
        {"clockwise arc", [&] { return sheet->AddArcByCenterStartEnd(0, 0, 1, 0, 0, 1); },
         [&] {
             // A changed arc keeps the clockwise form of its model, with start and end as written.
             // An arc newly built from the same XML is instead written back anticlockwise with its
             // ends swapped.
             auto arc = sheet->AddArcByCenterStartEnd(0, 0, 2, 0, -2, 0);
             arc->SetOrientation(0);
             return arc;
         }},
        {"circle", [&] { return sheet->AddCircle(0, 0, 1); }, [&] { return sheet->AddCircle(1, 2, 0.5); }},
        {"ellipse", [&] { return sheet->AddEllipse(0, 0, 1, 0, 0.5, 1); },
         [&] { return sheet->AddEllipse(1, 2, 4, 0, 0.25, 0); }},
        {"elliptical arc", [&] { return sheet->AddEllipticalArc(0, 0, 2, 0, 0.5, 1, 0, 1); },
         [&] { return sheet->AddEllipticalArc(0, 0, 0, 4, 0.5, 1, 1, 3); }},
        {"line string", [&] { return sheet->AddLineString(4, VariantArray<double>{0, {0, 0, 1, 1}}); },
         [&] { return sheet->AddLineString(6, VariantArray<double>{0, {0, 0, 10, 0, 10, 2.5}}); }},
        {"rectangle", [&] { return Rectangle(0, 0, 1, 1, 0, 0); }, [&] { return Rectangle(1, 2, 4, 3, 0.5, 1); }},
        {"text box", [&] { return sheet->AddTextBox(0, 0); },
         [&] {
             auto box = sheet->AddTextBox(1, 2);
             box->SetWidth(30);
             box->SetAngle(0.5);
             box->SetBorder(true);
             box->SetText("Line one\rLine two");
             return box;
         }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.kind);
        const auto object = test.from();
        const std::string wanted = Written(test.to());
        // The written text of the model already is a Primitive element, so it can be passed on
        // unchanged.
        Modify(object, wanted);
        EXPECT_EQ(Rounded(Written(object)), Rounded(wanted));
    }
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(PrimitiveModifierTest, AnArcTakesItsRadiusFromTheEndPoint) {
    const auto arc = sheet->AddArcByCenterStartEnd(0, 0, 1, 0, 0, 1);
    // The start is 3 from the centre and the end only 2, so they disagree about the radius. The
    // end wins: the radius becomes 2 and the start moves from (3, 0) to (2, 0).
    Modify(arc, R"(<Primitive><Arc2d cx="0" cy="0" sx="3" sy="0" ex="0" ey="2"/></Primitive>)");
    const auto changed = RuzAs<IRuzArc>(std::shared_ptr<IRuzObject>(arc));
    EXPECT_DOUBLE_EQ(changed->Radius(), 2);
    double x = 0, y = 0;
    changed->GetStartPoint(x, y);
    EXPECT_NEAR(x, 2, 1e-12);  // the start lies in its direction, on the end point's circle
    EXPECT_NEAR(y, 0, 1e-12);
}

TEST_F(PrimitiveModifierTest, AnElementOfAnotherKindIsRefusedAndLeavesTheGraphicAsItWas) {
    const auto symbol = Pump(false, 0, 0);
    const auto point = sheet->AddPoint(1, 1);
    const auto line = StyledLine();
    // The detail gives the object's own type as a signed number, then the kind the element asks
    // for. Arrow is treated as a symbol, so it names the same kind as SymbolInstance. Elements
    // such as Ellipse2d have no attributes here, yet the type error is the one reported, so the
    // kind is checked before any attribute is read.
    const struct {
        const char* element;
        std::shared_ptr<IRuzObject> object;
        std::string detail;
    } cases[] = {
        {R"(<Line2d x1="0" y1="0" x2="1" y2="1"/>)", symbol, " from: 1906059870 to: igline2d"},
        {R"(<SymbolInstance SymbolReference="Pumps\pump.sym"/>)", line, " from: 760091584 to: igsymbol2d"},
        {R"(<Arrow/>)", line, " from: 760091584 to: igsymbol2d"},
        {R"(<Point2d x="0" y="0"/>)", line, " from: 760091584 to: igpoint2d"},
        {R"(<Arc2d cx="0" cy="0" sx="1" sy="0" ex="0" ey="1"/>)", point, " from: -1728529392 to: ruzArc2d"},
        {R"(<Circle2d cx="0" cy="0" Radius="1"/>)", point, " from: -1728529392 to: ruzCircle2d"},
        {R"(<Ellipse2d/>)", point, " from: -1728529392 to: ruzEllipse2d"},
        {R"(<EllipticArc2d/>)", point, " from: -1728529392 to: ruzEllipticalArc2d"},
        {R"(<LineString2d/>)", point, " from: -1728529392 to: ruzLineString2d"},
        {R"(<Rectangle2d/>)", point, " from: -1728529392 to: ruzRectangle2d"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.element);
        platform.Trace().Clear();
        const std::string before = Written(test.object);
        // The colour comes ahead of the refused geometry, so the unchanged text below also proves
        // that no style was applied.
        Modify(test.object, std::string(R"(<Primitive><Style BaseStyle="Normal"><Colour Value="65280"/></Style>)") +
                                test.element + "</Primitive>");
        EXPECT_EQ(Written(test.object), before);
        const auto errors = platform.Trace().Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].Context, "XML_IO::ModifyGeometry");
        EXPECT_EQ(errors[0].Number, static_cast<int32_t>(0x800400BEu));
        // What follows " @ " names the failing step and is cut off here. Without that marker, find
        // gives npos and the whole message is compared.
        EXPECT_EQ(errors[0].Message.substr(0, errors[0].Message.find(" @ ")),
                  "1: The Modify request is attempting to change the type of a graphic primitive, rather than just "
                  "it's attributes " +
                      test.detail);
    }
}

TEST_F(PrimitiveModifierTest, EverySymbolElementMovesASymbolToTheNewTransform) {
    const auto services = engine->GeometryServices();
    // These names share one treatment: whichever is used, the symbol takes the element's
    // transform.
    for (const char* name : {"SymbolInstance", "Label", "Symbol", "HoldCloud", "Arrow"}) {
        SCOPED_TRACE(name);
        // Starts out different from the element in reflection, rotation, scale and shift. The
        // result must equal the element's transform alone, so the move is to an absolute position
        // and is not added to the old one.
        const auto symbol = Pump(true, 0.5, 10);
        Modify(symbol, std::string("<Primitive><") + name +
                           R"(><Transform IsReflected="False" RotationAngle="1" ScaleFactor="2" ShiftX="3" ShiftY="4"/></)" +
                           name + "></Primitive>");
        EXPECT_TRUE(symbol->GetTransform()->IsEqual(SymbolUtilities::ConstructXForm(services, false, 1, 2, 3, 4)));
    }
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(PrimitiveModifierTest, ASymbolAlreadyAtTheTransformIsNotMoved) {
    const auto symbol = Pump(true, 0.5, 10);
    // The log starts only now because Pump itself calls Transform, which would spoil the count of
    // 0 below.
    engine->Calls().StartMemberLog();
    Modify(symbol, R"(<Primitive><Label><Transform IsReflected="True" RotationAngle="0.5" ScaleFactor="1" ShiftX="10"
                      ShiftY="0"/></Label></Primitive>)");
    const auto& log = engine->Calls().MemberLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Transform"), 0);
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(PrimitiveModifierTest, ATextBoxElementIsAppliedWithoutAKindCheck) {
    const auto line = sheet->AddLine(0, 0, 1, 1);
    Modify(line, R"(<Primitive><TextBox x="1" y="2"/></Primitive>)");
    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 1u);  // a line has no text-box members, but nothing refuses the element
    EXPECT_EQ(errors[0].Number, AutomationErrors::MemberNotFound);
    EXPECT_EQ(errors[0].Message, "Object doesn't support this property or method @ ReadTextBox objGeomElement, objRuzObject");
}

TEST_F(PrimitiveModifierTest, WithoutAPrimitiveNothingChanges) {
    const auto line = StyledLine();
    const std::string before = Written(line);
    // The line element sits directly in the item element, with no Primitive around it.
    Modify(line, R"(<Line2d x1="0" y1="0" x2="1" y2="1"/>)");
    EXPECT_EQ(Written(line), before);
    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 1u);
    // This context is spelled without the underscore found in the other reports of ModifyGeometry,
    // and the comparison is exact.
    EXPECT_EQ(errors[0].Context, "XMLIO::ModifyGeometry");
    EXPECT_EQ(errors[0].Message, "Missing Primitive element");
    EXPECT_EQ(errors[0].Source, "");
}

TEST_F(PrimitiveModifierTest, AnUnknownElementChangesOnlyTheStyle) {
    const auto line = sheet->AddLine(0, 0, 1, 1);
    // Unlike a known element of the wrong kind, an unknown one is not refused: the style is
    // applied, the geometry stays and no error is recorded.
    Modify(line, R"(<Primitive><Style BaseStyle="Normal"><Colour Value="255"/></Style><Spline/></Primitive>)");
    EXPECT_EQ(RuzAs<IRuzGraphic>(std::shared_ptr<IRuzObject>(line))->LinearStyle()->Color(), 255);
    double x = 0, y = 0;
    line->GetEndPoint(x, y);
    EXPECT_EQ(x, 1);
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(PrimitiveModifierTest, AFailureKeepsWhatWasChangedBeforeItAndNamesTheStep) {
    // Style comes first in the text, but the checks at the end show that the geometry is applied
    // before it.
    const std::string change = R"(<Primitive><Style BaseStyle="Normal"><Colour Value="255"/></Style>
                                  <Line2d x1="5" y1="6" x2="7" y2="8"/></Primitive>)";
    // Learn which call sets the end point, then fail that call on a line of the same shape.
    const auto first = sheet->AddLine(0, 0, 1, 1);
    engine->Calls().StartMemberLog();
    Modify(first, change);
    const auto& log = engine->Calls().MemberLog();
    const auto setEnd = std::find(log.begin(), log.end(), "SetEndPoint");
    ASSERT_NE(setEnd, log.end());
    const auto line = sheet->AddLine(0, 0, 1, 1);
    platform.Trace().Clear();
    engine->Calls().FailCall(std::distance(log.begin(), setEnd) + 1);
    Modify(line, change);

    // Nothing is rolled back. The start already has its new x of 5, the end keeps its old x of 1
    // because that call failed, and the style was not reached.
    double x = 0, y = 0;
    line->GetStartPoint(x, y);
    EXPECT_EQ(x, 5);
    line->GetEndPoint(x, y);
    EXPECT_EQ(x, 1);
    EXPECT_NE(RuzAs<IRuzGraphic>(std::shared_ptr<IRuzObject>(line))->LinearStyle()->Color(), 255);
    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Context, "XML_IO::ModifyGeometry");
    // The step is named with its arguments, which places the failure in the line branch.
    EXPECT_NE(errors[0].Message.find(" @ ReadLine2d objGeomElement, dX1, dY1, dX2, dY2"), std::string::npos);
}

}  // namespace
