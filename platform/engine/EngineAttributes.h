#pragma once
// Attribute sets as the in-memory engine keeps them: each object owns one EngineAttributeSets, which
// owns its sets in the order they were added; a set owns its attributes in definition order. Names
// compare without regard to letter case. A value is kept converted to its attribute's type, so what
// is read back (and saved with the document) always has the type the attribute was defined with.
//
// A set keeps its attributes side by side in a few blocks (of 2, 4, 8 ... attributes) rather than
// each in its own allocation, and every attribute's and set's name is one shared copy: each item of a
// drawing carries dozens of attributes, and the lookups of a large drawing wait on memory. A set is
// looked up by the folded hashes of its few names, side by side. An attribute handed out shares its
// set's ownership, so it stays valid while the caller holds it; a block never moves.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "UserServiceInclude/IRuzAttributeSets.h"
#include "platform/automation/KeyedCollection.h"
#include "platform/engine/EngineCalls.h"

/// The one copy of a name that every attribute or set so named shares; kept for the process's life.
const std::string& SharedEngineName(std::string_view name);
const std::string& SharedEngineName(std::string_view name, uint32_t foldedHash);

// An attribute counts its calls with its set's counter (the set outlives every attribute handed out,
// and is never detached), so it carries no counter of its own.
class EngineAttribute : public IRuzAttribute {
public:
    /// `name`: the shared copy (SharedEngineName), which the attribute keeps by reference.
    EngineAttribute(EngineCalls& calls, const std::string& name, VariantType type);

    std::string Name() override;
    VariantType ValueType() override;
    Variant Value() override;
    void SetValue(const Variant& value) override;

    /// Whether attributes can be defined with this type code.
    static bool IsSupportedType(VariantType type);

private:
    friend class EngineFile;
    friend class EngineAttributeSet;
    void Assign(const Variant& value);
    void Enter(std::string_view member) const { calls_->Record(member); }

    EngineCalls* calls_;
    const std::string* name_;
    VariantType type_;
    Variant value_;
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
    /// Defines an attribute holding the value, converted to its type, as a file read does (not
    /// counted); fails as Add and SetValue do.
    void PutAttribute(const std::string& name, VariantType type, const Variant& value) { Define(name, type).Assign(value); }

private:
    friend class EngineFile;
    EngineAttribute& Define(const std::string& name, VariantType type);
    /// The attribute of that name, letter case aside; nothing when there is none.
    EngineAttribute* Find(const std::string& name);
    EngineAttribute* Find(const std::string& name, uint32_t foldedHash);
    EngineAttribute& At(size_t index);
    std::shared_ptr<IRuzAttribute> Shared(EngineAttribute* attribute);

    const std::string* name_;
    // Blocks of 2, 4, 8 ... attributes, each filled before the next is made; a block's storage is
    // reserved whole, so an attribute never moves.
    std::vector<std::vector<EngineAttribute>> blocks_;
    std::vector<uint32_t> hashes_;  // each attribute's folded name hash, in definition order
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
    bool Contains(const std::string& name) const { return sets_.Exists(name); }
    /// The names of the sets in the order they were added (not counted).
    std::vector<std::string> Names() const;
    /// The set of that name; nothing when there is none (not counted).
    std::shared_ptr<EngineAttributeSet> Find(const std::string& name) const { return sets_.ItemOr(name, nullptr); }
    /// Adds an empty set as Add does (not counted).
    std::shared_ptr<EngineAttributeSet> AddSet(const std::string& name);

private:
    friend class EngineFile;

    KeyedCollection<std::shared_ptr<EngineAttributeSet>> sets_;
};
