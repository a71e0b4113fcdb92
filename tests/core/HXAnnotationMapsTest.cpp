/*
 * Checks the two levels of annotation bookkeeping: an HXAnnotationMap pairs server references with
 * client ids, and HXAnnotationMaps holds such maps under a key. Both are searched by text,
 * ignoring letter case, or by a position that starts at 1, and both answer an absent entry with
 * null or by doing nothing. They differ on duplicates: adding a present reference to a map updates
 * its entry, while adding a map under a used key fails.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "core/HXAnnotationMaps.h"
#include "tests/support/ErrorNumber.h"
#include "tests/support/TestPlatform.h"

namespace {

// The map as one line: "reference=client id" per entry, in order.
std::string Render(const HXAnnotationMap& map) {
    std::string text;
    // Entries come in the order they were added, so comparing the text also checks order and the
    // stored spelling of each reference.
    for (const auto& entry : map.NewEnum())
        text += (text.empty() ? "" : " ") + entry->ServerReference() + "=" + entry->ClientId();
    return text;
}

class HXAnnotationMapTest : public PlatformTest {
protected:
    HXAnnotationMapTest() {
        map.Initialize("D1!2", "App!Doc1");
        // Two entries, at positions 1 and 2. The second is stored in lower case so that the tests
        // can ask for it as "AB7".
        map.Add("101", "App!Doc1!S1");
        map.Add("ab7", "App!Doc1!S2");
    }
    HXAnnotationMap map;
};

TEST_F(HXAnnotationMapTest, AddingAPresentReferenceUpdatesItsOneEntry) {
    // Null tells the caller that no entry was created. The update keeps the entry's place and its
    // first spelling, "ab7".
    EXPECT_EQ(map.Add("AB7", "App!Doc1!S9"), nullptr);
    const auto added = map.Add("102", "App!Doc1!S3");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->ServerReference(), "102");
    EXPECT_EQ(Render(map), "101=App!Doc1!S1 ab7=App!Doc1!S9 102=App!Doc1!S3");
}

TEST_F(HXAnnotationMapTest, ChangeUpdatesOnlyAPresentReference) {
    map.Change("AB7", "App!Doc1!S8");
    map.Change("999", "App!Doc1!S9");
    EXPECT_EQ(Render(map), "101=App!Doc1!S1 ab7=App!Doc1!S8");
}

TEST_F(HXAnnotationMapTest, LookupsIgnoreLetterCaseAndGiveNothingForAbsentReferences) {
    // Text and position lead to the same entry.
    EXPECT_EQ(map.Item("AB7"), map.Item(2));
    EXPECT_EQ(map.Item("Ab7")->ClientId(), "App!Doc1!S2");
    EXPECT_EQ(map.Item("999"), nullptr);
    // With two entries, 0 and 3 are the positions just outside the range.
    EXPECT_EQ(map.Item(0), nullptr);
    EXPECT_EQ(map.Item(3), nullptr);
}

TEST_F(HXAnnotationMapTest, RemovingAnAbsentReferenceChangesNothingAndReportsNothing) {
    map.Remove("999");
    map.Remove(3);
    EXPECT_EQ(map.Count(), 2);
    map.Remove("AB7");
    // "101" is still at position 1 after the other entry has gone, so this empties the map.
    map.Remove(1);
    EXPECT_EQ(map.Count(), 0);
    EXPECT_TRUE(platform.Trace().Records().empty());
}

TEST_F(HXAnnotationMapTest, AnItemWithoutAServerReferenceGetsNoEntry) {
    // An empty reference is refused rather than stored, so later lookups of "" cannot find an
    // unrelated item.
    EXPECT_EQ(map.Add("", "App!Doc1!S5"), nullptr);
    map.Change("", "App!Doc1!S6");
    EXPECT_EQ(map.Item(""), nullptr);
    EXPECT_EQ(Render(map), "101=App!Doc1!S1 ab7=App!Doc1!S2");
}

TEST(HXAnnotationMapsTest, AddingAMapUnderAUsedKeyFailsAndKeepsTheFirst) {
    HXAnnotationMaps maps;
    const auto first = maps.Add("D1!2", "App!Doc1");
    EXPECT_EQ(first->ServerReference(), "D1!2");
    EXPECT_EQ(first->ClientId(), "App!Doc1");
    EXPECT_EQ(first->Count(), 0);
    // The key differs from the first only in case, yet it counts as used. The failed call must
    // leave the count and the first map as they were.
    EXPECT_EQ(ErrorNumberOf([&] { maps.Add("d1!2", "App!Doc2"); }), AutomationErrors::KeyAlreadyUsed);
    EXPECT_EQ(maps.Count(), 1);
    EXPECT_EQ(maps.Item("D1!2"), first);
}

TEST(HXAnnotationMapsTest, MapsAreFoundByKeyOrPositionAndAbsentOnesAreIgnored) {
    HXAnnotationMaps maps;
    const auto first = maps.Add("D1!2", "App!Doc1");
    const auto second = maps.Add("D2", "App!Doc2");
    EXPECT_EQ(maps.Item("d2"), second);
    EXPECT_EQ(maps.Item(1), first);
    EXPECT_EQ(maps.Item("D3"), nullptr);
    EXPECT_EQ(maps.Item(3), nullptr);
    // Neither an unknown key nor position 0 removes anything. Only the last call does, matching
    // "D1!2" despite its case.
    maps.Remove("D3");
    maps.Remove(0);
    maps.Remove("d1!2");
    EXPECT_EQ(maps.NewEnum(), (std::vector<std::shared_ptr<HXAnnotationMap>>{second}));
}

TEST(HXAnnotationMapsTest, TheKeyJoinsReferenceAndStatus) {
    // The "!" appears only when there is a status, and without a reference the key is empty
    // whatever the status.
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"D1", "", "D1"},
        {"D1", "2", "D1!2"},
        {"", "2", ""},
    };
    for (const auto& [reference, status, key] : cases) EXPECT_EQ(HXAnnotationMaps::Key(reference, status), key);
}

}  // namespace
