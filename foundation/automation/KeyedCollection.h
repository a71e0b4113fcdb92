#pragma once
// The automation model's keyed collection: items in insertion order, positions counted from 1, text
// keys compared without regard to letter case. Adding a key already present and asking for a key or
// position that is not there fail, as callers expect; Exists asks without failing.
//
// Every key's hash, letter case folded as it is hashed, is kept side by side with the others, so a
// lookup reads a few compact words rather than every entry, and compares only the entry whose hash
// matches; no folded copy of the key is made. Most collections are small (an object's attribute
// sets, a set's attributes) and scan those hashes; one that grows to kIndexedFrom items (a sheet of
// thousands of objects) gets a flat hash index and keeps it.
//
// Removing an item other than the last leaves a hole that keyed lookups and additions pass over; the
// holes are closed (and the index rebuilt) the next time an order or a position is asked for, or
// once they are half the entries. A sheet whose objects move one by one into labels thus pays once
// per walk, not once per object.
//
//   KeyedCollection<int> c;  c.Add(1, "abc");  c.Item("ABC") == 1;  c.Item(1) == 1;

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/automation/AutomationError.h"
#include "foundation/automation/ScopeGuard.h"
#include "foundation/automation/TextCase.h"
#include "foundation/automation/Variant.h"

/// The failures of a keyed collection, for the collections that keep their keys their own way.
[[noreturn]] inline void ThrowCollectionKeyUsed() {
    throw AutomationError(AutomationErrors::KeyAlreadyUsed, "Collection",
                          "This key is already associated with an element of this collection");
}
[[noreturn]] inline void ThrowCollectionKeyMissing() {
    throw AutomationError(AutomationErrors::InvalidProcedureCall, "Collection", "Invalid procedure call or argument");
}
[[noreturn]] inline void ThrowCollectionPositionMissing() {
    throw AutomationError(AutomationErrors::SubscriptOutOfRange, "Collection", "Subscript out of range");
}

template <class T>
class KeyedCollection {
public:
    struct Entry {
        std::optional<std::string> Key;  ///< as given; items may be added without one
        T Value;
    };

    int32_t Count() const { return static_cast<int32_t>(entries_.size() - holes_); }

    /// Appends an item; fails with error 457 when the key is already used.
    void Add(T value, std::optional<std::string> key = std::nullopt) {
        const uint32_t hash = key ? KeyHash(*key) : 0;
        if (key && FindIndex(*key, hash) != kNone) ThrowCollectionKeyUsed();
        hashes_.push_back(hash);
        ScopeGuard keepAligned([this] { hashes_.pop_back(); });  // should the entry fail to go in
        entries_.push_back(Entry{std::move(key), std::move(value)});
        keepAligned.Dismiss();
        if (Indexed() && entries_.size() * 2 <= slots_.size())
            IndexEntry(entries_.size() - 1);
        else if (Indexed() || entries_.size() >= kIndexedFrom)
            BuildIndex();
    }

    bool Exists(const std::string& key) const { return FindIndex(key) != kNone; }
    /// The 1-based position of the item under a key; 0 when there is none.
    int32_t PositionOfKey(const std::string& key) const {
        CloseHoles();
        const size_t index = FindIndex(key);
        return index == kNone ? 0 : static_cast<int32_t>(index + 1);
    }

    /// The item under a key; fails with error 5 when there is none.
    const T& Item(const std::string& key) const { return entries_[IndexOfKey(key)].Value; }
    T& Item(const std::string& key) { return entries_[IndexOfKey(key)].Value; }
    /// The item at a 1-based position; fails with error 9 outside 1..Count.
    const T& Item(int32_t position) const { return entries_[IndexOf(position)].Value; }
    T& Item(int32_t position) { return entries_[IndexOf(position)].Value; }

    /// The item under a key, or nothing.
    const T* Find(const std::string& key) const {
        const size_t index = FindIndex(key);
        return index == kNone ? nullptr : &entries_[index].Value;
    }
    T* Find(const std::string& key) {
        const size_t index = FindIndex(key);
        return index == kNone ? nullptr : &entries_[index].Value;
    }

    /// The item under a key or at a 1-based position, or the fallback when there is none.
    T ItemOr(const std::string& key, T fallback) const {
        const T* found = Find(key);
        return found ? *found : std::move(fallback);
    }
    T ItemOr(int32_t position, T fallback) const {
        CloseHoles();
        return HasPosition(position) ? entries_[static_cast<size_t>(position - 1)].Value : std::move(fallback);
    }

    void Remove(const std::string& key) { RemoveAt(IndexOfKey(key)); }
    void Remove(int32_t position) { RemoveAt(IndexOf(position)); }
    /// Removes the item under a key or at a position when there is one; false when there is none.
    bool RemoveIfPresent(const std::string& key) {
        const size_t index = FindIndex(key);
        if (index == kNone) return false;
        RemoveAt(index);
        return true;
    }
    bool RemoveIfPresent(int32_t position) {
        CloseHoles();
        if (!HasPosition(position)) return false;
        RemoveAt(static_cast<size_t>(position - 1));
        return true;
    }
    void Clear() {
        entries_.clear();
        hashes_.clear();
        slots_.clear();
        holes_ = 0;
    }

    const std::vector<Entry>& Entries() const {
        CloseHoles();
        return entries_;
    }
    /// The items in order, without their keys.
    std::vector<T> Values() const {
        CloseHoles();
        std::vector<T> values;
        values.reserve(entries_.size());
        for (const Entry& entry : entries_) values.push_back(entry.Value);
        return values;
    }
    auto begin() const {
        CloseHoles();
        return entries_.begin();
    }
    auto end() const {
        CloseHoles();
        return entries_.end();
    }

    /// Makes room for `extra` more items at once: adding that many moves no entry and rebuilds no
    /// index. For an owner that knows better than doubling how far the collection will grow.
    void ReserveMore(size_t extra) {
        const size_t room = entries_.size() + extra;
        entries_.reserve(room);
        hashes_.reserve(room);
        if (Indexed() && room * 2 > slots_.size()) BuildIndex(room);
    }
    /// Whether the next Add must move the entries to make room.
    bool Full() const { return entries_.size() == entries_.capacity(); }

    /// The size from which keys are found through a hash index.
    static constexpr size_t kIndexedFrom = 32;

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);
    static constexpr uint32_t kHoleHash = 0xFFFFFFFFu;

    // A slot of the index: the key's folded hash and the entry's index + 1 (0: the slot is free).
    struct Slot {
        uint32_t Hash = 0;
        uint32_t Position = 0;
    };

    bool Indexed() const { return !slots_.empty(); }

    // A table at most half full, so that probes stay short; built for twice the entries there are
    // unless told how many to expect.
    void BuildIndex() const { BuildIndex(entries_.size() * 2); }
    void BuildIndex(size_t room) const {
        size_t size = 64;
        while (size < room * 2) size *= 2;
        slots_.assign(size, Slot{});
        for (size_t i = 0; i < entries_.size(); ++i) IndexEntry(i);
    }

    void IndexEntry(size_t index) const {
        if (!entries_[index].Key) return;
        const uint32_t hash = hashes_[index];
        const size_t mask = slots_.size() - 1;
        size_t slot = hash & mask;
        while (slots_[slot].Position != 0) slot = (slot + 1) & mask;
        slots_[slot] = Slot{hash, static_cast<uint32_t>(index + 1)};
    }

    // The index of the entry under the key, letter case aside; kNone when there is none.
    size_t FindIndex(const std::string& key) const { return FindIndex(key, KeyHash(key)); }

    // A key's folded hash; the one value kept for holes is moved aside.
    static uint32_t KeyHash(std::string_view key) {
        const uint32_t hash = FoldedHash(key);
        return hash == kHoleHash ? hash - 1 : hash;
    }

    size_t FindIndex(const std::string& key, uint32_t hash) const {
        if (Indexed()) {
            const size_t mask = slots_.size() - 1;
            for (size_t slot = hash & mask; slots_[slot].Position != 0; slot = (slot + 1) & mask) {
                const size_t index = slots_[slot].Position - 1;
                if (slots_[slot].Hash == hash && EqualsIgnoringCase(*entries_[index].Key, key)) return index;
            }
            return kNone;
        }
        for (size_t i = 0; i < hashes_.size(); ++i) {
            if (hashes_[i] != hash) continue;
            const auto& entryKey = entries_[i].Key;
            if (entryKey && EqualsIgnoringCase(*entryKey, key)) return i;
        }
        return kNone;
    }

    size_t IndexOfKey(const std::string& key) const {
        const size_t index = FindIndex(key);
        if (index == kNone) ThrowCollectionKeyMissing();
        return index;
    }

    bool HasPosition(int32_t position) const { return position >= 1 && position <= Count(); }

    size_t IndexOf(int32_t position) const {
        CloseHoles();
        if (!HasPosition(position)) ThrowCollectionPositionMissing();
        return static_cast<size_t>(position - 1);
    }

    // The last entry (a queue emptied from its end) goes at once; any other leaves a hole, its key
    // out of the index and its value released.
    void RemoveAt(size_t index) {
        if (Indexed() && entries_[index].Key) FreeSlot(index);
        if (index + 1 == entries_.size()) {
            entries_.pop_back();
            hashes_.pop_back();
            return;
        }
        ++holes_;
        entries_[index] = Entry{std::nullopt, T{}};
        hashes_[index] = kHoleHash;
        if (holes_ * 2 > entries_.size()) CloseHoles();  // holes never outnumber the items
    }

    // Moves the entries after each hole down over it, in order, and indexes them afresh.
    void CloseHoles() const {
        if (holes_ == 0) return;
        size_t kept = 0;
        for (size_t index = 0; index < entries_.size(); ++index) {
            if (hashes_[index] == kHoleHash && !entries_[index].Key) continue;
            if (kept != index) {
                entries_[kept] = std::move(entries_[index]);
                hashes_[kept] = hashes_[index];
            }
            ++kept;
        }
        entries_.resize(kept);
        hashes_.resize(kept);
        holes_ = 0;
        if (Indexed()) BuildIndex();
    }

    // Linear probing's deletion: later slots of the same run move back into the hole unless that
    // would put them before their home slot, so that no probe stops short of its key.
    void FreeSlot(size_t index) {
        const size_t mask = slots_.size() - 1;
        size_t hole = hashes_[index] & mask;
        while (slots_[hole].Position != index + 1) hole = (hole + 1) & mask;
        for (size_t next = (hole + 1) & mask; slots_[next].Position != 0; next = (next + 1) & mask) {
            const size_t home = slots_[next].Hash & mask;
            if (((next - home) & mask) >= ((next - hole) & mask)) {
                slots_[hole] = slots_[next];
                hole = next;
            }
        }
        slots_[hole] = Slot{};
    }

    // Holes are closed on the way to an order or a position, which may be asked of a const
    // collection: the entries' storage may change then, their order and values never.
    mutable std::vector<Entry> entries_;
    mutable std::vector<uint32_t> hashes_;  // each entry's key hash (0 for no key, kHoleHash for a hole)
    mutable std::vector<Slot> slots_;  // empty until the collection reaches kIndexedFrom items
    mutable uint32_t holes_ = 0;
};

/// The item an automation index names, as a collection's Item(index) takes it: a text is a key, any
/// other value a 1-based position. Fails as Item does, and as the conversion does for a value that
/// is no number.
template <class T>
const T& ItemByIndex(const KeyedCollection<T>& collection, const Variant& index) {
    if (index.Type() == VariantType::String) return collection.Item(index.ToText());
    return collection.Item(index.ToInt32());
}
