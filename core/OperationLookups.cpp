#include "core/OperationLookups.h"

#include <array>
#include <iterator>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/HXCnst.h"
#include "foundation/automation/TextCase.h"

namespace {

// The sets only the library adds and removes, always through HXCnst: its own, and the allowed
// connect angles it copies onto connect points (the engine only reads those).
constexpr const char* kKeptSets[] = {
    HXCnst::kAnnotationItemSet, HXCnst::kPresentedObjectSet,     HXCnst::kDocumentSet,
    HXCnst::kLabelSet,          HXCnst::kConnFeatureSet,         HXCnst::kConnFeatureDefSet,
    HXCnst::kArrowSet,          HXCnst::kConnectorSet,           HXCnst::kEquipmentAnnotationSet,
    HXCnst::kConnectAnglesSet,
};
constexpr size_t kKeptCount = std::size(kKeptSets);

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

struct AttributeEntry {
    std::string Name;
    std::shared_ptr<IRuzAttribute> Handle;
    VariantType Type = VariantType::Empty;  ///< Empty while not known
    std::optional<Variant> Value;
};

struct SetEntry {
    std::shared_ptr<IRuzAttributeSet> Set;  // held for the same reason
    std::vector<AttributeEntry> Attributes;
    std::vector<std::pair<int32_t, std::shared_ptr<IRuzAttribute>>> ByPosition;
};

// One operation runs at a time on the editor's thread; the maps keep their buckets between
// operations.
struct Lookups {
    int32_t depth = 0;
    std::unordered_map<const IRuzObject*, ObjectEntry> objects;
    std::unordered_map<const IRuzAttributeSet*, SetEntry> sets;

    bool Open() const { return depth > 0; }
    ObjectEntry* Find(const IRuzObject& object) {
        const auto found = objects.find(&object);
        return found == objects.end() ? nullptr : &found->second;
    }
    ObjectEntry& Entry(const std::shared_ptr<IRuzObject>& object) {
        ObjectEntry& entry = objects[object.get()];
        if (!entry.Object) entry.Object = object;
        return entry;
    }
    SetEntry& Entry(const std::shared_ptr<IRuzAttributeSet>& set) {
        SetEntry& entry = sets[set.get()];
        if (!entry.Set) entry.Set = set;
        return entry;
    }
    AttributeEntry* Find(const IRuzAttributeSet& set, std::string_view name) {
        if (!Open()) return nullptr;
        const auto found = sets.find(&set);
        if (found == sets.end()) return nullptr;
        for (AttributeEntry& attribute : found->second.Attributes)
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
    lookups.objects.clear();
    lookups.sets.clear();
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
    KeepOrForget([&] { lookups.Entry(set).Attributes.push_back({std::string(name), std::move(attribute), type, std::nullopt}); },
                 Nothing);
}

std::shared_ptr<IRuzAttribute> OperationLookups::KnownAttributeAt(const IRuzAttributeSet& set, int32_t position) {
    if (!lookups.Open()) return nullptr;
    const auto found = lookups.sets.find(&set);
    if (found == lookups.sets.end()) return nullptr;
    for (const auto& [at, attribute] : found->second.ByPosition)
        if (at == position) return attribute;
    return nullptr;
}

void OperationLookups::KeepAttributeAt(const std::shared_ptr<IRuzAttributeSet>& set, int32_t position,
                                       std::shared_ptr<IRuzAttribute> attribute) {
    if (!lookups.Open() || !set || !attribute) return;
    KeepOrForget([&] { lookups.Entry(set).ByPosition.emplace_back(position, std::move(attribute)); }, Nothing);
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
