#pragma once
// The automation model's keyed collection: items in insertion order, positions counted from 1, text
// keys compared without regard to letter case. Adding a key already present and asking for a key or
// position that is not there fail, as callers expect; Exists asks without failing.
//
// Most collections are small (an object's attribute sets, a set's attributes): up to kIndexedFrom
// items a key is found by comparing the keys in place, which costs less than folding the key and
// hashing it, and keeps the lookup in the entries' own memory. A collection that grows to that size
// gets a hash index of folded keys and keeps it.
//
//   KeyedCollection<int> c;  c.Add(1, "abc");  c.Item("ABC") == 1;  c.Item(1) == 1;

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/automation/AutomationError.h"
#include "platform/automation/TextCase.h"
#include "platform/automation/Variant.h"

template <class T>
class KeyedCollection {
public:
    struct Entry {
        std::optional<std::string> Key;  ///< as given; items may be added without one
        T Value;
    };

    int32_t Count() const { return static_cast<int32_t>(entries_.size()); }

    /// Appends an item; fails with error 457 when the key is already used.
    void Add(T value, std::optional<std::string> key = std::nullopt) {
        if (key && FindIndex(*key) != kNone) ThrowKeyUsed();
        if (key && Indexed()) positions_.emplace(ToLowerAscii(*key), entries_.size());
        entries_.push_back(Entry{std::move(key), std::move(value)});
        if (!Indexed() && entries_.size() >= kIndexedFrom) BuildIndex();
    }

    bool Exists(const std::string& key) const { return FindIndex(key) != kNone; }

    /// The item under a key; fails with error 5 when there is none.
    const T& Item(const std::string& key) const { return entries_[PositionOf(key)].Value; }
    T& Item(const std::string& key) { return entries_[PositionOf(key)].Value; }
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
        return HasPosition(position) ? entries_[static_cast<size_t>(position - 1)].Value : std::move(fallback);
    }

    void Remove(const std::string& key) { RemoveAt(PositionOf(key)); }
    void Remove(int32_t position) { RemoveAt(IndexOf(position)); }
    /// Removes the item under a key or at a position when there is one; false when there is none.
    bool RemoveIfPresent(const std::string& key) {
        const size_t index = FindIndex(key);
        if (index == kNone) return false;
        RemoveAt(index);
        return true;
    }
    bool RemoveIfPresent(int32_t position) {
        if (!HasPosition(position)) return false;
        RemoveAt(static_cast<size_t>(position - 1));
        return true;
    }
    void Clear() {
        entries_.clear();
        positions_.clear();
        indexed_ = false;
    }

    const std::vector<Entry>& Entries() const { return entries_; }
    /// The items in order, without their keys.
    std::vector<T> Values() const {
        std::vector<T> values;
        values.reserve(entries_.size());
        for (const Entry& entry : entries_) values.push_back(entry.Value);
        return values;
    }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    /// The size from which keys are found through a hash index.
    static constexpr size_t kIndexedFrom = 32;

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    bool Indexed() const { return indexed_; }

    void BuildIndex() {
        indexed_ = true;
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].Key) positions_.emplace(ToLowerAscii(*entries_[i].Key), i);
    }

    // The index of the entry under the key, letter case aside; kNone when there is none.
    size_t FindIndex(const std::string& key) const {
        if (Indexed()) {
            auto found = positions_.find(ToLowerAscii(key));
            return found == positions_.end() ? kNone : found->second;
        }
        for (size_t i = 0; i < entries_.size(); ++i) {
            const auto& entryKey = entries_[i].Key;
            if (entryKey && entryKey->size() == key.size() && EqualsIgnoringCase(*entryKey, key)) return i;
        }
        return kNone;
    }

    [[noreturn]] static void ThrowKeyUsed() {
        throw AutomationError(AutomationErrors::KeyAlreadyUsed, "Collection",
                              "This key is already associated with an element of this collection");
    }

    size_t PositionOf(const std::string& key) const {
        const size_t index = FindIndex(key);
        if (index == kNone)
            throw AutomationError(AutomationErrors::InvalidProcedureCall, "Collection",
                                  "Invalid procedure call or argument");
        return index;
    }

    bool HasPosition(int32_t position) const { return position >= 1 && position <= Count(); }

    size_t IndexOf(int32_t position) const {
        if (!HasPosition(position))
            throw AutomationError(AutomationErrors::SubscriptOutOfRange, "Collection", "Subscript out of range");
        return static_cast<size_t>(position - 1);
    }

    // Removal shifts the later items; the key index is rebuilt for them only.
    void RemoveAt(size_t index) {
        const bool indexed = Indexed();
        if (indexed && entries_[index].Key) positions_.erase(ToLowerAscii(*entries_[index].Key));
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
        if (!indexed) return;
        for (size_t i = index; i < entries_.size(); ++i)
            if (entries_[i].Key) positions_[ToLowerAscii(*entries_[i].Key)] = i;
    }

    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t> positions_;  // folded key -> index in entries_, once indexed
    bool indexed_ = false;
};

/// The item an automation index names, as a collection's Item(index) takes it: a text is a key, any
/// other value a 1-based position. Fails as Item does, and as the conversion does for a value that
/// is no number.
template <class T>
const T& ItemByIndex(const KeyedCollection<T>& collection, const Variant& index) {
    if (index.Type() == VariantType::String) return collection.Item(index.ToText());
    return collection.Item(index.ToInt32());
}
