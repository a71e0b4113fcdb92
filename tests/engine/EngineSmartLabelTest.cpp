/*
 * Checks how a smart label keeps its targets, its glue settings and its symbol. Targets form a
 * list without gaps, numbered from 1, that follows deletions in the drawing. The symbol is
 * different, as the label becomes its parent and takes it off the sheet.
 */
#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"
#include "tests/support/ErrorNumber.h"

namespace {

using EngineSmartLabelTest = EngineFixture;

std::string Targets(IRuzSmartLabel& label) {
    std::string out;
    for (int32_t i = 1; i <= label.TargetCount(); ++i) {
        if (i > 1) out += ' ';
        out += label.Target(i)->name();
    }
    return out;
}

TEST_F(EngineSmartLabelTest, TargetsAreAddedOnceReplacedAndRemovedByPosition) {
    label->AddTarget(pump);
    label->AddTarget(line);
    label->AddTarget(pump);
    EXPECT_EQ(Targets(*label), "Pump1 Line1");
    label->SetTarget(1, connector);
    EXPECT_EQ(Targets(*label), "Connector1 Line1");
    // Setting null removes the entry and the later ones move down. Counting upwards, position 2
    // would be gone once position 1 was removed.
    for (int32_t i = label->TargetCount(); i >= 1; --i) label->SetTarget(i, nullptr);  // last to first
    EXPECT_EQ(label->TargetCount(), 0);

    EXPECT_EQ(ErrorNumberOf([&] { label->Target(1); }), 9);
    // SetTarget only replaces, so on an empty list even position 1 is out of range and raises 9.
    EXPECT_EQ(ErrorNumberOf([&] { label->SetTarget(1, pump); }), 9);
    EXPECT_EQ(ErrorNumberOf([&] { label->AddTarget(nullptr); }), 5);
}

TEST_F(EngineSmartLabelTest, ADeletedTargetDropsOut) {
    label->AddTarget(body);
    label->AddTarget(line);
    // The body belongs to the pump and goes with it, so the target drops out although it was not
    // deleted itself.
    pump->Delete();
    EXPECT_EQ(Targets(*label), "Line1");
}

TEST_F(EngineSmartLabelTest, GlueSettingsAreKeptAsGiven) {
    label->SetFloating(false);
    label->SetGlueKind(2);
    label->SetRotation(0.5);
    label->SetReflected(true);
    label->SetOrigin(3, 4);
    // An empty and a Null variant both read back as 0.
    label->SetAttachPoint(3, Variant(), Variant::Null());
    label->SetGlued(true);
    label->SetFrozen(false);
    const auto& glue = label->Glue();
    EXPECT_FALSE(glue.Floating);
    EXPECT_EQ(glue.GlueKind, 2);
    EXPECT_EQ(glue.Rotation, 0.5);
    EXPECT_TRUE(glue.Reflected);
    EXPECT_EQ(glue.Origin, (Point2{3, 4}));
    EXPECT_EQ(glue.AttachKind, 3);
    EXPECT_EQ(glue.AttachFirst.ToDouble(), 0);
    EXPECT_EQ(glue.AttachSecond.ToDouble(), 0);
    EXPECT_TRUE(glue.Glued);
    EXPECT_FALSE(glue.Frozen);
    label->SetAttachPoint(2, 1.5, 7);
    EXPECT_EQ(label->Glue().AttachFirst.ToDouble(), 1.5);
}

TEST_F(EngineSmartLabelTest, ALabelTakesOverItsSymbolWithEverythingTheSymbolHolds) {
    label->SetSymbol(pump);
    EXPECT_EQ(pump->Parent(), label);
    EXPECT_EQ(label->HeldObjects().Item("Pump1"), pump);
    // The symbol is moved, not shared, so the sheet must no longer list it.
    EXPECT_FALSE(sheet->HeldObjects().Exists("Pump1"));
    EXPECT_EQ(body->Parent(), pump);
    EXPECT_EQ(body->name(), "Body");  // still callable: nothing was detached on the way

    EXPECT_EQ(ErrorNumberOf([&] { label->SetSymbol(nullptr); }), 5);
}

}  // namespace
