#include "core/OperationLookups.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <iterator>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/HXCnst.h"
#include "foundation/automation/TextCase.h"

namespace {

// The sets only the library adds and removes, always through HXCnst: its own, and the allowed
// connect angles it copies onto connect points (the engine only reads those).
constexpr std::string_view kKeptSets[] = {
    HXCnst::kAnnotationItemSet, HXCnst::kPresentedObjectSet,     HXCnst::kDocumentSet,
    HXCnst::kLabelSet,          HXCnst::kConnFeatureSet,         HXCnst::kConnFeatureDefSet,
    HXCnst::kArrowSet,          HXCnst::kConnectorSet,           HXCnst::kEquipmentAnnotationSet,
    HXCnst::kConnectAnglesSet,
};
constexpr size_t kKeptCount = std::size(kKeptSets);
// Room for the attributes of the largest set the library defines, taken at once.
constexpr size_t kAttributesReserved = 20;

std::optional<size_t> KeptIndex(std::string_view setName) {
    // Callers name sets by the schema's constants: one text each, so its address says which.
    for (size_t index = 0; index < kKeptCount; ++index)
        if (kKeptSets[index].data() == setName.data() && kKeptSets[index].size() == setName.size()) return index;
    for (size_t index = 0; index < kKeptCount; ++index)
        if (EqualsIgnoringCase(kKeptSets[index], setName)) return index;
    return std::nullopt;
}

struct ObjectEntry {
    std::shared_ptr<IRuzObject> Object;  // held, so that no other object takes its address meanwhile
    std::array<std::optional<std::shared_ptr<IRuzAttributeSet>>, kKeptCount> Sets;
    std::optional<int32_t> Type;
    std::optional<std::string> Path;
    std::vector<std::pair<std::string, std::shared_ptr<IRuzObject>>> Children;  ///< by the step naming them
    std::unique_ptr<OperationLookups::SymbolMembers> Members;

    const void* Key() const { return Object.get(); }
    void Reset() {
        Object.reset();
        Sets.fill(std::nullopt);
        Type.reset();
        Path.reset();
        Children.clear();
        Members.reset();
    }
};

// The library names few attributes, mostly by its constants: each name is kept once, for the
// process's life, so that keeping an attribute copies no text.
const std::string* SharedName(std::string_view name) {
    static std::unordered_map<std::string_view, std::unique_ptr<const std::string>> names;
    const auto found = names.find(name);
    if (found != names.end()) return found->second.get();
    auto copy = std::make_unique<const std::string>(name);
    const std::string* shared = copy.get();
    names.emplace(*shared, std::move(copy));
    return shared;
}

struct AttributeEntry {
    std::string_view Name;  ///< a constant of the library's or a SharedName
    std::shared_ptr<IRuzAttribute> Handle;
    VariantType Type = VariantType::Empty;  ///< Empty while not known
    std::optional<Variant> Value;
};

struct SetEntry {
    std::shared_ptr<IRuzAttributeSet> Set;  // held for the same reason
    std::vector<AttributeEntry> Attributes;
    std::vector<std::shared_ptr<IRuzAttribute>> ByPosition;  ///< at position - 1; nothing where not known
    bool EveryAttributeKnown = false;  ///< added empty by this operation: what Attributes lacks is absent
    const char* OwnName = nullptr;  ///< the name of a set of the library's, whose attributes it adds only through HXCnst
    bool PastTableKnown = false;    ///< every attribute past the set's table is in Attributes

    const void* Key() const { return Set.get(); }
    void Reset() {  // the lists keep their room for the next operation
        Set.reset();
        EveryAttributeKnown = false;
        OwnName = nullptr;
        PastTableKnown = false;
        Attributes.clear();
        ByPosition.clear();
    }
};

// The entries of one kind the operation made, found by the address of their object or set. Entries
// are reused from one operation to the next with the room their lists grew, so that an operation
// of a size seen before allocates nothing; they stay where they are while more are made.
template <class Entry>
class EntryPool {
public:
    Entry* Find(const void* key) const {
        if (slots_.empty()) return nullptr;
        for (size_t slot = Home(key);; slot = (slot + 1) & (slots_.size() - 1)) {
            Entry* entry = slots_[slot];
            if (!entry || entry->Key() == key) return entry;
        }
    }
    /// A cleared entry, indexed under `key` once the caller has set it.
    Entry& Make(const void* key) {
        if (2 * (used_ + 1) > slots_.size()) Grow();
        if (used_ == entries_.size()) entries_.emplace_back();
        // Room first, so that a slot is never taken without being recorded; grown by doubling, as
        // one operation may make tens of thousands of entries.
        if (taken_.size() == taken_.capacity()) taken_.reserve(std::max<size_t>(kInitialSlots, 2 * taken_.capacity()));
        Entry& entry = entries_[used_++];
        size_t slot = Home(key);
        while (slots_[slot]) slot = (slot + 1) & (slots_.size() - 1);
        slots_[slot] = &entry;
        taken_.push_back(slot);
        return entry;
    }
    size_t Used() const { return used_; }
    template <class Visit>
    void ForEach(Visit&& visit) {
        for (size_t index = 0; index < used_; ++index) visit(entries_[index]);
    }
    void Clear() {
        if (used_ == 0) return;  // nothing was made: every slot is empty already
        for (size_t index = 0; index < used_; ++index) entries_[index].Reset();
        // After one large operation, the next small ones should not pay for its room.
        if (entries_.size() > 8 * used_ + kKeptEntries) {
            entries_.resize(kKeptEntries);
            slots_ = std::vector<Entry*>(kInitialSlots);
        } else {
            for (const size_t slot : taken_) slots_[slot] = nullptr;  // not the room a larger one left
        }
        taken_.clear();
        used_ = 0;
    }

private:
    static constexpr size_t kInitialSlots = 64;
    static constexpr size_t kKeptEntries = 256;

    size_t Home(const void* key) const {
        const auto bits = reinterpret_cast<std::uintptr_t>(key);
        return static_cast<size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull >> 20) & (slots_.size() - 1);
    }
    void Grow() {
        std::vector<Entry*> slots(std::max(kInitialSlots, 2 * slots_.size()));
        slots_.swap(slots);
        for (size_t index = 0; index < used_; ++index) {
            size_t slot = Home(entries_[index].Key());
            while (slots_[slot]) slot = (slot + 1) & (slots_.size() - 1);
            slots_[slot] = &entries_[index];
            taken_[index] = slot;
        }
    }

    std::deque<Entry> entries_;
    size_t used_ = 0;
    std::vector<Entry*> slots_;  ///< open addressing; a power of two, at most half full
    std::vector<size_t> taken_;  ///< the slot of each entry made, in order
};

// One operation runs at a time on the editor's thread.
// Calls on one object or set come in runs (a set is defined, then written): the entry used last is
// found again without hashing.
struct Lookups {
    int32_t depth = 0;
    EntryPool<ObjectEntry> objects;
    EntryPool<SetEntry> sets;
    ObjectEntry* lastObject = nullptr;
    SetEntry* lastSet = nullptr;

    bool Open() const { return depth > 0; }
    // A message that opens a whole drawing in one element list would otherwise keep what it found
    // on every item until its end: past this many entries, the lookups start afresh between two
    // of its elements, costing a few engine calls again rather than memory that grows with it.
    static constexpr size_t kEntriesKeptAcrossElements = 4096;
    bool Large() const { return objects.Used() + sets.Used() > kEntriesKeptAcrossElements; }
    void Clear() {
        lastObject = nullptr;
        lastSet = nullptr;
        objects.Clear();
        sets.Clear();
    }
    ObjectEntry* Find(const IRuzObject& object) {
        if (lastObject && lastObject->Object.get() == &object) return lastObject;
        ObjectEntry* found = objects.Find(&object);
        return found ? lastObject = found : nullptr;
    }
    ObjectEntry& Entry(const std::shared_ptr<IRuzObject>& object) {
        if (ObjectEntry* known = Find(*object)) return *known;
        ObjectEntry& entry = objects.Make(object.get());
        entry.Object = object;
        return *(lastObject = &entry);
    }
    SetEntry* FindSet(const IRuzAttributeSet& set) {
        if (lastSet && lastSet->Set.get() == &set) return lastSet;
        SetEntry* found = sets.Find(&set);
        return found ? lastSet = found : nullptr;
    }
    SetEntry& Entry(const std::shared_ptr<IRuzAttributeSet>& set) {
        if (SetEntry* known = FindSet(*set)) return *known;
        SetEntry& entry = sets.Make(set.get());
        entry.Set = set;
        return *(lastSet = &entry);
    }
    AttributeEntry* Find(const IRuzAttributeSet& set, std::string_view name) {
        if (!Open()) return nullptr;
        SetEntry* entry = FindSet(set);
        if (!entry) return nullptr;
        for (AttributeEntry& attribute : entry->Attributes)
            if (EqualsIgnoringCase(attribute.Name, name)) return &attribute;
        return nullptr;
    }
};

thread_local Lookups lookups;

// The lookups only spare engine calls: when memory runs out while keeping an answer, the answer is
// forgotten and asked of the engine again, rather than the call that found it failing after its
// effect, or an older answer staying in its place.
template <class Keep, class Forget>
void KeepOrForget(Keep&& keep, Forget&& forget) noexcept {
    try {
        keep();
    } catch (...) {
        forget();
    }
}

void Nothing() noexcept {}

void PlaceAt(SetEntry& entry, int32_t position, std::shared_ptr<IRuzAttribute> attribute) {
    auto& byPosition = entry.ByPosition;
    const auto index = static_cast<size_t>(position - 1);
    if (index >= byPosition.size()) byPosition.resize(std::max(index + 1, kAttributesReserved));
    byPosition[index] = std::move(attribute);
}

// An attribute that could not be kept leaves a set added by the operation with an attribute the
// lookups do not know of. `position` is 0 when not known.
template <class Name>
void KeepNamedAttribute(const std::shared_ptr<IRuzAttributeSet>& set, Name&& name, int32_t position,
                        std::shared_ptr<IRuzAttribute> attribute, VariantType type) {
    KeepOrForget(
        [&] {
            SetEntry& entry = lookups.Entry(set);
            if (entry.Attributes.empty()) entry.Attributes.reserve(kAttributesReserved);
            if (position > 0) PlaceAt(entry, position, attribute);
            entry.Attributes.push_back({name(), std::move(attribute), type, std::nullopt});
        },
        [&] {
            if (SetEntry* entry = lookups.FindSet(*set)) entry->EveryAttributeKnown = false;
        });
}

}  // namespace

OperationLookups::Scope::Scope() : outermost_(lookups.depth == 0) { ++lookups.depth; }

OperationLookups::Scope::~Scope() {
    --lookups.depth;
    if (outermost_) lookups.Clear();
}

void OperationLookups::BetweenElements() {
    if (lookups.Large()) lookups.Clear();
}

std::optional<std::shared_ptr<IRuzAttributeSet>> OperationLookups::KnownSet(const IRuzObject& object,
                                                                            std::string_view setName) {
    if (!lookups.Open()) return std::nullopt;
    const ObjectEntry* entry = lookups.Find(object);
    const auto index = entry ? KeptIndex(setName) : std::nullopt;
    return index ? entry->Sets[*index] : std::nullopt;
}

void OperationLookups::KeepSet(const std::shared_ptr<IRuzObject>& object, std::string_view setName,
                               std::shared_ptr<IRuzAttributeSet> set) {
    if (!lookups.Open() || !object) return;
    const auto index = KeptIndex(setName);
    if (!index) return;
    // The connect angles are copied onto a point attribute by attribute, past HXCnst.
    if (set && kKeptSets[*index] != HXCnst::kConnectAnglesSet)
        KeepOrForget([&] { lookups.Entry(set).OwnName = kKeptSets[*index].data(); }, Nothing);
    KeepOrForget([&] { lookups.Entry(object).Sets[*index] = std::move(set); }, [&] { ForgetSet(*object, setName); });
}

void OperationLookups::KeepAddedSet(const std::shared_ptr<IRuzObject>& object, std::string_view setName,
                                    const std::shared_ptr<IRuzAttributeSet>& set) {
    KeepSet(object, setName, set);
    if (!lookups.Open() || !set) return;
    if (SetEntry* entry = lookups.FindSet(*set); entry && entry->OwnName) entry->EveryAttributeKnown = true;
}

void OperationLookups::ForgetSet(const IRuzObject& object, std::string_view setName) {
    if (!lookups.Open()) return;
    ObjectEntry* entry = lookups.Find(object);
    const auto index = entry ? KeptIndex(setName) : std::nullopt;
    if (!index) return;
    auto& kept = entry->Sets[*index];
    // Should the change fail, the set stays holding what failing calls may have left in it.
    if (kept && *kept)
        if (SetEntry* set = lookups.FindSet(**kept)) set->EveryAttributeKnown = set->PastTableKnown = false;
    kept.reset();
}

std::shared_ptr<IRuzAttribute> OperationLookups::KnownAttribute(const IRuzAttributeSet& set, std::string_view name) {
    const AttributeEntry* entry = lookups.Find(set, name);
    return entry ? entry->Handle : nullptr;
}

bool OperationLookups::KnownAbsent(const IRuzAttributeSet& set, std::string_view name) {
    if (!lookups.Open()) return false;
    const SetEntry* entry = lookups.FindSet(set);
    return entry && entry->EveryAttributeKnown && !lookups.Find(set, name);
}

const char* OperationLookups::OwnSetName(const IRuzAttributeSet& set) {
    if (!lookups.Open()) return nullptr;
    const SetEntry* entry = lookups.FindSet(set);
    return entry ? entry->OwnName : nullptr;
}

bool OperationLookups::PastTableKnown(const IRuzAttributeSet& set) {
    if (!lookups.Open()) return false;
    const SetEntry* entry = lookups.FindSet(set);
    return entry && (entry->PastTableKnown || entry->EveryAttributeKnown);
}

void OperationLookups::KeepPastTableKnown(const IRuzAttributeSet& set) {
    if (SetEntry* entry = lookups.Open() ? lookups.FindSet(set) : nullptr; entry && entry->OwnName) entry->PastTableKnown = true;
}

void OperationLookups::KeepAttribute(const std::shared_ptr<IRuzAttributeSet>& set, std::string_view name,
                                     std::shared_ptr<IRuzAttribute> attribute, VariantType type) {
    if (!lookups.Open() || !set || !attribute) return;
    KeepNamedAttribute(set, [name]() -> std::string_view { return *SharedName(name); }, 0, std::move(attribute), type);
}

std::shared_ptr<IRuzAttribute> OperationLookups::KnownAttributeAt(const IRuzAttributeSet& set, int32_t position) {
    if (!lookups.Open()) return nullptr;
    const SetEntry* entry = lookups.FindSet(set);
    if (!entry) return nullptr;
    const auto& byPosition = entry->ByPosition;
    const auto index = static_cast<size_t>(position - 1);
    return position > 0 && index < byPosition.size() ? byPosition[index] : nullptr;
}

void OperationLookups::KeepAttributeAt(const std::shared_ptr<IRuzAttributeSet>& set, int32_t position,
                                       std::shared_ptr<IRuzAttribute> attribute) {
    if (!lookups.Open() || !set || !attribute) return;
    if (position <= 0) return;
    KeepOrForget([&] { PlaceAt(lookups.Entry(set), position, std::move(attribute)); }, Nothing);
}

void OperationLookups::KeepDefinedAttribute(const std::shared_ptr<IRuzAttributeSet>& set, std::string_view name,
                                            int32_t position, const std::shared_ptr<IRuzAttribute>& attribute,
                                            VariantType type) {
    if (!lookups.Open() || !set || !attribute) return;
    KeepNamedAttribute(set, [name] { return name; }, position, attribute, type);
}

const Variant* OperationLookups::KnownValue(const IRuzAttributeSet& set, std::string_view name) {
    const AttributeEntry* entry = lookups.Find(set, name);
    return entry && entry->Value ? &*entry->Value : nullptr;
}

void OperationLookups::KeepReadValue(const IRuzAttributeSet& set, std::string_view name, const Variant& value) {
    AttributeEntry* entry = lookups.Find(set, name);
    if (!entry) return;
    KeepOrForget([&] { entry->Value = value; }, [&] { entry->Value.reset(); });
    if (!value.IsEmpty()) entry->Type = value.Type();
}

void OperationLookups::KeepWrittenValue(const IRuzAttributeSet& set, std::string_view name, const Variant& value) {
    AttributeEntry* entry = lookups.Find(set, name);
    if (!entry) return;
    const bool storedAsIs = value.IsEmpty() || (entry->Type != VariantType::Empty && value.Type() == entry->Type);
    if (storedAsIs) KeepOrForget([&] { entry->Value = value; }, [&] { entry->Value.reset(); });
    else entry->Value.reset();
}

std::optional<int32_t> OperationLookups::KnownType(const IRuzObject& object) {
    if (!lookups.Open()) return std::nullopt;
    const ObjectEntry* entry = lookups.Find(object);
    return entry ? entry->Type : std::nullopt;
}

void OperationLookups::KeepType(const std::shared_ptr<IRuzObject>& object, int32_t type) {
    if (!lookups.Open() || !object) return;
    KeepOrForget([&] { lookups.Entry(object).Type = type; }, Nothing);
}

const std::string* OperationLookups::KnownPath(const IRuzObject& container) {
    if (!lookups.Open()) return nullptr;
    const ObjectEntry* entry = lookups.Find(container);
    return entry && entry->Path ? &*entry->Path : nullptr;
}

void OperationLookups::KeepPath(const std::shared_ptr<IRuzObject>& container, const std::string& path) {
    if (!lookups.Open() || !container) return;
    KeepOrForget([&] { lookups.Entry(container).Path = path; }, [&] {
        if (ObjectEntry* entry = lookups.Find(*container)) entry->Path.reset();
    });
}

OperationLookups::SymbolMembers* OperationLookups::MembersOf(const std::shared_ptr<IRuzObject>& symbol) {
    if (!lookups.Open() || !symbol) return nullptr;
    SymbolMembers* members = nullptr;
    KeepOrForget(
        [&] {
            ObjectEntry& entry = lookups.Entry(symbol);
            if (!entry.Members) entry.Members = std::make_unique<SymbolMembers>();
            members = entry.Members.get();
        },
        Nothing);
    return members;
}

std::shared_ptr<IRuzObject> OperationLookups::KnownChild(const IRuzObject& container, std::string_view step) {
    if (!lookups.Open()) return nullptr;
    const ObjectEntry* entry = lookups.Find(container);
    if (!entry) return nullptr;
    for (const auto& [known, child] : entry->Children)
        if (known == step) return child;
    return nullptr;
}

void OperationLookups::KeepChild(const std::shared_ptr<IRuzObject>& container, std::string_view step,
                                 std::shared_ptr<IRuzObject> child) {
    if (!lookups.Open() || !container || !child) return;
    KeepOrForget([&] { lookups.Entry(container).Children.emplace_back(std::string(step), std::move(child)); }, Nothing);
}

void OperationLookups::ForgetContainers() {
    lookups.objects.ForEach([](ObjectEntry& entry) {
        entry.Path.reset();
        entry.Children.clear();
    });
}
