/*
 * Finds drawing objects near a point, narrows them by kind, and collects them in a document's
 * selection. The objects searched for lie in a second document, away from those of the base
 * fixture, so every expected hit can be worked out from the coordinates in the constructor. The
 * fixture's own line serves as an object foreign to that document.
 */
#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"
#include "tests/support/ErrorNumber.h"

namespace {

// A second document whose sheet holds, in this order: a line along the x axis, a symbol with one
// member just above it, a circle and a connector both 0.75 from (5, 0), and a point far away.
class EngineLocateTest : public EngineFixture {
protected:
    EngineLocateTest() {
        drawing = engine->AddDocument();
        clean = std::static_pointer_cast<EngineSheet>(drawing->HeldObjects().Item(1));
        clean->AddLine(0, 0, 10, 0);
        symbol = std::static_pointer_cast<EngineSymbol>(clean->Add(ruzSymbol2d));
        auto bar = RuzAs<IRuzLine>(symbol->Add(ruzLine2d, "Bar"));
        bar->SetStartPoint(4, 0.5);
        bar->SetEndPoint(6, 0.5);
        // Center (5, 3) and radius 2.25 put the lowest point at (5, 0.75). The connector below
        // starts at (5, -0.75), which makes the tie at 0.75.
        clean->AddCircle(5, 3, 2.25);
        auto path = std::static_pointer_cast<EngineConnector>(clean->Add(ruzConnector2d))->LineString();
        path->SetVertices(2, VariantArray<double>{0, {5, -0.75, 5, -5}});
        clean->AddPoint(50, 50);
    }

    // Joins the names in list order, so one string comparison checks both the content and the
    // order. Positions start at 1.
    static std::string Names(IRuzObjects& objects) {
        std::string out;
        for (int32_t i = 1; i <= objects.Count(); ++i) {
            if (i > 1) out += ' ';
            out += objects.Item(i)->name();
        }
        return out;
    }

    std::shared_ptr<EngineDocument> drawing;
    std::shared_ptr<EngineSheet> clean;
    std::shared_ptr<EngineSymbol> symbol;
};

TEST_F(EngineLocateTest, LocateListsTheNearObjectsNearestFirstAndTiesInTheOrderOfTheTree) {
    // The distances are 0 for the line, 0.5 for the bar and 0.75 for circle and connector. A
    // holder is as near as its member and precedes it in the tree, hence "Symbol1 Bar".
    EXPECT_EQ(Names(*clean->Locate(5, 0, 1, nullptr)), "Line1 Symbol1 Bar Circle1 Connector1 LineString");
    EXPECT_EQ(Names(*clean->Locate(5, 0, 0.6, nullptr)), "Line1 Symbol1 Bar");
    EXPECT_EQ(Names(*clean->Locate(5, 0.4, 0.5, nullptr)), "Symbol1 Bar Circle1 Line1");
    EXPECT_EQ(clean->Locate(30, 30, 1, nullptr)->Count(), 0);
}

TEST_F(EngineLocateTest, AFilterLetsOnlyItsKindsThrough) {
    auto filter = engine->CreateLocateFilter();
    filter->AddType(ruzLineString2d);
    filter->AddType(ruzLine2d);
    auto found = clean->Locate(5, 0, 1, filter);
    // Members are found even though the filter holds back their symbol and connector. The order
    // still follows distance, not the order of the AddType calls.
    EXPECT_EQ(Names(*found), "Line1 Bar LineString");
    EXPECT_EQ(found->Item(3)->Parent()->name(), "Connector1");
    EXPECT_EQ(ErrorNumberOf([&] { found->Item("Bar"); }), 5);  // located objects are found by position
}

TEST_F(EngineLocateTest, TheSelectSetAddsEachObjectOnceAndClears) {
    auto selection = drawing->SelectSet();
    EXPECT_EQ(selection.get(), drawing->SelectSet().get());
    auto line = clean->DrawingObjects()->Item(1);
    selection->Add(line);
    selection->Add(symbol);
    selection->Add(line);
    selection->Add(symbol->DrawingObjects()->Item("Bar"));
    // The repeated line is not added again, while "Bar" counts on its own although its symbol is
    // already selected.
    ASSERT_EQ(selection->Count(), 3);
    EXPECT_EQ(selection->Item(2)->name(), "Symbol1");

    symbol->Delete();  // takes its member with it
    EXPECT_EQ(selection->Count(), 1);
    EXPECT_EQ(ErrorNumberOf([&] { selection->Item(2); }), 9);
    selection->RemoveAll();
    EXPECT_EQ(selection->Count(), 0);
}

TEST_F(EngineLocateTest, OnlyDrawingObjectsOfTheDocumentCanBeSelected) {
    auto selection = drawing->SelectSet();
    EXPECT_EQ(ErrorNumberOf([&] { selection->Add(line); }), 5);  // the fixture's line lies in Document1
    // A sheet belongs to the document but is not a drawing object, so it is refused with the same
    // error as a foreign object or null.
    EXPECT_EQ(ErrorNumberOf([&] { selection->Add(clean); }), 5);
    EXPECT_EQ(ErrorNumberOf([&] { selection->Add(nullptr); }), 5);
    EXPECT_EQ(selection->Count(), 0);
}

}  // namespace
