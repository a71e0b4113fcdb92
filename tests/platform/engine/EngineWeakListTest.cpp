/*
 * Tests EngineWeakList, an ordered list that holds each object at most once and does not keep it
 * alive. Each test repeats the same steps for a short and a long list. Beside the list most of
 * them keep a plain vector, apply the matching change to it by hand, and compare the two as
 * strings of names, so a wrong order shows up as well as a wrong member.
 */
#include <gtest/gtest.h>

#include "platform/engine/EngineWeakList.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ErrorNumber.h"

namespace {

using EngineWeakListTest = EngineFixture;

// Lists short enough to scan and long enough to be indexed behave alike.
const int kSizes[] = {5, 40};

std::vector<std::shared_ptr<EngineObject>> Lines(EngineSheet& sheet, int count) {
    std::vector<std::shared_ptr<EngineObject>> lines;
    for (int i = 0; i < count; ++i) lines.push_back(sheet.Add(ruzLine2d));
    return lines;
}

// Reads through Count and At, so each comparison also checks the lookup of every position from 1
// to the end.
std::string Names(EngineWeakList<EngineObject>& list) {
    std::string out;
    for (int32_t i = 1; i <= list.Count(); ++i) out += list.At(i)->NameText() + " ";
    return out;
}

std::string Names(const std::vector<std::shared_ptr<EngineObject>>& objects) {
    std::string out;
    for (const auto& object : objects) out += object->NameText() + " ";
    return out;
}

TEST_F(EngineWeakListTest, PositionsFollowAdditionsRemovalsAndDeletionsInOrder) {
    for (const int size : kSizes) {
        SCOPED_TRACE(size);
        auto lines = Lines(*sheet, size);
        EngineWeakList<EngineObject> list;
        for (const auto& line : lines) list.Add(line);
        list.Add(lines[1]);  // at most once
        ASSERT_EQ(Names(list), Names(lines));

        list.Remove(lines.back());  // from the end
        list.Remove(lines[1]);  // from the middle
        lines[2]->DeleteByUser();  // gone from the drawing
        list.Remove(sheet->Add(ruzLine2d));  // never there
        lines.pop_back();
        // Drops the entries at indexes 1 and 2, removed and deleted above. Of five lines, indexes
        // 0 and 3 are left once the last one is popped.
        lines.erase(lines.begin() + 1, lines.begin() + 3);
        EXPECT_EQ(Names(list), Names(lines));
        EXPECT_EQ(Names(list.Live()), Names(lines));

        // Adding an object that is already listed must leave it in first place, not move it to the
        // end; only the fresh line below is appended.
        list.Add(lines[0]);
        const auto fresh = sheet->Add(ruzLine2d);
        list.Add(fresh);
        lines.push_back(fresh);
        EXPECT_EQ(Names(list), Names(lines));
        for (const int32_t outside : {0, list.Count() + 1})
            EXPECT_EQ(ErrorNumberOf([&] { list.At(outside); }), 9) << outside;
    }
}

TEST_F(EngineWeakListTest, AnObjectDestroyedWithoutBeingDeletedDropsOutAndItsAddressCountsForNoOther) {
    for (const int size : kSizes) {
        SCOPED_TRACE(size);
        const auto lines = Lines(*sheet, size);
        EngineWeakList<IRuzObject> list;
        for (const auto& line : lines) list.Add(line);
        const auto calls = std::make_shared<EngineCalls>();
        // Made without a sheet, so this pointer is its only owner and the reset below really
        // destroys it, with no call to Remove or DeleteByUser to tell the list.
        auto loose = std::make_shared<EngineObject>(calls, engine, ruzLine2d);
        list.Add(loose);
        ASSERT_EQ(list.Count(), size + 1);
        loose.reset();
        EXPECT_EQ(list.Count(), size);
        // Another object may be made where the gone one was: it is new to the list.
        auto next = std::make_shared<EngineObject>(calls, engine, ruzLine2d);
        list.Add(next);
        // An entry matched by address alone could mistake the new object for the destroyed one and
        // leave the count at size.
        EXPECT_EQ(list.Count(), size + 1);
        EXPECT_EQ(list.At(size + 1), next);
    }
}

TEST_F(EngineWeakListTest, ReplacingPutsTheObjectAtThePositionAndKeepsItThereOnly) {
    for (const int size : kSizes) {
        SCOPED_TRACE(size);
        auto lines = Lines(*sheet, size);
        EngineWeakList<EngineObject> list;
        for (const auto& line : lines) list.Add(line);
        const auto other = sheet->Add(ruzLine2d);
        list.Replace(2, other);
        lines[1] = other;
        EXPECT_EQ(Names(list), Names(lines));
        // The first line leaves position 1 and everything after it moves up, so it ends at
        // position 2 and not 3. Names L1, X, L3, L4 become X, L1, L4.
        list.Replace(3, lines[0]);  // already first: leaves its old place
        lines[2] = lines[0];
        lines.erase(lines.begin());
        EXPECT_EQ(Names(list), Names(lines));
        // Replacing with null removes the entry and closes the gap.
        list.Replace(1, nullptr);
        lines.erase(lines.begin());
        EXPECT_EQ(Names(list), Names(lines));
        // The position just past the end is refused, so Replace cannot be used to append.
        EXPECT_EQ(ErrorNumberOf([&] { list.Replace(list.Count() + 1, other); }), 9);
    }
}

}  // namespace
