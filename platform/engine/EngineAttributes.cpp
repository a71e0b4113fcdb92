#include "platform/engine/EngineAttributes.h"

#include <limits>
#include <unordered_map>

#include "platform/automation/AutomationError.h"
#include "platform/automation/ScopeGuard.h"
#include "platform/automation/TextCase.h"

namespace {

[[noreturn]] void ThrowMismatch() {
    throw AutomationError(AutomationErrors::TypeMismatch, "RuzEngine", "Type mismatch");
}

int16_t ToInt16(const Variant& value) {
    const int32_t number = value.ToInt32();
    if (number < std::numeric_limits<int16_t>::min() || number > std::numeric_limits<int16_t>::max())
        throw AutomationError(AutomationErrors::Overflow, "RuzEngine", "Overflow");
    return static_cast<int16_t>(number);
}

// The value as the attribute's type holds it; Empty stays Empty.
Variant ConvertTo(const Variant& value, VariantType type) {
    if (value.IsEmpty()) return {};
    switch (type) {
    case VariantType::Int16: return Variant::Int16(ToInt16(value));
    case VariantType::Int32: return Variant(value.ToInt32());
    case VariantType::Single: return Variant::Single(static_cast<float>(value.ToDouble()));
    case VariantType::Double: return Variant(value.ToDouble());
    case VariantType::Date: return Variant(VariantDate{value.ToDouble()});
    case VariantType::String: return Variant(value.ToText());
    case VariantType::Boolean: return Variant(value.ToBoolean());
    case VariantType::Int32Array: return Variant(value.Int32Array());
    case VariantType::DoubleArray: return Variant(value.DoubleArray());
    default: ThrowMismatch();
    }
}

}  // namespace

// Found by the name's folded hash, which a set has worked out already.
const std::string& SharedEngineName(std::string_view name, uint32_t foldedHash) {
    static std::unordered_multimap<uint32_t, std::unique_ptr<const std::string>> names;
    const auto [first, last] = names.equal_range(foldedHash);
    for (auto at = first; at != last; ++at)
        if (*at->second == name) return *at->second;
    return *names.emplace(foldedHash, std::make_unique<const std::string>(name))->second;
}

const std::string& SharedEngineName(std::string_view name) { return SharedEngineName(name, FoldedHash(name)); }

// An array attribute defined without elements reads back as one zero at index 0 (upper bound 0), as
// the engine's own arrays do; the other types start Empty.
EngineAttribute::EngineAttribute(EngineCalls& calls, const std::string& name, VariantType type)
    : calls_(&calls), name_(&name), type_(type) {
    if (type == VariantType::Int32Array) value_ = Variant(VariantArray<int32_t>{0, {0}});
    if (type == VariantType::DoubleArray) value_ = Variant(VariantArray<double>{0, {0.0}});
}

std::string EngineAttribute::Name() {
    Enter("Attribute.Name");
    return *name_;
}

VariantType EngineAttribute::ValueType() {
    Enter("Attribute.ValueType");
    return type_;
}

Variant EngineAttribute::Value() {
    Enter("Attribute.Value");
    return value_;
}

void EngineAttribute::SetValue(const Variant& value) {
    Enter("Attribute.Value");
    Assign(value);
}

void EngineAttribute::Assign(const Variant& value) { value_ = ConvertTo(value, type_); }

bool EngineAttribute::IsSupportedType(VariantType type) {
    switch (type) {
    case VariantType::Int16:
    case VariantType::Int32:
    case VariantType::Single:
    case VariantType::Double:
    case VariantType::Date:
    case VariantType::String:
    case VariantType::Boolean:
    case VariantType::Int32Array:
    case VariantType::DoubleArray: return true;
    default: return false;
    }
}

EngineAttributeSet::EngineAttributeSet(std::shared_ptr<EngineCalls> calls, const std::string& name)
    : EngineElement(std::move(calls)), name_(&SharedEngineName(name)) {}

std::string EngineAttributeSet::Name() {
    Enter("AttributeSet.Name");
    return *name_;
}

int32_t EngineAttributeSet::Count() {
    Enter("AttributeSet.Count");
    return static_cast<int32_t>(hashes_.size());
}

std::shared_ptr<IRuzAttribute> EngineAttributeSet::Add(const std::string& name, VariantType type) {
    Enter("AttributeSet.Add");
    return Shared(&Define(name, type));
}

std::shared_ptr<IRuzAttribute> EngineAttributeSet::Item(const std::string& name) {
    Enter("AttributeSet.Item");
    EngineAttribute* attribute = Find(name);
    if (!attribute)
        throw AutomationError(AutomationErrors::InvalidProcedureCall, "Collection", "Invalid procedure call or argument");
    return Shared(attribute);
}

std::shared_ptr<IRuzAttribute> EngineAttributeSet::Item(int32_t position) {
    Enter("AttributeSet.Item");
    if (position < 1 || position > static_cast<int32_t>(hashes_.size()))
        throw AutomationError(AutomationErrors::SubscriptOutOfRange, "Collection", "Subscript out of range");
    return Shared(&At(static_cast<size_t>(position - 1)));
}

EngineAttribute* EngineAttributeSet::Find(const std::string& name) { return Find(name, FoldedHash(name)); }

EngineAttribute* EngineAttributeSet::Find(const std::string& name, uint32_t hash) {
    for (size_t index = 0; index < hashes_.size(); ++index) {
        if (hashes_[index] != hash) continue;
        EngineAttribute& attribute = At(index);
        if (EqualsIgnoringCase(*attribute.name_, name)) return &attribute;
    }
    return nullptr;
}

// Block k holds 2^(k+1) attributes: the index falls in the block whose start it has passed.
EngineAttribute& EngineAttributeSet::At(size_t index) {
    size_t block = 0;
    for (size_t capacity = 2; index >= capacity; capacity *= 2) {
        index -= capacity;
        ++block;
    }
    return blocks_[block][index];
}

EngineAttribute& EngineAttributeSet::Define(const std::string& name, VariantType type) {
    if (!EngineAttribute::IsSupportedType(type)) ThrowEngineArgumentError();
    const uint32_t hash = FoldedHash(name);
    if (Find(name, hash))
        throw AutomationError(AutomationErrors::KeyAlreadyUsed, "Collection",
                              "This key is already associated with an element of this collection");
    if (blocks_.empty() || blocks_.back().size() == blocks_.back().capacity()) {
        std::vector<EngineAttribute> block;
        block.reserve(size_t{2} << blocks_.size());
        blocks_.push_back(std::move(block));
    }
    const std::string& shared = SharedEngineName(name, hash);
    hashes_.push_back(hash);
    ScopeGuard unused([this] { hashes_.pop_back(); });  // should the attribute fail to be made
    EngineAttribute& attribute = blocks_.back().emplace_back(*Counter(), shared, type);
    unused.Dismiss();
    return attribute;
}

std::shared_ptr<IRuzAttribute> EngineAttributeSet::Shared(EngineAttribute* attribute) {
    return std::shared_ptr<IRuzAttribute>(shared_from_this(), attribute);
}

EngineAttributeSets::EngineAttributeSets(std::shared_ptr<EngineCalls> calls) : EngineElement(std::move(calls)) {}

int32_t EngineAttributeSets::Count() {
    Enter("AttributeSets.Count");
    return sets_.Count();
}

std::shared_ptr<IRuzAttributeSet> EngineAttributeSets::Add(const std::string& name) {
    Enter("AttributeSets.Add");
    return AddSet(name);
}

std::shared_ptr<IRuzAttributeSet> EngineAttributeSets::Item(const std::string& name) {
    Enter("AttributeSets.Item");
    return sets_.Item(name);
}

std::vector<std::pair<std::string, Variant>> EngineAttributeSet::Values() const {
    std::vector<std::pair<std::string, Variant>> values;
    for (const auto& block : blocks_)
        for (const EngineAttribute& attribute : block) values.emplace_back(*attribute.name_, attribute.value_);
    return values;
}

std::shared_ptr<IRuzAttributeSet> EngineAttributeSets::Item(int32_t position) {
    Enter("AttributeSets.Item");
    return sets_.Item(position);
}

void EngineAttributeSets::Remove(const std::string& name) {
    Enter("AttributeSets.Remove");
    sets_.Remove(name);
}

std::vector<std::string> EngineAttributeSets::Names() const {
    std::vector<std::string> names;
    for (const auto& set : sets_) names.push_back(*set.Key);
    return names;
}

std::shared_ptr<EngineAttributeSet> EngineAttributeSets::AddSet(const std::string& name) {
    auto set = std::make_shared<EngineAttributeSet>(Counter(), name);
    sets_.Add(set, name);
    return set;
}
