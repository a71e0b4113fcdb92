#pragma once
// Attribute sets as the in-memory engine keeps them: each object owns one EngineAttributeSets, which
// owns its sets in the order they were added; a set owns its attributes in definition order. Names
// compare without regard to letter case. A value is kept converted to its attribute's type, so what
// is read back (and saved with the document) always has the type the attribute was defined with.
//
// Each item of a drawing carries dozens of attributes in sets defined alike, and the lookups of a
// large drawing wait on memory. So a set keeps only its values, side by side; the names and types
// in definition order are a layout that every set defined the same way shares, and every name is
// one shared copy. An attribute is found by the folded hashes of its layout's names, side by side;
// a set by comparing the names of its object's few sets. An attribute is a small handle made when
// the library asks for one: it shares its set's ownership, so it stays valid while the caller holds
// it, until the set's object goes (deleted, or its document closed): then every call through the set
// or the handle fails as one on the object does.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "UserServiceInclude/engine/IRuzAttributeSets.h"
#include "platform/engine/EngineCalls.h"
#include "platform/engine/EngineValueSlot.h"

/// The one copy of a name that every attribute or set so named shares; kept for the process's life.
const std::string& SharedEngineName(std::string_view name);
const std::string& SharedEngineName(std::string_view name, uint32_t foldedHash);

/// The names and types of a set's attributes in definition order. Layouts are made once and kept
/// for the process's life: a set defined like one before moves along the same layouts.
class EngineAttributeLayout {
public:
    struct Entry {
        const std::string* Name;  ///< the shared copy
        uint32_t Hash;            ///< the name's folded hash
        VariantType Type;
    };

    /// The layout of a set without attributes.
    static const EngineAttributeLayout& Empty();
    /// This layout with one more attribute; the same layout every time it is asked for alike.
    const EngineAttributeLayout& With(const std::string& name, uint32_t hash, VariantType type) const;
    /// The layout With gave before for that name and type, if it did: the name is then new to this
    /// layout, which needs no search.
    const EngineAttributeLayout* KnownNext(std::string_view name, VariantType type) const;
    /// Layouts are shared up to this many attributes; a set that grows beyond keeps its own, so that
    /// a long run of names does not keep a copy of every prefix.
    static constexpr size_t kShared = 64;
    /// A copy of this layout, with one more attribute, for one set alone.
    std::unique_ptr<EngineAttributeLayout> OwnWith(const std::string& name, uint32_t hash, VariantType type) const;
    /// One more attribute in a layout a set keeps for itself.
    void Append(const std::string& name, uint32_t hash, VariantType type);

    size_t Size() const { return entries_.size(); }
    const Entry& operator[](size_t index) const { return entries_[index]; }
    /// The position of the attribute of that name, letter case aside; nothing when there is none.
    std::optional<size_t> Find(std::string_view name, uint32_t hash) const;
    /// The most attributes any set that went through this layout has had: room to reserve.
    size_t Deepest() const { return deepest_; }

private:
    EngineAttributeLayout() = default;

    std::vector<Entry> entries_;
    const EngineAttributeLayout* parent_ = nullptr;
    mutable size_t deepest_ = 0;
    mutable std::vector<std::unique_ptr<EngineAttributeLayout>> next_;
};

class EngineAttributeSet;

// A handle on one attribute of a set; it counts its calls with its set's counter.
class EngineAttribute : public IRuzAttribute {
public:
    EngineAttribute(std::shared_ptr<EngineAttributeSet> set, size_t index) : set_(std::move(set)), index_(index) {}

    std::string Name() override;
    VariantType ValueType() override;
    Variant Value() override;
    void SetValue(const Variant& value) override;

    /// Whether attributes can be defined with this type code.
    static bool IsSupportedType(VariantType type);

private:
    std::shared_ptr<EngineAttributeSet> set_;
    size_t index_;
};

class EngineAttributeSet : public IRuzAttributeSet,
                           public EngineElement,
                           public std::enable_shared_from_this<EngineAttributeSet> {
public:
    EngineAttributeSet(std::shared_ptr<EngineCalls> calls, const std::string& name);

    std::string Name() override;
    int32_t Count() override;
    std::shared_ptr<IRuzAttribute> Add(const std::string& name, VariantType type) override;
    std::shared_ptr<IRuzAttribute> Item(const std::string& name) override;
    std::shared_ptr<IRuzAttribute> Item(int32_t position) override;

    /// The attributes' names and values, in definition order (not counted).
    std::vector<std::pair<std::string, Variant>> Values() const;
    /// How many attributes the set has, and the name and value of the one at a 0-based index below
    /// that: a walk that wants one of them copies none of the others (not counted).
    size_t Size() const { return values_.size(); }
    const std::string& NameAt(size_t index) const { return *(*layout_)[index].Name; }
    Variant ValueAt(size_t index) const { return values_[index].Get(); }
    /// Defines an attribute holding the value, converted to its type, as a file read does (not
    /// counted); fails as Add and SetValue do.
    void PutAttribute(const std::string& name, VariantType type, const Variant& value) {
        Assign(Define(name, type), value);
    }

private:
    friend class EngineFile;
    friend class EngineAttribute;
    friend class EngineAttributeSets;
    size_t Define(const std::string& name, VariantType type);
    /// The value, converted to the attribute's type.
    void Assign(size_t index, const Variant& value);
    std::shared_ptr<IRuzAttribute> Handle(size_t index);
    /// Enters a call on one of the set's attributes: a handle fails as its set does once the set's
    /// object is gone.
    void EnterAttributeCall(std::string_view member) const { Enter(member); }

    const std::string* name_;
    const EngineAttributeLayout* layout_;
    std::unique_ptr<EngineAttributeLayout> ownLayout_;  // only beyond the shared sizes
    std::vector<EngineValueSlot> values_;               // in the layout's order
    std::shared_ptr<EngineAttributeSet> next_;          // the object's next set
};

class EngineAttributeSets : public IRuzAttributeSets, public EngineElement {
public:
    explicit EngineAttributeSets(std::shared_ptr<EngineCalls> calls);

    int32_t Count() override;
    std::shared_ptr<IRuzAttributeSet> Add(const std::string& name) override;
    std::shared_ptr<IRuzAttributeSet> Item(const std::string& name) override;
    std::shared_ptr<IRuzAttributeSet> Item(int32_t position) override;
    void Remove(const std::string& name) override;

    /// Whether a set of that name is there; not counted (the owning object counts the call).
    bool Contains(const std::string& name) const { return LinkOf(name) != nullptr; }
    /// The names of the sets in the order they were added (not counted).
    std::vector<std::string> Names() const;
    /// The set of that name; nothing when there is none (not counted).
    std::shared_ptr<EngineAttributeSet> Find(const std::string& name) const;
    /// Adds an empty set as Add does (not counted).
    std::shared_ptr<EngineAttributeSet> AddSet(const std::string& name);
    /// The object is gone: every call on the collection, its sets and their attributes fails from
    /// now on, as one on the object does, also through a set or attribute a caller kept.
    void Detach();

private:
    friend class EngineFile;
    using Link = std::shared_ptr<EngineAttributeSet>;
    /// The link that holds the set of that name, letter case aside; nothing when there is none.
    const Link* LinkOf(const std::string& name) const;
    Link* LinkOf(const std::string& name) { return const_cast<Link*>(std::as_const(*this).LinkOf(name)); }

    // An object has a few sets, each knowing its name and the next in the order they were added: a
    // walk along them needs no keyed collection, no copy of the names and no list of its own.
    Link first_;
    int32_t count_ = 0;
};
