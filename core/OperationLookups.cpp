#include "core/OperationLookups.h"

#include <algorithm>
#include <array>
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
    for (size_t index = 0; index < kKeptCount; ++index)
        if (EqualsIgnoringCase(kKeptSets[index], setName)) return index;
    return std::nullopt;
}

struct ObjectEntry {
    std::shared_ptr<IRuzObject> Object;  // held, so that no other object takes its address meanwhile
    std::array<std::optional<std::shared_ptr<IRuzAttributeSet>>, kKeptCount> Sets;
    std::optional<std::string> Path;
    std::vector<std::pair<std::string, std::shared_ptr<IRuzObject>>> Children;  ///< by the step naming them
    std::unique_ptr<OperationLookups::SymbolMembers> Members;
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
};

// One operation runs at a time on the editor's thread; the maps keep their buckets between
// operations of a like size.
// Calls on one object or set come in runs (a set is defined, then written): the entry used last is
// found again without hashing. Entries stay where they are while the maps grow.
struct Lookups {
    int32_t depth = 0;
    std::unordered_map<const IRuzObject*, ObjectEntry> objects;
    std::unordered_map<const IRuzAttributeSet*, SetEntry> sets;
    ObjectEntry* lastObject = nullptr;
    SetEntry* lastSet = nullptr;

    bool Open() const { return depth > 0; }
    void Clear() {
        lastObject = nullptr;
        lastSet = nullptr;
        Empty(objects);
        Empty(sets);
    }
    // Clearing a map zeroes all its buckets: after one large operation, every small one would pay
    // for the large one's buckets, so a map far larger than its use is given back instead.
    template <class Map>
    static void Empty(Map& map) {
        if (map.empty()) return;
        if (map.bucket_count() > 8 * map.size() + 64) map = Map();
        else map.clear();
    }
    ObjectEntry* Find(const IRuzObject& object) {
        if (lastObject && lastObject->Object.get() == &object) return lastObject;
        const auto found = objects.find(&object);
        if (found == objects.end()) return nullptr;
        return lastObject = &found->second;
    }
    ObjectEntry& Entry(const std::shared_ptr<IRuzObject>& object) {
        if (ObjectEntry* known = Find(*object)) return *known;
        ObjectEntry& entry = objects[object.get()];
        entry.Object = object;
        return *(lastObject = &entry);
    }
    SetEntry* FindSet(const IRuzAttributeSet& set) {
        if (lastSet && lastSet->Set.get() == &set) return lastSet;
        const auto found = sets.find(&set);
        if (found == sets.end()) return nullptr;
        return lastSet = &found->second;
    }
    SetEntry& Entry(const std::shared_ptr<IRuzAttributeSet>& set) {
        if (SetEntry* known = FindSet(*set)) return *known;
        SetEntry& entry = sets[set.get()];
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

}  // namespace

OperationLookups::Scope::Scope() : outermost_(lookups.depth == 0) { ++lookups.depth; }

OperationLookups::Scope::~Scope() {
    --lookups.depth;
    if (!outermost_) return;
    lookups.Clear();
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
    KeepOrForget([&] { lookups.Entry(object).Sets[*index] = std::move(set); }, [&] { ForgetSet(*object, setName); });
}

void OperationLookups::ForgetSet(const IRuzObject& object, std::string_view setName) {
    if (!lookups.Open()) return;
    ObjectEntry* entry = lookups.Find(object);
    const auto index = entry ? KeptIndex(setName) : std::nullopt;
    if (index) entry->Sets[*index].reset();
}

std::shared_ptr<IRuzAttribute> OperationLookups::KnownAttribute(const IRuzAttributeSet& set, std::string_view name) {
    const AttributeEntry* entry = lookups.Find(set, name);
    return entry ? entry->Handle : nullptr;
}

void OperationLookups::KeepAttribute(const std::shared_ptr<IRuzAttributeSet>& set, std::string_view name,
                                     std::shared_ptr<IRuzAttribute> attribute, VariantType type) {
    if (!lookups.Open() || !set || !attribute) return;
    KeepOrForget(
        [&] {
            const std::string_view shared = *SharedName(name);
            SetEntry& entry = lookups.Entry(set);
            if (entry.Attributes.empty()) entry.Attributes.reserve(kAttributesReserved);
            entry.Attributes.push_back({shared, std::move(attribute), type, std::nullopt});
        },
        Nothing);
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
    KeepOrForget(
        [&] {
            auto& byPosition = lookups.Entry(set).ByPosition;
            const auto index = static_cast<size_t>(position - 1);
            if (index >= byPosition.size()) byPosition.resize(std::max(index + 1, kAttributesReserved));
            byPosition[index] = std::move(attribute);
        },
        Nothing);
}

void OperationLookups::KeepDefinedAttribute(const std::shared_ptr<IRuzAttributeSet>& set, const char* name,
                                            int32_t position, const std::shared_ptr<IRuzAttribute>& attribute,
                                            VariantType type) {
    if (!lookups.Open() || !set || !attribute) return;
    KeepOrForget(
        [&] {
            SetEntry& entry = lookups.Entry(set);
            if (entry.Attributes.empty()) entry.Attributes.reserve(kAttributesReserved);
            entry.Attributes.push_back({name, attribute, type, std::nullopt});
        },
        Nothing);
    KeepAttributeAt(set, position, attribute);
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
    for (auto& [object, entry] : lookups.objects) {
        entry.Path.reset();
        entry.Children.clear();
    }
}
