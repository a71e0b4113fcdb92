/*
 * Tests the tree of application, document, sheet, drawing objects and their members: parents, type
 * codes, names, lookups, layers and deletion. The tests start from the tree the fixture builds, in
 * which Document1 holds Sheet1, and Sheet1 holds four drawing objects, among them the symbol Pump1
 * with its member Body. Failures are compared by error number, since callers tell a wrong name, a
 * wrong position, a missing member and a null object apart by it.
 */
#include <span>

#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"
#include "tests/support/ErrorNumber.h"

namespace {

using EngineTreeTest = EngineFixture;

TEST_F(EngineTreeTest, ParentChainRunsFromAMemberUpToTheApplication) {
    std::vector<std::string> names;
    std::shared_ptr<IRuzObject> step = body;
    // The walk ends at the null parent of the application, so the application's own name is the
    // last one collected. A link that skipped a level would shorten the list.
    for (; step; step = step->Parent()) {
        names.push_back(step->name());
        EXPECT_EQ(step->Application().get(), static_cast<IRuzApplication*>(engine.get()));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Body", "Pump1", "Sheet1", "Document1", engine->name()}));
    EXPECT_EQ(engine->Parent(), nullptr);
}

// Pairs the first eight hex digits of a class identifier with the type code, which holds the same
// 32 bits read as a signed number. 719C2A5E gives 1906059870, while AB7A1700 has its top bit set
// and gives -1418062080.
struct KindCase {
    const char* hex;  // as the engine's class identifiers begin
    int32_t type;
};

TEST_F(EngineTreeTest, EveryKindReportsItsSignedTypeCode) {
    const KindCase kinds[] = {
        {"AB7A1700", ruzApplication}, {"7EFFBE60", ruzDocument},       {"E9ADFE32", ruzHXDocument},
        {"3D4773E0", ruzSheet},       {"719C2A5E", ruzSymbol2d},       {"D69F42DF", ruzSmartLabel2d},
        {"D1E93B31", ruzConnector2d}, {"777A6860", ruzTextBox},        {"98F8BC10", ruzPoint2d},
        {"2D4E13C0", ruzLine2d},      {"9D650A00", ruzArc2d},          {"902AD280", ruzCircle2d},
        {"A3494010", ruzEllipse2d},   {"DE359E40", ruzEllipticalArc2d}, {"F875B4A0", ruzLineString2d},
        {"3643B830", ruzRectangle2d},
    };
    for (const auto& kind : kinds) {
        // Parsed and compared as unsigned, because codes from 80000000 up do not fit a signed
        // 32-bit integer.
        const uint32_t bits = static_cast<uint32_t>(std::stoul(kind.hex, nullptr, 16));
        EXPECT_EQ(static_cast<uint32_t>(kind.type), bits) << kind.hex;
    }
    EXPECT_EQ(ruzSymbol2d, 1906059870);
    EXPECT_EQ(ruzApplication, -1418062080);

    EXPECT_EQ(engine->Type(), ruzApplication);
    EXPECT_EQ(document->Type(), ruzDocument);
    EXPECT_EQ(engine->AddDocument(ruzHXDocument)->Type(), ruzHXDocument);
    EXPECT_EQ(sheet->Type(), ruzSheet);
    // Skips the application, the two document kinds and the sheet, which cannot be added to a
    // sheet. The order of the table therefore matters: kinds that are not drawing objects must
    // stay in the first four rows.
    for (const auto& kind : std::span(kinds).subspan(4)) {
        auto object = sheet->AddObjectByClassId("{" + std::string(kind.hex) + "-7717-11D1-9790-08003655F302}");
        EXPECT_EQ(object->Type(), kind.type) << kind.hex;
        EXPECT_EQ(object->Parent().get(), static_cast<IRuzObject*>(sheet.get()));
    }
}

TEST_F(EngineTreeTest, AddingByClassIdentifierNeedsADrawingObjectClass) {
    auto added = sheet->AddObjectByClassId("{D69F42DF-7717-11D1-9790-08003655F302}");
    EXPECT_NE(RuzAs<IRuzSmartLabel>(added), nullptr);
    // In turn a sheet's code, text that is no identifier, nothing at all, and a valid beginning
    // without the rest. The last shows that the first eight digits alone are not enough.
    for (const char* classId : {"{3D4773E0-0000-0000-0000-000000000000}", "{XYZ}", "", "{D69F42DF}"})
        EXPECT_EQ(ErrorNumberOf([&] { sheet->AddObjectByClassId(classId); }), 5) << classId;
}

TEST_F(EngineTreeTest, NewObjectsGetFreshNamesUniqueAmongTheirSiblings) {
    EXPECT_EQ(sheet->Add(ruzLine2d)->name(), "Line2");  // Line1 is taken
    EXPECT_EQ(sheet->Add(ruzLine2d)->name(), "Line3");
    EXPECT_EQ(pump->Add(ruzLine2d)->name(), "Line1");   // another parent, other siblings
    EXPECT_EQ(document->AddSheet()->name(), "Sheet2");
    EXPECT_EQ(engine->AddDocument()->name(), "Document2");

    // Names clash without regard to case, so "PUMP1" collides with Pump1.
    EXPECT_EQ(ErrorNumberOf([&] { sheet->Add(ruzCircle2d, "PUMP1"); }), 457);
    // The four original objects plus Line2 and Line3. The refused circle left nothing behind, and
    // the line added to the pump counts only there.
    EXPECT_EQ(sheet->DrawingObjects()->Count(), 6);
}

TEST_F(EngineTreeTest, CollectionsFindObjectsByNameAndByPosition) {
    auto objects = sheet->DrawingObjects();
    EXPECT_EQ(objects->Count(), 4);
    EXPECT_EQ(objects->Item("pump1").get(), static_cast<IRuzObject*>(pump.get()));
    EXPECT_EQ(objects->Item(2).get(), static_cast<IRuzObject*>(label.get()));
    EXPECT_EQ(RuzAs<IRuzSymbol>(objects->Item(1))->DrawingObjects()->Item("Nozzle").get(), nozzle.get());
    EXPECT_EQ(label->DrawingObjects()->Item(1).get(), text.get());
    EXPECT_EQ(document->Sheets()->Item("SHEET1").get(), static_cast<IRuzObject*>(sheet.get()));
    EXPECT_EQ(engine->Documents()->Item(1).get(), static_cast<IRuzObject*>(document.get()));

    // An unknown name gives 5 and a position outside 1 to Count gives 9, so a caller can tell the
    // two kinds of failed lookup apart.
    EXPECT_EQ(ErrorNumberOf([&] { objects->Item("Missing"); }), 5);
    EXPECT_EQ(ErrorNumberOf([&] { objects->Item(0); }), 9);
    EXPECT_EQ(ErrorNumberOf([&] { objects->Item(5); }), 9);
}

TEST_F(EngineTreeTest, AMemberAKindLacksFailsLikeALateBoundCall) {
    const std::shared_ptr<IRuzObject> plain = line;
    // A conversion to an interface the object does not have gives 438, while a null object gives
    // 91, whatever interface is asked for.
    EXPECT_EQ(ErrorNumberOf([&] { RuzAs<IRuzSymbol>(plain); }), 438);
    EXPECT_EQ(ErrorNumberOf([&] { RuzAs<IRuzDocument>(std::shared_ptr<IRuzObject>(sheet)); }), 438);
    EXPECT_EQ(ErrorNumberOf([&] { RuzAs<IRuzSymbol>(std::shared_ptr<IRuzObject>()); }), 91);
    EXPECT_NE(RuzAs<IRuzContainer>(std::shared_ptr<IRuzObject>(label)), nullptr);
}

TEST_F(EngineTreeTest, LayersAreReadAndSet) {
    EXPECT_EQ(line->Layer(), EngineObject::kDefaultLayer);
    line->SetLayer("_Pending");
    EXPECT_EQ(line->Layer(), "_Pending");
    EXPECT_EQ(body->Layer(), EngineObject::kDefaultLayer);
}

TEST_F(EngineTreeTest, DeletingAnObjectTakesItAndItsMembersOutOfTheTree) {
    pump->Delete();
    EXPECT_EQ(sheet->DrawingObjects()->Count(), 3);
    EXPECT_EQ(ErrorNumberOf([&] { sheet->DrawingObjects()->Item("Pump1"); }), 5);
    // The test still holds pump and body, so the objects exist in memory after the deletion, but
    // calls on them must fail. The body fails too, although only its parent was deleted.
    EXPECT_EQ(ErrorNumberOf([&] { pump->Type(); }), kEngineCallFailed);
    EXPECT_EQ(ErrorNumberOf([&] { body->Parent(); }), kEngineCallFailed);
    EXPECT_EQ(sheet->Add(ruzSymbol2d, "Pump1")->name(), "Pump1");  // the name is free again

    // The application and documents are part of the tree but do not support Delete, and the
    // attempt must leave the document in its collection.
    EXPECT_EQ(ErrorNumberOf([&] { engine->Delete(); }), 438);
    EXPECT_EQ(ErrorNumberOf([&] { document->Delete(); }), 438);
    EXPECT_EQ(engine->Documents()->Count(), 1);
}

TEST_F(EngineTreeTest, DeletingTheActiveSheetActivatesTheFirstOneLeft) {
    auto second = document->AddSheet("Second");
    document->Activate(second);
    EXPECT_EQ(document->ActiveSheet().get(), static_cast<IRuzSheet*>(second.get()));
    second->Delete();
    EXPECT_EQ(document->ActiveSheet().get(), static_cast<IRuzSheet*>(sheet.get()));
    // With no sheet left there is nothing to activate, so callers must expect a null active sheet.
    sheet->Delete();
    EXPECT_EQ(document->ActiveSheet(), nullptr);
}

}  // namespace
