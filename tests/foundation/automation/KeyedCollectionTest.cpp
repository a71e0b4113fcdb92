#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/ErrorNumber.h"

#include "foundation/automation/KeyedCollection.h"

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
    EXPECT_EQ(collection.Count(), 1);
    EXPECT_EQ(ErrorNumberOf([&] { collection.Item("missing"); }), 5);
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
    const int32_t size = static_cast<int32_t>(KeyedCollection<int>::kIndexedFrom) + 3;
    for (int32_t i = 1; i <= size; ++i) {
        collection.Add(i, "Key" + std::to_string(i));
        EXPECT_EQ(collection.Item("KEY1"), 1);
        EXPECT_EQ(collection.Item("key" + std::to_string(i)), i);
        EXPECT_EQ(ErrorNumberOf([&] { collection.Add(0, "kEy" + std::to_string(i)); }), 457);
    }
    collection.Add(0);  // an item without a key
    collection.Remove("key2");
    EXPECT_EQ(collection.Item("Key3"), 3);
    EXPECT_EQ(collection.Item(2), 3);
    EXPECT_FALSE(collection.Exists("key2"));
    EXPECT_EQ(collection.Item("key" + std::to_string(size)), size);
    EXPECT_EQ(ErrorNumberOf([&] { collection.Item("key2"); }), 5);
    collection.Clear();
    collection.Add(7, "key2");
    EXPECT_EQ(collection.Item("KEY2"), 7);
}

// Room made ahead, below and above the indexed size, takes the additions without moving, and every
// key stays findable across it.
TEST(KeyedCollectionTest, RoomMadeAheadTakesTheAdditionsAndKeepsKeysFindable) {
    for (const int before : {3, 40, 300}) {
        SCOPED_TRACE(before);
        KeyedCollection<int> collection;
        for (int i = 0; i < before; ++i) collection.Add(i, "k" + std::to_string(i));
        collection.ReserveMore(100);
        const auto* storage = collection.Entries().data();
        for (int i = before; i < before + 100; ++i) {
            EXPECT_FALSE(collection.Full());
            collection.Add(i, "k" + std::to_string(i));
        }
        EXPECT_EQ(collection.Entries().data(), storage);
        for (int i = 0; i < before + 100; ++i) EXPECT_EQ(collection.Item("K" + std::to_string(i)), i);
        EXPECT_FALSE(collection.Exists("k" + std::to_string(before + 100)));
    }
}

// Removals from an indexed collection, from its end (as a queue empties), its start and its middle,
// must leave every other key findable at its shifted position.
TEST(KeyedCollectionTest, IndexedKeysSurviveRemovalsInAnyOrder) {
    KeyedCollection<int> collection;
    for (int i = 0; i < 300; ++i) collection.Add(i, "k" + std::to_string(i));
    std::vector<int> kept(300);
    for (int i = 0; i < 300; ++i) kept[static_cast<size_t>(i)] = i;
    const auto remove = [&](int value) {
        collection.Remove("K" + std::to_string(value));
        kept.erase(std::find(kept.begin(), kept.end(), value));
    };
    for (int value = 299; value > 280; --value) remove(value);
    for (int value = 0; value < 20; ++value) remove(value);
    for (int value = 21; value < 280; value += 3) remove(value);
    ASSERT_EQ(collection.Count(), static_cast<int32_t>(kept.size()));
    for (size_t i = 0; i < kept.size(); ++i) {
        const std::string key = "k" + std::to_string(kept[i]);
        EXPECT_EQ(collection.Item(key), kept[i]) << key;
        EXPECT_EQ(collection.Item(static_cast<int32_t>(i + 1)), kept[i]);
    }
    EXPECT_FALSE(collection.Exists("k21"));
    collection.Add(21, "K21");
    EXPECT_EQ(collection.Item("k21"), 21);
}

// Removals leave holes until an order is asked for: keys, additions and the count must not see them,
// and the order must come out as if every removal had closed up at once.
TEST(KeyedCollectionTest, RemovalsBetweenAdditionsKeepTheOrderWhenItIsAskedFor) {
    for (const int size : {10, 300}) {
        SCOPED_TRACE(size);
        KeyedCollection<int> collection;
        std::vector<int> model;
        int next = 0;
        for (; next < size; ++next) {
            collection.Add(next, "k" + std::to_string(next));
            model.push_back(next);
        }
        unsigned state = 7;
        for (int step = 0; step < 4 * size; ++step) {
            state = state * 1103515245u + 12345u;
            if (state % 3 != 0 && !model.empty()) {
                const int value = model[(state >> 8) % model.size()];
                collection.Remove("K" + std::to_string(value));
                model.erase(std::find(model.begin(), model.end(), value));
            } else {
                collection.Add(next, "k" + std::to_string(next));
                model.push_back(next++);
            }
            ASSERT_EQ(collection.Count(), static_cast<int32_t>(model.size()));
            if (!model.empty()) {
                EXPECT_EQ(collection.Item("K" + std::to_string(model.back())), model.back());
            }
        }
        EXPECT_EQ(collection.Values(), model);
        for (size_t i = 0; i < model.size(); ++i) EXPECT_EQ(collection.Item(static_cast<int32_t>(i + 1)), model[i]);
        for (size_t i = 0; i < model.size(); ++i) {
            EXPECT_EQ(collection.PositionOfKey("k" + std::to_string(model[i])), static_cast<int32_t>(i + 1));
        }
    }
}

}  // namespace
