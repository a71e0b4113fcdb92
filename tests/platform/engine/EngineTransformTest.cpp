/*
 * Tests how the engine's transforms are built, multiplied, inverted, compared and applied to
 * symbols. Make turns a Placement into a transform and BreakDown reads the five values back, while
 * kPlacements supplies the cases, often as every pair of two. The arithmetic depends on one
 * convention: the left factor of a product acts first, so the order of factors matters in each
 * expected result. The last tests follow a symbol's member through a transform and check which
 * inputs are refused.
 */
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"
#include "tests/support/ErrorNumber.h"

namespace {

// The five properties a placed symbol travels with, and the transform made from them and broken
// down again in the way the library does it: reflect (in the x axis) x rotate x scale x translate;
// shift from entries 12 and 13, scale from the first row, rotation from the image of a unit line.
struct Placement {
    bool Reflected;
    double Rotation;
    double Scale;
    double ShiftX;
    double ShiftY;
};

class EngineTransformTest : public EngineFixture {
protected:
    // Initialised while the fixture is being constructed, before gtest calls SetUp, so the base
    // class must already have set engine by the end of its own construction.
    std::shared_ptr<IRuzGeometryServices> services = engine->GeometryServices();

    // The shift comes last so that it is neither turned nor scaled and ends up unchanged in
    // entries 12 and 13. With scale 2 and shift (10, -3), putting the shift before the scale would
    // give (20, -6). An unreflected placement keeps the first factor as the identity.
    std::shared_ptr<IRuzTransform> Make(const Placement& p) {
        auto reflect = services->CreateTransform();
        if (p.Reflected) reflect->SetReflection(services->CreateLineGeometry2d());  // the x axis
        auto rotate = services->CreateTransform();
        rotate->SetRotation(p.Rotation, 0, 0);
        auto scale = services->CreateTransform();
        scale->SetScaling(p.Scale, 0, 0);
        auto shift = services->CreateTransform();
        shift->SetTranslation(p.ShiftX, p.ShiftY);
        return reflect->Product(rotate)->Product(scale)->Product(shift);
    }

    // Reflection in the x axis leaves the unit line where it is, so the angle of its image is the
    // rotation alone. The first row is the scaled image of the x direction: rotation 0.5 and scale
    // 2 give about (1.755, 0.959, 0), whose length is 2.
    Placement BreakDown(const std::shared_ptr<IRuzTransform>& t) {
        const auto m = t->GetMatrix();
        auto unit = services->CreateLineGeometry2d();
        unit->Transform(t);
        return {t->IsReflected(), unit->Angle(), std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]), m[12], m[13]};
    }

    std::shared_ptr<IRuzTransform> Shift(double dx, double dy) {
        auto t = services->CreateTransform();
        t->SetTranslation(dx, dy);
        return t;
    }
};

// New rows need a positive scale, because BreakDown takes it from a square root. Rotations are
// compared without allowing for full turns, so they must lie in the range that a line's Angle
// returns.
const Placement kPlacements[] = {
    {false, 0, 1, 0, 0},
    {false, 0.5, 2, 10, -3},
    {true, -2.5, 0.25, -7.5, 4},
    {true, std::numbers::pi, 3, 0, 100},
    {false, -std::numbers::pi / 2, 1, 1e6, -1e6},
};

TEST_F(EngineTransformTest, AConstructedTransformBreaksDownIntoItsFiveProperties) {
    for (const Placement& p : kPlacements) {
        const Placement back = BreakDown(Make(p));
        EXPECT_EQ(back.Reflected, p.Reflected) << p.Rotation;
        EXPECT_NEAR(back.Rotation, p.Rotation, 1e-12);
        EXPECT_NEAR(back.Scale, p.Scale, 1e-12);
        // Looser than the bounds above because of the shifts of 1e6: neighbouring doubles there
        // lie about 1.2e-10 apart, so 1e-12 would demand an exact match.
        EXPECT_NEAR(back.ShiftX, p.ShiftX, 1e-9);
        EXPECT_NEAR(back.ShiftY, p.ShiftY, 1e-9);
    }
}

TEST_F(EngineTransformTest, ProductAppliesItsLeftFactorFirst) {
    auto quarter = services->CreateTransform();
    quarter->SetRotation(std::numbers::pi / 2, 0, 0);
    const auto shiftThenTurn = Shift(1, 0)->Product(quarter)->GetMatrix();
    // Turning first leaves the origin in place, so the shift arrives unturned at (1, 0).
    const auto turnThenShift = quarter->Product(Shift(1, 0))->GetMatrix();
    EXPECT_NEAR(shiftThenTurn[12], 0, 1e-12);  // (1, 0) turned onto the y axis
    EXPECT_NEAR(shiftThenTurn[13], 1, 1e-12);
    EXPECT_NEAR(turnThenShift[12], 1, 1e-12);
    EXPECT_NEAR(turnThenShift[13], 0, 1e-12);
    EXPECT_EQ(shiftThenTurn[15], 1);
    EXPECT_EQ(shiftThenTurn[10], 1);
}

TEST_F(EngineTransformTest, EqualityAllowsRoundingButNoRealChange) {
    for (const Placement& p : kPlacements) {
        auto t = Make(p);
        EXPECT_TRUE(t->Product(t->Inverse())->IsEqual(services->CreateTransform()));
        EXPECT_TRUE(t->Inverse()->Inverse()->IsEqual(t));
        // A growth of one part in a million must still count as a change, which bounds the
        // tolerance of IsEqual from above; the two checks before it bound it from below with the
        // rounding of an inverse, even at shifts of 1e6.
        auto grow = services->CreateTransform();
        grow->SetScaling(1 + 1e-6, 0, 0);
        EXPECT_FALSE(t->IsEqual(t->Product(grow)));
    }
}

TEST_F(EngineTransformTest, MovingAnObjectToAWantedTransformLeavesExactlyThatTransform) {
    for (const Placement& current : kPlacements) {
        for (const Placement& wanted : kPlacements) {
            auto symbol = sheet->Add(ruzSymbol2d);
            auto graphic = std::dynamic_pointer_cast<IRuzGraphic>(symbol);
            graphic->Transform(Make(current));
            // Asserted because both routes below start from this state and would mean nothing
            // without it.
            ASSERT_TRUE(graphic->GetTransform()->IsEqual(Make(current)));

            auto c = graphic->GetTransform();
            // Transform puts its argument to the left of the transform already held: (W x
            // inverse(C)) x C reduces to W. On the right it would leave C x W x inverse(C), which
            // in general is not W.
            graphic->Transform(Make(wanted)->Product(c->Inverse()));  // W x inverse(C) leaves W
            EXPECT_TRUE(graphic->GetTransform()->IsEqual(Make(wanted))) << wanted.Rotation;

            // An inverse gives the identity on either side, so this second route does not depend
            // on where Transform puts its argument.
            graphic->Transform(graphic->GetTransform()->Inverse());  // inverse(C), then N, leaves N
            graphic->Transform(Make(current));
            EXPECT_TRUE(graphic->GetTransform()->IsEqual(Make(current))) << current.Rotation;
            symbol->Delete();
        }
    }
}

TEST_F(EngineTransformTest, ARelativeTransformOfAnAbsoluteOneGivesTheOriginalBack) {
    for (const Placement& t : kPlacements) {
        for (const Placement& parent : kPlacements) {
            // The parent is the left factor here, so its inverse must also go on the left to
            // cancel it; on the right it would leave P x T x inverse(P).
            auto absolute = Make(parent)->Product(Make(t));
            EXPECT_TRUE(Make(parent)->Inverse()->Product(absolute)->IsEqual(Make(t)));
        }
    }
}

TEST_F(EngineTransformTest, TransformingASymbolMovesItsMembersAndItsRange) {
    auto symbol = RuzAs<IRuzSymbol>(sheet->Add(ruzSymbol2d));
    auto bar = RuzAs<IRuzLine>(std::dynamic_pointer_cast<EngineSymbol>(symbol)->Add(ruzLine2d));
    bar->SetStartPoint(1, 0);
    bar->SetEndPoint(3, 0);
    symbol->Transform(Make({false, std::numbers::pi / 2, 2, 10, 0}));  // about the symbol's origin

    double x = 0, y = 0;
    bar->GetStartPoint(x, y);
    // The start (1, 0) turns to (0, 1), doubles to (0, 2) and shifts to (10, 2). The end (3, 0)
    // goes the same way to (10, 6), so the bar is now vertical and the range has no width.
    EXPECT_NEAR(x, 10, 1e-12);
    EXPECT_NEAR(y, 2, 1e-12);
    bar->GetEndPoint(x, y);
    EXPECT_NEAR(x, 10, 1e-12);
    EXPECT_NEAR(y, 6, 1e-12);
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    symbol->Range(xmin, ymin, xmax, ymax);
    EXPECT_NEAR(xmin, 10, 1e-12);
    EXPECT_NEAR(xmax, 10, 1e-12);
    EXPECT_NEAR(ymin, 2, 1e-12);
    EXPECT_NEAR(ymax, 6, 1e-12);
    symbol->GetOrigin(x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 0);
}

TEST_F(EngineTransformTest, TransformsThatCannotBeUndoneOrAreForeignFail) {
    auto flat = services->CreateTransform();
    flat->SetScaling(0, 0, 0);
    EXPECT_EQ(ErrorNumberOf([&] { flat->Inverse(); }), 5);
    EXPECT_EQ(ErrorNumberOf([&] { pump->Transform(flat); }), 5);  // it could never be moved back
    // The refused transform must leave no trace: the pump still has the identity it started with.
    EXPECT_TRUE(pump->GetTransform()->IsEqual(services->CreateTransform()));
    EXPECT_EQ(ErrorNumberOf([&] { flat->Product(nullptr); }), 91);
    // Both ends coincide, so the line has no direction and cannot serve as a mirror axis.
    auto point = services->CreateLineGeometry2d();
    point->SetEndPoints(1, 1, 1, 1);
    EXPECT_EQ(ErrorNumberOf([&] { flat->SetReflection(point); }), 5);
}

}  // namespace
