/*
 * Tests a text box and its text format through the interfaces that EngineFixture's objects offer.
 * The first test runs a table of setters and getters over one box and compares what is read back,
 * joined into text, with an expected string; it then checks that a formatting call is recorded.
 * The second places the fixture's label text, turns the whole label a quarter and checks that the
 * box's origin, angle and width and the label's range agree with that turn.
 */
#include <cmath>
#include <functional>
#include <numbers>

#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

namespace {

using EngineTextBoxTest = EngineFixture;

// One table row: get joins the values that set wrote into a single string, so numbers, flags and
// text can all be compared the same way. Both functions receive the box and the format and use
// whichever the row is about.
struct Property {
    const char* member;
    std::function<void(IRuzTextBox&, IRuzTextFormat&)> set;
    std::function<std::string(IRuzTextBox&, IRuzTextFormat&)> get;
    const char* expected;
};

TEST_F(EngineTextBoxTest, EverySettingOfABoxAndItsFormatIsReadBack) {
    auto box = sheet->AddTextBox(0, 0);
    auto format = box->TextFormat();
    const auto n = [](double v) { return FormatDouble(v); };
    const auto b = [](bool v) { return std::string(v ? "True" : "False"); };
    // The rows share one box and run in order, so settings from earlier rows are still in place
    // for later ones. Values are joined without separators: margins 1, 2, 3 and 4.5 read "1234.5",
    // and a width of 0.25 followed by colour 255 reads "0.25255".
    const Property properties[] = {
        {"Text", [](auto& t, auto&) { t.SetText("a\rb"); }, [](auto& t, auto&) { return t.Text(); }, "a\rb"},
        {"Size", [](auto& t, auto&) { t.SetWidth(12.5); t.SetHeight(3); }, [&](auto& t, auto&) { return n(t.Width()) + "x" + n(t.Height()); }, "12.5x3"},
        {"Angle", [](auto& t, auto&) { t.SetAngle(0.75); }, [&](auto& t, auto&) { return n(t.Angle()); }, "0.75"},
        {"Locks", [](auto& t, auto&) { t.SetWidthLock(1); t.SetHeightLock(-1); }, [](auto& t, auto&) { return std::to_string(t.WidthLock()) + std::to_string(t.HeightLock()); }, "1-1"},
        {"Flow", [](auto& t, auto&) { t.SetFlow(2); }, [](auto& t, auto&) { return std::to_string(t.Flow()); }, "2"},
        {"Orientation", [](auto& t, auto&) { t.SetOrientation(3); }, [](auto& t, auto&) { return std::to_string(t.Orientation()); }, "3"},
        {"Units", [](auto& t, auto&) { t.SetUnits(12); }, [](auto& t, auto&) { return std::to_string(t.Units()); }, "12"},
        {"Alignment", [](auto& t, auto&) { t.SetAlignment(5); }, [](auto& t, auto&) { return std::to_string(t.Alignment()); }, "5"},
        {"Justification", [](auto& t, auto&) { t.SetHorizontalJustification(1); t.SetVerticalJustification(2); },
         [](auto& t, auto&) { return std::to_string(t.HorizontalJustification()) + std::to_string(t.VerticalJustification()); }, "12"},
        {"Margins", [](auto& t, auto&) { t.SetTopMargin(1); t.SetBottomMargin(2); t.SetLeftMargin(3); t.SetRightMargin(4.5); },
         [&](auto& t, auto&) { return n(t.TopMargin()) + n(t.BottomMargin()) + n(t.LeftMargin()) + n(t.RightMargin()); }, "1234.5"},
        {"Border", [](auto& t, auto&) { t.SetBorder(true); t.SetBorderKind(1); t.SetBorderLineStyle(" Dashed "); t.SetBorderWidth(0.25); t.SetBorderColor(255); },
         [&](auto& t, auto&) { return b(t.Border()) + std::to_string(t.BorderKind()) + t.BorderLineStyle() + n(t.BorderWidth()) + std::to_string(t.BorderColor()); },
         "True1 Dashed 0.25255"},
        {"Fill", [](auto& t, auto&) { t.SetFilled(true); t.SetFillColor(65535); }, [&](auto& t, auto&) { return b(t.Filled()) + std::to_string(t.FillColor()); }, "True65535"},
        {"Shadow", [](auto& t, auto&) { t.SetShadow(true); t.SetShadowValue(1.5); }, [&](auto& t, auto&) { return b(t.Shadow()) + n(t.ShadowValue()); }, "True1.5"},
        {"Origin", [](auto& t, auto&) { t.SetOrigin(4, 5, 6); },
         [&](auto& t, auto&) { double x, y, z; t.GetOrigin(x, y, z); return n(x) + n(y) + n(z); }, "456"},
        {"Font", [](auto&, auto& f) { f.SetFontName("Courier"); f.SetFontSize(8.5); }, [&](auto&, auto& f) { return f.FontName() + n(f.FontSize()); }, "Courier8.5"},
        {"Styles", [](auto&, auto& f) { f.SetBold(true); f.SetItalic(true); f.SetUnderline(true); },
         [&](auto&, auto& f) { return b(f.Bold()) + b(f.Italic()) + b(f.Underline()); }, "TrueTrueTrue"},
        {"Format colour", [](auto&, auto& f) { f.SetColor(32768); }, [](auto&, auto& f) { return std::to_string(f.Color()); }, "32768"},
        {"Format alignment", [](auto&, auto& f) { f.SetAlignment(2); }, [](auto&, auto& f) { return std::to_string(f.Alignment()); }, "2"},
    };
    for (const auto& p : properties) {
        p.set(*box, *format);
        // The setter wrote through the format fetched before the loop, while the getter receives
        // one requested just now. If each request made its own copy, the font, style and format
        // rows would fail.
        EXPECT_EQ(p.get(*box, *box->TextFormat()), p.expected) << p.member;  // the box hands out the one format
    }
    format->ApplyFormatting(0, 0, 5);
    // The cast is unchecked, so it relies on AddTextBox having made an EngineTextBox. The three
    // arguments 0, 0 and 5 come back as Start, Length and Mode, joined to "005".
    const auto& last = std::static_pointer_cast<EngineTextBox>(box)->Format().LastFormatting();
    EXPECT_EQ(std::to_string(last.Start) + std::to_string(last.Length) + std::to_string(last.Mode), "005");
}

TEST_F(EngineTextBoxTest, ABoxMovesAndTurnsWithItsLabel) {
    auto box = RuzAs<IRuzTextBox>(std::shared_ptr<IRuzObject>(text));
    box->SetOrigin(1, 0, 0);
    box->SetWidth(2);
    box->SetHeight(1);
    auto turn = engine->GeometryServices()->CreateTransform();
    turn->SetRotation(std::numbers::pi / 2, 0, 0);
    label->Transform(turn);
    double x = 0, y = 0, z = 0;
    box->GetOrigin(x, y, z);
    // The quarter turn takes the origin (1, 0) to (0, 1). A tolerance is needed because the cosine
    // of pi / 2 is not exactly zero in a double.
    EXPECT_NEAR(x, 0, 1e-12);
    EXPECT_NEAR(y, 1, 1e-12);
    EXPECT_NEAR(box->Angle(), std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(box->Width(), 2, 1e-12);
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    label->Range(xmin, ymin, xmax, ymax);
    // Before the turn the box covers x 1 to 3 and y 0 to 1. Its far corner (3, 1) turns to (-1,
    // 3), which gives the smallest x and the largest y.
    EXPECT_NEAR(xmin, -1, 1e-12);
    EXPECT_NEAR(ymax, 3, 1e-12);
}

}  // namespace
