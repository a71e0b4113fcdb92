/*
 * Tests what the engine shows and keeps for its user interface: windows and zooming, dynamics
 * displays, layers, command states and newly added documents. Drawing coordinates grow upwards
 * while pixel rows grow downwards, so PointToPixel flips the vertical axis and the expected rows
 * follow from that. The display test acts through the interface and then looks at the engine's own
 * record of the same display to see the effect.
 */
#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"
#include "tests/support/ErrorNumber.h"

namespace {

using EngineViewTest = EngineFixture;

// Corners in drawing units. Shows takes the minimum pair as the lower left corner, so each minimum
// must not exceed its maximum.
struct Area {
    double xmin, ymin, xmax, ymax;
};

// Whether the window shows the whole area, tested as a caller zooming to a selection does.
bool Shows(IRuzWindow& window, const Area& a) {
    int32_t c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    window.PointToPixel(a.xmin, a.ymin, c1, r1);
    window.PointToPixel(a.xmax, a.ymax, c2, r2);
    // The lower left corner has the larger row, so r1 is checked against the bottom edge and r2
    // against the top. Points exactly on an edge pass: column 800 is accepted in a window 800
    // wide.
    return !(r1 > window.Height() || c2 > window.Width() || r2 < 0 || c1 < 0);
}

TEST_F(EngineViewTest, AWindowMapsDrawingPointsToPixelsFromTheTopLeft) {
    auto window = document->Windows()->Item(1);
    EXPECT_EQ(document->Windows()->Count(), 1);
    EXPECT_EQ(window->Width(), 800);
    EXPECT_EQ(window->Height(), 600);
    int32_t column = 0, row = 0;
    window->PointToPixel(0, 0, column, row);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(row, 600);
    // A new window shows one unit per pixel with the drawing's origin at the bottom left. Pixels
    // are rounded, not cut off: 799.6 becomes column 800, and 600 - 0.4 becomes row 600.
    window->PointToPixel(799.6, 0.4, column, row);
    EXPECT_EQ(column, 800);
    EXPECT_EQ(row, 600);
    window->PointToPixel(-1e30, 1e30, column, row);  // far outside: pinned, never wrapped
    EXPECT_EQ(column, INT32_MIN);
    EXPECT_EQ(row, INT32_MIN);
}

TEST_F(EngineViewTest, ZoomingToAnAreaShowsItWholeAndCentred) {
    auto window = document->Windows()->Item(1);
    const Area areas[] = {
        {100, 100, 300, 200},      // wide
        {-5000, 0, -4990, 900},    // tall and far away
        {0.001, 0.001, 0.002, 0.0015},
        {40, 40, 40, 40},          // a point: centred at the scale it had
    };
    // The areas share one window, so the point in the last row, which has no size to derive a
    // scale from, keeps the scale the tiny area before it left.
    for (const Area& area : areas) {
        window->ZoomArea(area.xmin, area.ymin, area.xmax, area.ymax, 10);
        EXPECT_TRUE(Shows(*window, area)) << area.xmin;
        int32_t column = 0, row = 0;
        window->PointToPixel((area.xmin + area.xmax) / 2, (area.ymin + area.ymax) / 2, column, row);
        EXPECT_EQ(column, 400) << area.xmin;
        EXPECT_EQ(row, 300) << area.xmin;
    }
    // The area is 200 by 100, so the width allows 800 / 200 = 4 pixels per unit and the height 6;
    // the smaller is used so that both fit. From the centre (200, 150) at pixel (400, 300), the
    // corner (300, 200) lands at column 400 + 100 x 4 = 800 and row 300 - 50 x 4 = 100.
    window->ZoomArea(100, 100, 300, 200, 10);  // fills the width: its ends on the window's edges
    int32_t column = 0, row = 0;
    window->PointToPixel(300, 200, column, row);
    EXPECT_EQ(column, 800);
    EXPECT_EQ(row, 100);
    // At that scale the corner (0, 0) falls at column -400 and row 900, outside the window.
    EXPECT_FALSE(Shows(*window, {0, 0, 50, 50}));
}

TEST_F(EngineViewTest, ADynamicsDisplayKeepsItsTextsUntilCleared) {
    auto display = engine->AddDynamicsDisplay2d();
    display->BindWindow(document->Windows()->Item(1));
    display->AddText(1, 2, 0, "P-101", "arial", 10, true, false, false, 255, 4, 9);
    display->AddText(3, 4, 0, "P-102", "arial", 10, true, false, false, 32768, 4, 9);
    display->Show();
    auto& record = *engine->DynamicsDisplays().back();
    EXPECT_EQ(record.Window().get(), document->Windows()->Item(1).get());
    // Asserted rather than expected, because the lines below index the second text.
    ASSERT_EQ(record.ShownCount(), 2u);
    EXPECT_EQ(record.Texts()[1].Content, "P-102");
    EXPECT_EQ(record.Texts()[1].Color, 32768);
    display->Clear();
    EXPECT_EQ(record.Texts().size(), 0u);
    EXPECT_EQ(record.ShownCount(), 0u);
    EXPECT_EQ(ErrorNumberOf([&] { display->BindWindow(nullptr); }), 91);
}

TEST_F(EngineViewTest, LayersAreFoundByNameAndAddedWithAColour) {
    auto layers = sheet->Layers();
    EXPECT_EQ(layers->Item(1)->Name(), "Default");
    auto green = layers->Add("_HighlightGREEN");
    green->SetColor(65280);
    EXPECT_EQ(layers->Item("_highlightgreen")->Color(), 65280);
    EXPECT_EQ(layers->Count(), 2);
    EXPECT_EQ(ErrorNumberOf([&] { layers->Add("_HIGHLIGHTgreen"); }), 457);
    // A layer name that is not found gives null, unlike a drawing object's name, which fails with
    // error 5; callers must check the result.
    EXPECT_EQ(layers->Item("_HighlightBROWN"), nullptr);
}

TEST_F(EngineViewTest, CommandStatesKeepTheLastSettingOfEachCommand) {
    engine->SetCommandEnabled(12011, false);
    engine->SetCommandEnabled(-7899, true);
    engine->SetCommandEnabled(12011, true);
    engine->SetCommandChecked(57607, true);
    EXPECT_EQ(engine->CommandEnabled(12011), true);
    EXPECT_EQ(engine->CommandEnabled(-7899), true);
    // A command that was never set reads as no value, which is distinct from false. Enabled and
    // checked are kept apart, so 12011 has an enabled state and no checked one.
    EXPECT_EQ(engine->CommandEnabled(57637), std::nullopt);  // ids are kept as given
    EXPECT_EQ(engine->CommandChecked(57607), true);
    EXPECT_EQ(engine->CommandChecked(12011), std::nullopt);
    engine->RunCommand(57652);
    EXPECT_EQ(engine->CommandsRun(), std::vector<int32_t>{57652});
}

TEST_F(EngineViewTest, AddingADocumentOpensItActiveWithASheetAndAWindow) {
    engine->SetHighlightColor(65535);
    EXPECT_EQ(engine->HighlightColor(), 65535);
    auto added = engine->Documents()->Add();
    EXPECT_EQ(engine->ActiveDocument().get(), added.get());
    EXPECT_EQ(engine->Documents()->Count(), 2);
    EXPECT_EQ(added->ActiveSheet()->Document().get(), added.get());
    EXPECT_EQ(added->Windows()->Count(), 1);
    // Handles must differ between windows, and from the application's own, for code that looks a
    // window up by its handle.
    EXPECT_NE(added->Windows()->Item(1)->hwnd(), document->Windows()->Item(1)->hwnd());
    EXPECT_NE(added->Windows()->Item(1)->hwnd(), engine->hwnd());
}

}  // namespace
