/*
 * Pins down how KeyedCollection finds, refuses and removes items, by key regardless of case and by
 * position counted from 1. Each test fills a collection of its own, so no state passes between
 * them. Failures are told apart by number through ErrorNumberOf: 457 for a key already taken, 5
 * for a missing key, 9 for a position out of range.
 */
#include <gtest/gtest.h>

#include "tests/support/ErrorNumber.h"

#include "platform/automation/KeyedCollection.h"

namespace {

TEST(KeyedCollectionTest, FindsKeysWithoutRegardToCaseAndKeepsInsertionOrder) {
    KeyedCollection<std::string> collection;
    collection.Add("first", "abc");
    collection.Add("second", "Zed");
    collection.Add("third");
    EXPECT_EQ(collection.Item("ABC"), "first");
    EXPECT_EQ(collection.Item("zED"), "second");
    EXPECT_EQ(collection.Item(1), "first");
    EXPECT_EQ(collection.Item(3), "third");
    EXPECT_TRUE(collection.Exists("aBc"));
}

TEST(KeyedCollectionTest, FailsOnDuplicateOrMissingKeysAndBadPositions) {
    KeyedCollection<int> collection;
    collection.Add(1, "abc");
    EXPECT_EQ(ErrorNumberOf([&] { collection.Add(2, "ABC"); }), 457);
    // A refused Add must leave nothing behind, so the count stays at 1.
    EXPECT_EQ(collection.Count(), 1);
    EXPECT_EQ(ErrorNumberOf([&] { collection.Item("missing"); }), 5);
    // With one item only position 1 is valid, so 0 and 2 probe both edges.
    EXPECT_EQ(ErrorNumberOf([&] { collection.Item(0); }), 9);
    EXPECT_EQ(ErrorNumberOf([&] { collection.Item(2); }), 9);
}

TEST(KeyedCollectionTest, RemovingAnItemKeepsTheOthersFindable) {
    KeyedCollection<int> collection;
    collection.Add(1, "a");
    collection.Add(2, "b");
    collection.Add(3, "c");
    collection.Remove("A");
    EXPECT_EQ(collection.Item("c"), 3);
    EXPECT_EQ(collection.Item(1), 2);
    // Values 2 and 3 are left, so position 2 holds the item keyed "c", not the item whose value is
    // 2.
    collection.Remove(2);
    EXPECT_EQ(collection.Count(), 1);
    EXPECT_FALSE(collection.Exists("c"));
    collection.Add(4, "c");  // the key is free again
    EXPECT_EQ(collection.Item(2), 4);
}

// Small collections compare keys in place, larger ones through an index: both must agree, also
// across the size where the index is built and after removals that shift the later items.
TEST(KeyedCollectionTest, KeysAreFoundAlikeBelowAndAboveTheIndexedSize) {
    KeyedCollection<int> collection;
    // Going three past the threshold makes the checks in the loop run before, at and after the
    // size where the index comes in.
    const int32_t size = static_cast<int32_t>(KeyedCollection<int>::kIndexedFrom) + 3;
    for (int32_t i = 1; i <= size; ++i) {
        collection.Add(i, "Key" + std::to_string(i));
        // This key was added first, so it is lost if building the index skips the items already
        // present.
        EXPECT_EQ(collection.Item("KEY1"), 1);
        EXPECT_EQ(collection.Item("key" + std::to_string(i)), i);
        EXPECT_EQ(ErrorNumberOf([&] { collection.Add(0, "kEy" + std::to_string(i)); }), 457);
    }
    collection.Add(0);  // an item without a key
    collection.Remove("key2");
    EXPECT_EQ(collection.Item("Key3"), 3);
    // Key and position part here: with 2 removed the values run 1, 3, 4, so position 2 holds 3.
    EXPECT_EQ(collection.Item(2), 3);
    EXPECT_FALSE(collection.Exists("key2"));
    EXPECT_EQ(collection.Item("key" + std::to_string(size)), size);
    EXPECT_EQ(ErrorNumberOf([&] { collection.Item("key2"); }), 5);
    collection.Clear();
    collection.Add(7, "key2");
    EXPECT_EQ(collection.Item("KEY2"), 7);
}

}  // namespace
