#include <filesystem>
#include <fstream>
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
        // Without a reflection the transform stays as created and adds nothing to the product. The
        // line geometry is used with no points set, so the mirror axis is whatever a new line lies
        // on, here taken to be the x axis.
        if (reflected) reflection->SetReflection(services->CreateLineGeometry2d());
        auto turn = services->CreateTransform();
        turn->SetRotation(rotation, 0, 0);
        auto scaling = services->CreateTransform();
        scaling->SetScaling(scale, 0, 0);
        auto shift = services->CreateTransform();
        shift->SetTranslation(dx, dy);
        // The order matters: with the shift last, dx and dy are not scaled. In the second case the
        // shift (3, -4) would turn into (6, -8) if the scaling by 2 came after it.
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
        // Starts as the opposite of the expected answer, so a call that leaves it alone fails in
        // every case.
        bool reflected = !test.reflected;
        SymbolUtilities::PropertiesFromTransform(Placement(test.reflected, test.rotation, test.scale, test.dx, test.dy),
                                                 dx, dy, rotation, scale, reflected, engine->GeometryServices());
        EXPECT_EQ(reflected, test.reflected);
        // The angle must come back in the same turn, not just as an equivalent one: -2.5 may not
        // return as about 3.78, nor pi as -pi.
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
    // A null transform is caught inside the helper and traced once; the caller sees no exception,
    // only its own values unchanged.
    SymbolUtilities::PropertiesFromTransform(nullptr, dx, dy, rotation, scale, reflected, engine->GeometryServices());
    EXPECT_EQ(std::vector<double>({dx, dy, rotation, scale}), std::vector<double>({1, 2, 3, 4}));
    EXPECT_TRUE(reflected);
    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Context, "PropertiesFromTransform");
    EXPECT_EQ(errors[0].Number, 91);
}

TEST_F(SymbolUtilitiesTest, TheNearestPrimitiveIsTheMemberWithACurveNearestThePoint) {
    const auto bodyLine = RuzAs<IRuzLine>(std::shared_ptr<IRuzObject>(body));
    bodyLine->SetStartPoint(0, 0);
    bodyLine->SetEndPoint(10, 0);
    const auto nozzleCircle = RuzAs<IRuzCircle>(std::shared_ptr<IRuzObject>(nozzle));
    nozzleCircle->SetCenterPoint(20, 0);
    nozzleCircle->SetRadius(2);
    RuzAs<IRuzTextBox>(std::shared_ptr<IRuzObject>(pump->Add(ruzTextBox, "Tag")))->SetOrigin(20, 5, 0);
    const struct {
        double x, y;
        std::shared_ptr<EngineObject> nearest;
        double nearestX, nearestY;
    } cases[] = {{4, 1, body, 4, 0}, {20, 5, nozzle, 20, 2}, {-3, 0, body, 0, 0}};
    // The point (4, 1) drops onto the body line at (4, 0). The point (20, 5) lies on the text
    // box's origin, but a text box has no curve, so the circle wins with (20, 2), 3 away. The
    // point (-3, 0) is beyond the line's start and is held to the end point (0, 0), not projected
    // onto the endless line.
    for (const auto& test : cases) {
        // The helper takes the point in x and y and overwrites them with the nearest point on the
        // curve, so each case needs fresh copies.
        double x = test.x, y = test.y;
        EXPECT_EQ(SymbolUtilities::NearestPrimitiveInSymbol(pump, x, y), test.nearest);
        EXPECT_NEAR(x, test.nearestX, 1e-9);
        EXPECT_NEAR(y, test.nearestY, 1e-9);
    }

    const auto bare = std::static_pointer_cast<EngineSymbol>(sheet->Add(ruzSymbol2d, "Bare"));
    bare->Add(ruzTextBox, "Tag");
    // With only a text box inside there is no curve to measure: the result is null and the point
    // must stay as it was.
    double x = 1, y = 2;
    EXPECT_EQ(SymbolUtilities::NearestPrimitiveInSymbol(bare, x, y), nullptr);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
}

TEST_F(SymbolUtilitiesTest, ALabelMadeFromASymbolHostsItAndIsGluedToItsTarget) {
    const auto made = SymbolUtilities::CreateLabelFromSymbol(sheet, connector, 1.5, 2.5, pump, 10, 20, 0.5, true);
    const auto hosting = std::dynamic_pointer_cast<EngineSmartLabel>(made);
    ASSERT_NE(hosting, nullptr);
    EXPECT_EQ(hosting->Parent(), sheet);
    // The symbol changes owner: it is now a child of the label and is gone from the sheet's own
    // objects, so it is moved and not copied.
    EXPECT_EQ(pump->Parent(), hosting);
    EXPECT_FALSE(sheet->HeldObjects().Exists("Pump1"));
    const auto& glue = hosting->Glue();
    EXPECT_FALSE(glue.Floating);
    EXPECT_EQ(glue.GlueKind, 3);
    EXPECT_TRUE(glue.Glued);
    EXPECT_FALSE(glue.Frozen);
    EXPECT_EQ(glue.Rotation, 0.5);
    EXPECT_TRUE(glue.Reflected);
    EXPECT_EQ(glue.Origin, (Point2{10, 20}));
    // A connector is glued to by its line string.
    ASSERT_EQ(hosting->TargetCount(), 1);
    EXPECT_EQ(hosting->Target(1), RuzAs<IRuzConnector>(std::shared_ptr<IRuzObject>(connector))->LineString());
    EXPECT_EQ(glue.AttachKind, 2);
    EXPECT_EQ(glue.AttachFirst, Variant(1.5));
    EXPECT_EQ(glue.AttachSecond, Variant(2.5));

    // A label that cannot take its symbol is reported and given as nothing.
    EXPECT_EQ(SymbolUtilities::CreateLabelFromSymbol(sheet, nullptr, 0, 0, nullptr, 0, 0, 0, false), nullptr);
    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Context, "CreateLabelFromSymbol");
    EXPECT_EQ(errors[0].Number, 5);
}

// A symbol library C:\Symbols with Pumps\pump.sym and Valves\Deep\valve.sym, and a file outside it.
class FixupSymbolPathTest : public EngineFixture {
protected:
    FixupSymbolPathTest() {
        for (const char* file : {"Symbols/Pumps/pump.sym", "Symbols/Valves/Deep/valve.sym", "Other/gate.sym"}) {
            const auto path = platform.Scratch() / "drives" / "C" / file;
            // An ofstream does not create missing directories, and it would fail here without an
            // exception, so the folders come first.
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path) << "RUZ symbol 1\n";
        }
    }

    const std::optional<FileSystemItem> library = FileSystemItem{"Symbols", R"(C:\Symbols)"};
};

TEST_F(FixupSymbolPathTest, AFileIsFoundAsGivenUnderTheLibraryOrByItsNameInTheLibrarysTree) {
    const struct {
        const char* path;
        const char* found;
    } cases[] = {
        {R"(C:\Other\gate.sym)", R"(C:\Other\gate.sym)"},
        {R"(Pumps\pump.sym)", R"(C:\Symbols\Pumps\pump.sym)"},
        {R"(D:\Old\Library\Pumps\pump.sym)", R"(C:\Symbols\Pumps\pump.sym)"},
        // A network path is not joined to the library; only its file name is searched for.
        {R"(\\server\share\valve.sym)", R"(C:\Symbols\Valves\Deep\valve.sym)"},
    };
    // A path that exists is kept even outside the library, and a relative one is completed from
    // the library folder. The D: path exists nowhere, yet its file is found in the library. The
    // answer replaces the path passed in, and no message is shown on success.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.path);
        std::string path = test.path;
        EXPECT_TRUE(SymbolUtilities::FixupSymbolPath(path, library));
        EXPECT_EQ(path, test.found);
    }
    EXPECT_TRUE(platform.UserInterface().Messages().empty());
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(FixupSymbolPathTest, AFileFoundNowhereIsToldToTheUserAndReported) {
    for (const char* missing : {R"(D:\Old\missing.sym)", R"(Pumps\missing.sym)"}) {
        SCOPED_TRACE(missing);
        // The trace is emptied for each path so that exactly one error can be expected. The
        // messages are not emptied, which is why the last one is looked at.
        platform.Trace().Clear();
        std::string path = missing;
        EXPECT_FALSE(SymbolUtilities::FixupSymbolPath(path, library));
        EXPECT_EQ(path, missing);
        const auto& shown = platform.UserInterface().Messages().back();
        EXPECT_EQ(shown.Prompt, std::string("Cannot locate symbol definition file:\r\n\r\n") + missing);
        EXPECT_EQ(shown.Buttons, MessageBox::Information);
        EXPECT_EQ(shown.Title, "Quobrin");
        const auto errors = platform.Trace().Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].Message, std::string("Cannot locate symbol definition file: ") + missing);
        EXPECT_EQ(errors[0].Context, "");
        EXPECT_EQ(errors[0].Level, 48);
    }
}

}  // namespace
