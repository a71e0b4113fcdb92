/*
 * Exercises a sheet's layers, layer groups, display overrides and labels, and the line styles of
 * its document. GoogleTest builds a new fixture for each test, so a test starts from the fixture's
 * own objects and sees nothing another test made. Calls meant to fail run inside a lambda, and the
 * error number it yields is compared.
 */
#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"
#include "tests/support/ErrorNumber.h"

namespace {

using EngineLayerTest = EngineFixture;

TEST_F(EngineLayerTest, LayersAreActivatedAndDeletedAndLeaveTheirGroups) {
    auto layers = sheet->Layers();
    EXPECT_EQ(layers->ActiveLayer()->Name(), "Default");
    auto valves = layers->Add("Valves");
    EXPECT_TRUE(valves->Displayed());
    EXPECT_TRUE(valves->Locatable());
    valves->Activate();
    EXPECT_EQ(layers->ActiveLayer(), valves);

    // Group names match without regard to case: "_hxnoedit" finds the group, and adding
    // "_HXNoEdit" fails with 457 as a duplicate. Looking up an unknown name gives null, not an
    // error.
    auto group = sheet->LayerGroups()->Add("_HXNOEDIT");
    EXPECT_EQ(sheet->LayerGroups()->Item("_hxnoedit"), group);
    EXPECT_EQ(sheet->LayerGroups()->Item("_HXHIDDEN"), nullptr);
    EXPECT_EQ(ErrorNumberOf([&] { sheet->LayerGroups()->Add("_HXNoEdit"); }), 457);
    group->Add(layers->Item("Default"));
    group->Add(valves);
    // Adding a layer the group already holds changes nothing, so the count stays at 2.
    group->Add(valves);
    EXPECT_EQ(group->Count(), 2);

    // Deleting the active layer leaves no layer active; "Default" does not take over. The layer
    // also leaves the group, and the remaining one is then removed by its position, counted from
    // 1.
    valves->Delete();
    EXPECT_EQ(layers->Item("Valves"), nullptr);
    EXPECT_EQ(layers->ActiveLayer(), nullptr);
    EXPECT_EQ(group->Count(), 1);
    group->Remove(1);
    EXPECT_EQ(group->Count(), 0);
    EXPECT_EQ(ErrorNumberOf([&] { group->Remove(1); }), 9);
}

TEST_F(EngineLayerTest, AnOverrideEntryReplacesTheOneOfTheSameTargetAndKind) {
    EXPECT_EQ(ErrorNumberOf([&] { sheet->DisplayOverrides(); }), 91);
    EXPECT_TRUE(sheet->CreateDisplayOverrides());
    EXPECT_FALSE(sheet->CreateDisplayOverrides());
    auto table = sheet->DisplayOverrides();
    table->Add("Valves", 3, 1, 0.0, "", true, true, 8);
    table->Add("_HXNOEDIT", 5, 2, 0.5, "_HXNOEDIT", true, false, 11);
    // Same target in another case and same kind 3, so this takes the first entry's place and
    // brings its own spelling and color. The next call has kind 5 and therefore becomes a third
    // entry.
    table->Add("VALVES", 3, 4, 0.0, "", true, false, 8);
    table->Add("Valves", 5, 5, 0.0, "", true, false, 8);
    const std::vector<EngineDisplayOverride> expected = {
        {"VALVES", 3, 4, 0.0, "", true, false, 8},
        {"_HXNOEDIT", 5, 2, 0.5, "_HXNOEDIT", true, false, 11},
        {"Valves", 5, 5, 0.0, "", true, false, 8},
    };
    EXPECT_EQ(sheet->OverrideTable()->Entries(), expected);

    // Drops both entries of kind 5 and keeps "VALVES" of kind 3. "Pipes" then comes second, and
    // "valves" replaces the first entry, whose color becomes 7.
    table->Clear(5);
    table->Add("Pipes", 3, 6, 0.0, "", true, true, 8);
    table->Add("valves", 3, 7, 0.0, "", true, true, 8);
    ASSERT_EQ(sheet->OverrideTable()->Entries().size(), 2u);
    EXPECT_EQ(sheet->OverrideTable()->Entries()[0].Color, 7);
}

TEST_F(EngineLayerTest, ALabelTakesItsMembersToItsLayerAndCountsItsLeaders) {
    auto leader = sheet->Add(ruzLine2d, "Leader1");
    label->AddLeader(leader);
    label->SetLayer("Valves");
    EXPECT_EQ(text->Layer(), "Valves");
    // The layer passes to the label's text but not to its leader, which keeps its own.
    EXPECT_EQ(leader->Layer(), "Default");
    EXPECT_EQ(label->LeaderCount(), 1);
    EXPECT_EQ(label->Leader(1), leader);
    leader->Delete();
    EXPECT_EQ(label->LeaderCount(), 0);
}

TEST_F(EngineLayerTest, LinearStylesAreAddedOnABaseOfTheDocument) {
    auto styles = document->LinearStyles();
    auto style = styles->Add("_HXNOEDIT", styles->Item("Normal"));
    EXPECT_EQ(style->BaseStyle(), styles->Item("Normal"));
    EXPECT_EQ(styles->Add("Plain", nullptr)->BaseStyle(), nullptr);
    EXPECT_EQ(ErrorNumberOf([&] { styles->Add("_hxnoedit", nullptr); }), 457);
}

}  // namespace
