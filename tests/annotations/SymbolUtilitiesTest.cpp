#include <numbers>

#include <gtest/gtest.h>

#include "annotations/SymbolUtilities.h"
#include "tests/support/EngineFixture.h"

namespace {

class SymbolUtilitiesTest : public EngineFixture {
protected:
    // A placement made the way symbols are placed: reflection in the x axis, rotation, scaling, shift.
    std::shared_ptr<IRuzTransform> Placement(bool reflected, double rotation, double scale, double dx, double dy) {
        auto services = engine->GeometryServices();
        auto reflection = services->CreateTransform();
        if (reflected) reflection->SetReflection(services->CreateLineGeometry2d());
        auto turn = services->CreateTransform();
        turn->SetRotation(rotation, 0, 0);
        auto scaling = services->CreateTransform();
        scaling->SetScaling(scale, 0, 0);
        auto shift = services->CreateTransform();
        shift->SetTranslation(dx, dy);
        return reflection->Product(turn)->Product(scaling)->Product(shift);
    }
};

TEST_F(SymbolUtilitiesTest, PropertiesFromTransformGivesBackThePlacementItWasBuiltFrom) {
    const struct {
        bool reflected;
        double rotation, scale, dx, dy;
    } cases[] = {
        {false, 0, 1, 0, 0},
        {false, 0.5, 2, 3, -4},
        {true, -2.5, 0.25, 100, 7},
        {true, std::numbers::pi / 2, 1, -1, 0},
        {false, std::numbers::pi, 3, 0, 12.5},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.rotation);
        double dx = -1, dy = -1, rotation = -1, scale = -1;
        bool reflected = !test.reflected;
        SymbolUtilities::PropertiesFromTransform(Placement(test.reflected, test.rotation, test.scale, test.dx, test.dy),
                                                 dx, dy, rotation, scale, reflected, engine->GeometryServices());
        EXPECT_EQ(reflected, test.reflected);
        EXPECT_NEAR(rotation, test.rotation, 1e-12);
        EXPECT_NEAR(scale, test.scale, 1e-12);
        EXPECT_NEAR(dx, test.dx, 1e-12);
        EXPECT_NEAR(dy, test.dy, 1e-12);
    }
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(SymbolUtilitiesTest, PropertiesFromTransformReportsWhatItCannotBreakDownAndKeepsTheValuesBefore) {
    double dx = 1, dy = 2, rotation = 3, scale = 4;
    bool reflected = true;
    SymbolUtilities::PropertiesFromTransform(nullptr, dx, dy, rotation, scale, reflected, engine->GeometryServices());
    EXPECT_EQ(std::vector<double>({dx, dy, rotation, scale}), std::vector<double>({1, 2, 3, 4}));
    EXPECT_TRUE(reflected);
    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Context, "PropertiesFromTransform");
    EXPECT_EQ(errors[0].Number, 91);
}

}  // namespace
