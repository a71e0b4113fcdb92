/*
 * Checks how an arrow symbol is bound to its glue, placed and turned along a connector, and
 * copied. The fixture puts a symbol into a smart label on the server drawing and binds the arrow
 * through that label. Orientation is set on the symbol's proxy, and the arrow takes it into
 * account when it computes its placement. Placement tests compare the position, the line parameter
 * and the angle for points on a segment and at corners.
 */
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UserServiceInclude/library/IHXArrow.h"
#include "connectors/CArrow.h"
#include "connectors/CConnector.h"
#include "core/HXCnst.h"
#include "platform/engine/EngineSmartLabel.h"
#include "platform/engine/EngineSymbol.h"
#include "tests/support/ServerDrawing.h"

namespace {

// Pi rounded to eleven decimals. It differs from std::numbers::pi by about 2e-13, far below the
// 1e-9 the tests allow.
constexpr double kHalfTurn = 3.14159265359;

// Connector1 of the server drawing runs (0,0) (10,0) (10,10); an arrow symbol (type 9, server
// reference "AR1") sits in its glue on the sheet.
class CArrowTest : public ::testing::Test {
protected:
    // The symbol gets its arrow proxy before it joins the glue, and the arrow is bound last, when
    // the glue already holds it. EXPECT is used because a constructor cannot contain fatal
    // assertions.
    CArrowTest() {
        EXPECT_TRUE(line.Initialise(drawing.app, drawing.Item("Connector1")));
        glue = std::static_pointer_cast<EngineSmartLabel>(drawing.sheet->Add(ruzSmartLabel2d, "Glue"));
        symbol = std::static_pointer_cast<EngineSymbol>(drawing.sheet->Add(ruzSymbol2d, "Arrow"));
        proxy = drawing.app->InitialiseObjectAsType(symbol, ProxyTypes::Arrow);
        glue->AddDrawingObject(symbol);
        EXPECT_TRUE(arrow.Initialise(drawing.app, glue));
    }

    void Orient(int32_t orientation) { QueryInterface<IHXArrow>(proxy)->SetOrientation(orientation); }

    // Declared first, so it is built before the members that refer to its objects and destroyed
    // after them.
    ServerDrawing drawing;
    CConnector line;
    std::shared_ptr<EngineSmartLabel> glue;
    std::shared_ptr<EngineSymbol> symbol;
    std::shared_ptr<IHXObject> proxy;
    CArrow arrow;
};

TEST_F(CArrowTest, BindsThroughItsGlueOrItsSymbolAndToNothingElse) {
    EXPECT_EQ(arrow.Symbol(), symbol);
    EXPECT_EQ(arrow.SmartLabel(), glue);
    CArrow viaSymbol;
    EXPECT_TRUE(viaSymbol.Initialise(drawing.app, symbol));
    EXPECT_EQ(viaSymbol.SmartLabel(), glue);
    for (const char* other : {"Pump1", "Line1"}) {
        SCOPED_TRACE(other);
        // A new arrow for each object, so that the null symbol and proxy show what a refused
        // binding leaves behind.
        CArrow refused;
        EXPECT_FALSE(refused.Initialise(drawing.app, drawing.Item(other)));
        EXPECT_EQ(refused.Symbol(), nullptr);
        EXPECT_EQ(refused.Proxy(), nullptr);
    }
}

TEST_F(CArrowTest, AnArrowOnTheLineTakesItsAngleAndHalfATurnMoreAgainstIt) {
    // The corner at (10,0) belongs to two segments. Along the line the arrow is placed 0.0001
    // before it, at x = 9.9999 with angle 0. Against the line it goes 0.0001 after it, at y =
    // 0.0001, where the segment's quarter turn and the half turn add up.
    const struct {
        int32_t Orientation;
        double X, Y;
        double PlacedX, PlacedY, Angle;
    } cases[] = {
        {ArrowOrientation::Positive, 5, 1, 5, 0, 0},
        {ArrowOrientation::Negative, 5, 1, 5, 0, kHalfTurn},
        // On a corner: just before it along the line, just after it against the line.
        {ArrowOrientation::Positive, 10, 0, 10 - 0.0001, 0, 0},
        {ArrowOrientation::Negative, 10, 0, 10, 0.0001, std::numbers::pi / 2 + kHalfTurn},
        {ArrowOrientation::Positive, 10.0004, 0, 10 - 0.0001, 0, 0},  // 0.0004 from the corner is on it
        {ArrowOrientation::Positive, 9.999, 0.0002, 9.999, 0, 0},     // farther keeps its projection
        {ArrowOrientation::Positive, 0, 0, 0, 0, 0},                  // no segment into the first corner
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Orientation) + " at " + std::to_string(c.X) + "," + std::to_string(c.Y));
        Orient(c.Orientation);
        // Parameter and angle start at -1, so an output that was never written cannot pass for an
        // expected 0.
        double x = 0, y = 0, parameter = -1, angle = -1;
        arrow.ComputeAllignment(line, c.X, c.Y, x, y, parameter, angle);
        EXPECT_NEAR(x, c.PlacedX, 1e-9);
        EXPECT_NEAR(y, c.PlacedY, 1e-9);
        EXPECT_NEAR(angle, c.Angle, 1e-9);
        double onLineX = 0, onLineY = 0;
        // Turns the parameter back into a point, which proves that it describes the same place as
        // the returned coordinates.
        line.PointFromParameter(parameter, onLineX, onLineY);
        EXPECT_NEAR(onLineX, c.PlacedX, 1e-9);
        EXPECT_NEAR(onLineY, c.PlacedY, 1e-9);
    }
    EXPECT_TRUE(drawing.platform.Trace().Errors().empty());
}

TEST_F(CArrowTest, AlligningMovesAndTurnsTheArrowAndItsGluePointFollows) {
    Orient(ArrowOrientation::Negative);
    // The nearest point on the line is (10,5), on the segment going north.
    symbol->SetOrigin(12, 5);
    arrow.Allign(line);
    double x = 0, y = 0;
    symbol->GetOrigin(x, y);
    EXPECT_NEAR(x, 10, 1e-9);
    EXPECT_NEAR(y, 5, 1e-9);
    // The quarter and half turn make three quarters of a turn; the symbol gives this back less a
    // full turn, about -1.5708.
    EXPECT_NEAR(symbol->Angle(), std::numbers::pi / 2 + kHalfTurn - 2 * std::numbers::pi, 1e-9);
    EXPECT_EQ(glue->Glue().AttachKind, 3);
    // The glue's first attach value is the x of the new position, so the glue moved with the
    // symbol.
    EXPECT_NEAR(glue->Glue().AttachFirst.ToDouble(), 10, 1e-9);
}

TEST_F(CArrowTest, ACopyIsANewArrowInANewGlueWithoutTheServersIdentity) {
    QueryInterface<IHXAnnotationItem>(proxy)->SetType("Arrow");
    // Gives the original a server identity, so that the copy's empty one and the original's
    // unchanged one can be told apart below.
    HXCnst::GetAttributeSet(symbol, HXCnst::kAnnotationItemSet)->Item("ServerId")->SetValue(std::string("AR1"));
    glue->AddTarget(drawing.Item("Connector1"));
    // The target and the glue kind are set so that the checks can show both being carried over to
    // the new glue.
    glue->SetGlueKind(4);

    const auto copy = arrow.Duplicate();

    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->Symbol(), symbol);
    EXPECT_NE(copy->SmartLabel(), glue);
    EXPECT_EQ(copy->Proxy()->ServerId(), "");
    EXPECT_EQ(copy->Proxy()->ProxyType(), ProxyTypes::Arrow);
    EXPECT_EQ(copy->SmartLabel()->Target(1), drawing.Item("Connector1"));
    EXPECT_EQ(copy->SmartLabel()->GlueKind(), 4);
    EXPECT_EQ(proxy->ServerId(), "AR1");
}

}  // namespace
