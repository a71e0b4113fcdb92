/*
 * Exercises the symbol helpers against a test engine: breaking a placement down into shift, turn,
 * scale and reflection, finding the primitive nearest a point, gluing symbols into smart labels,
 * and locating symbol files on a scratch drive. Results often come back through reference
 * arguments, so the tests preset these and check them after success and after failure. The label
 * tests compare the ordered log of engine members written, which makes the order of the writes
 * part of what is fixed. Failures are read from the platform's trace and message list, which add
 * up within a test unless cleared.
 */
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>
#include <algorithm>

#include <gtest/gtest.h>

#include "core/SymbolUtilities.h"
#include "platform/components/SymbolBehaviour.h"
#include "tests/support/EngineFixture.h"

namespace {

class SymbolUtilitiesTest : public EngineFixture {
protected:
    // A placement made the way symbols are placed: reflection in the x axis, rotation, scaling, shift.
    std::shared_ptr<IRuzTransform> Placement(bool reflected, double rotation, double scale, double dx, double dy) {
        // Each step is a transform of its own, and the turn and scaling are taken about the
        // origin, so that only the last step contributes a shift.
        auto services = engine->GeometryServices();
        auto reflection = services->CreateTransform();
        // Without this the transform stays as created and acts as the identity in the product.
        if (reflected) reflection->SetReflection(services->CreateLineGeometry2d());
        auto turn = services->CreateTransform();
        turn->SetRotation(rotation, 0, 0);
        auto scaling = services->CreateTransform();
        scaling->SetScaling(scale, 0, 0);
        auto shift = services->CreateTransform();
        shift->SetTranslation(dx, dy);
        // The factors apply from left to right, so the order matters. With the shift last, dx and
        // dy come back as given; placed before a scaling by 2, a shift of (3, -4) would come back
        // as (6, -8).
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
    // The angles stay within half a turn either way, from -2.5 to pi, because a transform cannot
    // tell an angle from the same angle plus a full turn.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.rotation);
        double dx = -1, dy = -1, rotation = -1, scale = -1;
        // Starts as the opposite of the expected flag, so a call that never writes it fails.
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
    // A null transform is reported once and does not throw. The five outputs keep their values, so
    // a caller has to preset them with something usable.
    SymbolUtilities::PropertiesFromTransform(nullptr, dx, dy, rotation, scale, reflected, engine->GeometryServices());
    EXPECT_EQ(std::vector<double>({dx, dy, rotation, scale}), std::vector<double>({1, 2, 3, 4}));
    EXPECT_TRUE(reflected);
    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Context, "PropertiesFromTransform");
    EXPECT_EQ(errors[0].Number, 91);
}

TEST_F(SymbolUtilitiesTest, AConstructedPlacementBreaksDownIntoWhatBuiltIt) {
    const auto services = engine->GeometryServices();
    for (const bool reflected : {false, true}) {
        double shiftX = 0, shiftY = 0, rotation = 0, scale = 0;
        bool flag = !reflected;
        // The two functions order their arguments differently: building takes reflection, turn,
        // scale, then shift, while breaking down returns shift, turn, scale, then reflection. Four
        // of these are doubles, so the compiler would not notice a swap.
        SymbolUtilities::PropertiesFromTransform(SymbolUtilities::ConstructXForm(services, reflected, 1.2, 0.5, -3, 7),
                                                 shiftX, shiftY, rotation, scale, flag, services);
        EXPECT_EQ(flag, reflected);
        EXPECT_NEAR(rotation, 1.2, 1e-12);
        EXPECT_NEAR(scale, 0.5, 1e-12);
        EXPECT_NEAR(shiftX, -3, 1e-12);
        EXPECT_NEAR(shiftY, 7, 1e-12);
    }
    // Without geometry services there is no transform to return. The error count of one below also
    // shows that the round trips above reported nothing.
    EXPECT_EQ(SymbolUtilities::ConstructXForm(nullptr, false, 0, 1, 0, 0), nullptr);
    ASSERT_EQ(platform.Trace().Errors().size(), 1u);
    EXPECT_EQ(platform.Trace().Errors()[0].Context, "ConstructXForm");
}

TEST_F(SymbolUtilitiesTest, TheNearestPrimitiveIsTheMemberWithACurveNearestThePoint) {
    const auto bodyLine = RuzAs<IRuzLine>(std::shared_ptr<IRuzObject>(body));
    // The body becomes a segment on the x axis from 0 to 10, the nozzle a circle of radius 2
    // around (20, 0), and the tip a point at x = 30, which leaves each of them the nearest in some
    // region.
    bodyLine->SetStartPoint(0, 0);
    bodyLine->SetEndPoint(10, 0);
    const auto nozzleCircle = RuzAs<IRuzCircle>(std::shared_ptr<IRuzObject>(nozzle));
    nozzleCircle->SetCenterPoint(20, 0);
    nozzleCircle->SetRadius(2);
    // The text box sits exactly on the query point (20, 5), yet the nozzle 3 units away must win,
    // because a text box has no curve to measure to.
    RuzAs<IRuzTextBox>(std::shared_ptr<IRuzObject>(pump->Add(ruzTextBox, "Tag")))->SetOrigin(20, 5, 0);
    const auto tip = pump->Add(ruzPoint2d, "Tip");
    // Only x is set; the expected nearest point (30, 0) relies on a new point having y = 0.
    RuzAs<IRuzPoint>(std::shared_ptr<IRuzObject>(tip))->SetX(30);
    // From (-3, 0) the answer is the segment's end (0, 0), not a point on the line extended beyond
    // it. From (20, 5) it is the top of the circle, (20, 2).
    const struct {
        double x, y;
        std::shared_ptr<EngineObject> nearest;
        double nearestX, nearestY;
    } cases[] = {{4, 1, body, 4, 0}, {20, 5, nozzle, 20, 2}, {-3, 0, body, 0, 0}, {31, 1, tip, 30, 0}};
    for (const auto& test : cases) {
        // The coordinates carry the query point in and the nearest point out, so the call works on
        // copies of the row.
        double x = test.x, y = test.y;
        EXPECT_EQ(SymbolUtilities::NearestPrimitiveInSymbol(pump, x, y), test.nearest);
        EXPECT_NEAR(x, test.nearestX, 1e-9);
        EXPECT_NEAR(y, test.nearestY, 1e-9);
    }

    // A symbol holding nothing but text has no candidate: the result is null and the query point
    // stays as it was.
    const auto bare = std::static_pointer_cast<EngineSymbol>(sheet->Add(ruzSymbol2d, "Bare"));
    bare->Add(ruzTextBox, "Tag");
    double x = 1, y = 2;
    EXPECT_EQ(SymbolUtilities::NearestPrimitiveInSymbol(bare, x, y), nullptr);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
}

// The label members written since the member log started, in order.
std::vector<std::string> Written(EngineApplication& engine) {
    // Other members read along the way are dropped, so the expected lists depend on what is
    // written and not on how often something is looked up.
    std::vector<std::string> written;
    for (const auto& member : engine.Calls().MemberLog())
        if (member.starts_with("Set") || member == "AddTarget" || member == "AddDrawingObject") written.push_back(member);
    return written;
}

TEST_F(SymbolUtilitiesTest, ALabelReadFromADrawingTakesTheSymbolsTurnAndGluesAsItsBehaviourSays) {
    // Both runs make the same label; Member17 decides whether it is also attached to the
    // connector.
    for (const bool glues : {true, false}) {
        SCOPED_TRACE(glues);
        const auto symbol = std::static_pointer_cast<EngineSymbol>(sheet->Add(ruzSymbol2d));
        symbol->SetAngle(0.5);
        SymbolBehaviour::Keep(symbol, {.Member7 = true, .Member17 = glues});
        // Holds a value that is neither the symbol's angle nor a default; it must come back as the
        // symbol's own 0.5.
        double rotation = 9;
        // Started after the symbol is set up, so that the list covers just the making of the
        // label.
        engine->Calls().StartMemberLog();
        const auto made = std::dynamic_pointer_cast<EngineSmartLabel>(
            SymbolUtilities::CreateLabelFromSymbol(sheet, connector, 1.5, 2.5, symbol, 10, 20, rotation, true));
        ASSERT_NE(made, nullptr);
        EXPECT_NEAR(rotation, 0.5, 1e-12);
        std::vector<std::string> expected{"SetFloating", "SetMember15", "SetGlueKind", "SetGlued", "SetFrozen",
                                          "SetRotation", "SetReflected", "SetOrigin"};
        // Gluing falls between placing the label and handing it the symbol. Without it both
        // members are missing and the label ends with no target.
        if (glues) expected.insert(expected.end(), {"AddTarget", "SetAttachPoint"});
        expected.push_back("SetSymbol");
        EXPECT_EQ(Written(*engine), expected);
        const auto& glue = made->Glue();
        EXPECT_TRUE(glue.Member15);
        EXPECT_EQ(glue.GlueKind, 3);
        EXPECT_NEAR(glue.Rotation, 0.5, 1e-12);
        EXPECT_EQ(glue.Origin, (Point2{10, 20}));
        // The symbol was added to the sheet; its parent is now the label, so it has been moved and
        // not copied.
        EXPECT_EQ(symbol->Parent(), made);
        ASSERT_EQ(made->TargetCount(), glues ? 1 : 0);
        if (glues) {
            // The label is attached to the connector's line string, not to the connector itself.
            // Targets are numbered from 1.
            EXPECT_EQ(made->Target(1), RuzAs<IRuzConnector>(std::shared_ptr<IRuzObject>(connector))->LineString());
            EXPECT_EQ(glue.AttachKind, 2);
            EXPECT_EQ(glue.AttachFirst, Variant(1.5));
        }
    }
    double rotation = 0;
    // A missing target and symbol give null and one report. As the trace was never cleared, the
    // count also covers the two runs above.
    EXPECT_EQ(SymbolUtilities::CreateLabelFromSymbol(sheet, nullptr, 0, 0, nullptr, 0, 0, rotation, false), nullptr);
    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Context, "CreateLabelFromSymbol");
}

TEST_F(SymbolUtilitiesTest, AttachingMakesALabelByItsTargetsKindAndRetargetingKeepsTheKind) {
    engine->Calls().StartMemberLog();
    // The order differs from CreateLabelFromSymbol: here the target and attach point are written
    // before SetGlued and SetFrozen, and the symbol enters through AddDrawingObject at the very
    // end.
    const auto onConnector = std::dynamic_pointer_cast<EngineSmartLabel>(
        SymbolUtilities::ConstructLabelFromSymbol(sheet, connector, 1, 2, pump, 3, 4, 0.25, false));
    EXPECT_EQ(Written(*engine), (std::vector<std::string>{"SetFloating", "SetGlueKind", "SetRotation", "SetReflected",
                                                          "SetOrigin", "AddTarget", "SetAttachPoint", "SetGlued",
                                                          "SetFrozen", "AddDrawingObject"}));
    // The kind follows the target: 4 for a connector, and 2 for the plain line further down.
    EXPECT_EQ(onConnector->Glue().GlueKind, 4);
    EXPECT_EQ(onConnector->Target(1), RuzAs<IRuzConnector>(std::shared_ptr<IRuzObject>(connector))->LineString());
    EXPECT_EQ(pump->Parent(), onConnector);
    // A second symbol is needed because the pump already belongs to the first label.
    const auto other = std::static_pointer_cast<EngineSymbol>(sheet->Add(ruzSymbol2d));
    const auto onPrimitive = std::dynamic_pointer_cast<EngineSmartLabel>(
        SymbolUtilities::ConstructLabelFromSymbol(sheet, line, 1, 2, other, 3, 4, 0, false));
    EXPECT_EQ(onPrimitive->Glue().GlueKind, 2);

    // Brings the label to three targets, so that retargeting has more than one to deal with.
    onConnector->AddTarget(line);
    onConnector->AddTarget(body);
    engine->Calls().StartMemberLog();
    SymbolUtilities::RetargetLabel(onConnector, line, 5, 6, 7, 8, 0.5, true);
    const auto& log = engine->Calls().MemberLog();
    // SetTarget is written three times, as many times as the label had targets, and the single
    // target left is the new one.
    EXPECT_EQ(std::count(log.begin(), log.end(), "SetTarget"), 3);
    EXPECT_EQ(std::count(log.begin(), log.end(), "SetGlueKind"), 0);
    // A label newly made on this line would get kind 2; a retargeted one keeps the 4 it was made
    // with.
    EXPECT_EQ(onConnector->Glue().GlueKind, 4);
    EXPECT_EQ(onConnector->Glue().AttachKind, 3);
    ASSERT_EQ(onConnector->TargetCount(), 1);
    EXPECT_EQ(onConnector->Target(1), line);

    // Depends on the pump having been moved into the label above. The line is held by something
    // other than a label, which gives null without a report.
    EXPECT_EQ(SymbolUtilities::ParentSmartLabel(pump), onConnector);
    EXPECT_EQ(SymbolUtilities::ParentSmartLabel(line), nullptr);
    EXPECT_EQ(SymbolUtilities::ParentSmartLabel(engine), nullptr);  // no holder at all
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

// A symbol library C:\Symbols with Pumps\pump.sym and Valves\Deep\valve.sym, and a file outside it.
class FixupSymbolPathTest : public EngineFixture {
protected:
    // The test platform serves drive C: from the drives/C folder of its scratch directory, so
    // these files appear to the code as C:\Symbols and C:\Other.
    FixupSymbolPathTest() {
        for (const char* file : {"Symbols/Pumps/pump.sym", "Symbols/Valves/Deep/valve.sym", "Other/gate.sym"}) {
            const auto path = platform.Scratch() / "drives" / "C" / file;
            // The folders must come first, because an output stream does not create them and would
            // fail silently.
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path) << "RUZ symbol 1\n";
        }
    }

    const std::optional<FileSystemItem> library = FileSystemItem{"Symbols", R"(C:\Symbols)"};
};

TEST_F(FixupSymbolPathTest, AFileIsFoundAsGivenUnderTheLibraryOrByItsNameInTheLibrarysTree) {
    // The first path exists as it stands and the second after joining it to the library. The third
    // names a folder that is not there, so its file name decides. The valve lies two levels down,
    // which shows that the search goes deeper than the library's direct subfolders.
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
    for (const auto& test : cases) {
        SCOPED_TRACE(test.path);
        // The path is rewritten in place when the file is found, hence the copy.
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
        // The error count below is per path, so the trace is emptied each time; the shown messages
        // are not, which is why the last one is taken.
        platform.Trace().Clear();
        std::string path = missing;
        EXPECT_FALSE(SymbolUtilities::FixupSymbolPath(path, library));
        // A failed search leaves the path as given, so the message and the caller still have the
        // original.
        EXPECT_EQ(path, missing);
        const auto& shown = platform.UserInterface().Messages().back();
        // The prompt sets the path off with an empty line, while the trace keeps the same words on
        // one line.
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

TEST_F(FixupSymbolPathTest, OneMessageLooksForAFoundFileOnceAndTheNextLooksAfresh) {
    const auto pump = platform.Scratch() / "drives" / "C" / "Symbols" / "Pumps" / "pump.sym";
    const std::string found = R"(C:\Symbols\Pumps\pump.sym)";
    // Each call starts from a fresh relative path, because success overwrites it. An empty result
    // stands for not found.
    const auto fixup = [&](SymbolUtilities::FoundSymbolFiles& message) {
        std::string path = R"(Pumps\pump.sym)";
        return message.FixupSymbolPath(path, library) ? path : "";
    };
    SymbolUtilities::FoundSymbolFiles message;
    EXPECT_EQ(fixup(message), found);
    // With the file gone, a second success can only come from what the same object remembers.
    std::filesystem::remove(pump);
    EXPECT_EQ(fixup(message), found);  // the file went away while the message was applied

    // A new object remembers nothing from the previous one, so it searches the disk and misses the
    // removed file.
    SymbolUtilities::FoundSymbolFiles next;
    EXPECT_EQ(fixup(next), "");
    // Just this miss was told to the user; the answer from memory raised no message.
    EXPECT_EQ(platform.UserInterface().Messages().size(), 1u);
    std::ofstream(pump) << "RUZ symbol 1\n";
    EXPECT_EQ(fixup(next), found);  // a file not found is looked for again

    // The same path under another library is another file.
    std::string other = R"(Pumps\pump.sym)";
    // The object has already found this relative path under C:\Symbols. Its memory must also
    // depend on the library, or that answer would be given here, although C:\Other has no such
    // file.
    EXPECT_FALSE(next.FixupSymbolPath(other, FileSystemItem{"Other", R"(C:\Other)"}));
}

}  // namespace
