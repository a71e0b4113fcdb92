/*
 * Keeps named, typed values in ordered sets and converts each value to its attribute's type as it
 * is stored. Layouts form a tree rooted at Empty(): Define moves a set one step along it per
 * attribute, pushing one value slot each time, so layout and values share an index. Past kShared
 * attributes the set goes on with a layout of its own. Handles hold the set and an index and read
 * through both. Sets form a chain of owning links walked from first_. The members of the library
 * interface call Enter before they touch any state, so a failing call changes nothing.
 */
#include "platform/engine/EngineAttributes.h"

#include <algorithm>
#include <array>
#include <limits>
#include <unordered_map>

#include "foundation/automation/AutomationError.h"
#include "foundation/automation/KeyedCollection.h"
#include "foundation/automation/TextCase.h"
#include "platform/engine/RecyclingAllocator.h"

namespace {

[[noreturn]] void ThrowMismatch() {
    throw AutomationError(AutomationErrors::TypeMismatch, "RuzEngine", "Type mismatch");
}

// Narrows by way of Int32, so the range test sees the whole number before the cast could wrap it:
// 32767 passes, 32768 throws Overflow.
int16_t ToInt16(const Variant& value) {
    const int32_t number = value.ToInt32();
    if (number < std::numeric_limits<int16_t>::min() || number > std::numeric_limits<int16_t>::max())
        throw AutomationError(AutomationErrors::Overflow, "RuzEngine", "Overflow");
    return static_cast<int16_t>(number);
}

// The value as the attribute's type holds it; Empty stays Empty.
Variant ConvertTo(const Variant& value, VariantType type) {
    // Tested before the type, so assigning Empty clears an attribute of any type instead of
    // turning into 0 or an empty text.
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

// Names are mostly asked for as they were given: an exact match takes one comparison of the bytes,
// and only a name that differs from it goes letter by letter.
bool SameName(const std::string& kept, std::string_view asked) {
    return kept.size() == asked.size() && (kept == asked || EqualsIgnoringCase(kept, asked));
}

}  // namespace

// Found by the name's folded hash, which a set has worked out already.
const std::string& SharedEngineName(std::string_view name, uint32_t foldedHash) {
    // Entries are never erased, so the references handed out stay valid. It is a multimap because
    // names that differ only in case fold to one hash but are kept as separate copies, each with
    // its own spelling.
    static std::unordered_multimap<uint32_t, std::unique_ptr<const std::string>> names;
    const auto [first, last] = names.equal_range(foldedHash);
    for (auto at = first; at != last; ++at)
        if (*at->second == name) return *at->second;
    return *names.emplace(foldedHash, std::make_unique<const std::string>(name))->second;
}

// A drawing names its sets, layers and styles from a few names over and over: the names found last
// are compared first, which costs less than hashing the name.
const std::string& SharedEngineName(std::string_view name) {
    // A ring of eight: a miss overwrites the slot at next modulo 8, so the ninth distinct name
    // replaces the first. A hit leaves the order alone, and slots not yet filled are null.
    static std::array<const std::string*, 8> recent{};
    static size_t next = 0;
    for (const std::string* known : recent)
        if (known && *known == name) return *known;
    const std::string& shared = SharedEngineName(name, FoldedHash(name));
    recent[next++ % recent.size()] = &shared;
    return shared;
}

// Every set starts at this one object; layouts are shared only because the sets' paths begin at
// the same address.
const EngineAttributeLayout& EngineAttributeLayout::Empty() {
    static const EngineAttributeLayout empty;
    return empty;
}

// Const although the tree grows: next_ and deepest_ are mutable, while the entries of a layout in
// the tree stay fixed, as other sets may be pointing at it.
const EngineAttributeLayout& EngineAttributeLayout::With(const std::string& name, uint32_t hash,
                                                         VariantType type) const {
    if (const EngineAttributeLayout* known = KnownNext(name, type)) return *known;
    const std::string& shared = SharedEngineName(name, hash);
    auto next = std::unique_ptr<EngineAttributeLayout>(new EngineAttributeLayout());
    // Reserved before the copy, so the push_back that follows finds room and does not reallocate.
    next->entries_.reserve(entries_.size() + 1);
    next->entries_ = entries_;
    next->entries_.push_back({&shared, hash, type});
    next->parent_ = this;
    next->deepest_ = next->entries_.size();
    // Carries the new depth up to the root. Once one set has gone through A to B, the layout
    // ending in A has a depth of 2, and the next set to define A reserves two values at once.
    for (const EngineAttributeLayout* layout = this; layout; layout = layout->parent_)
        layout->deepest_ = std::max(layout->deepest_, next->deepest_);
    return *next_.emplace_back(std::move(next));
}

// Compares the bytes, not the folded name, so a name in another letter case misses here and goes
// through the full search in Define. Each child has at least the entry With gave it, so back() is
// valid.
const EngineAttributeLayout* EngineAttributeLayout::KnownNext(std::string_view name, VariantType type) const {
    for (const auto& next : next_) {
        const Entry& last = next->entries_.back();
        if (last.Type == type && *last.Name == name) return next.get();
    }
    return nullptr;
}

// The copy has no parent and is not entered in next_, so later appends to it cannot reach a layout
// that other sets use.
std::unique_ptr<EngineAttributeLayout> EngineAttributeLayout::OwnWith(const std::string& name, uint32_t hash,
                                                                      VariantType type) const {
    auto own = std::unique_ptr<EngineAttributeLayout>(new EngineAttributeLayout());
    own->entries_ = entries_;
    own->Append(name, hash, type);
    return own;
}

// Changes the layout in place, which is only right for one that a single set owns.
void EngineAttributeLayout::Append(const std::string& name, uint32_t hash, VariantType type) {
    entries_.push_back({&SharedEngineName(name, hash), hash, type});
    deepest_ = entries_.size();
}

// The hash must be FoldedHash of the name, as the entries' hashes are. It only sifts: different
// names can share a hash, so SameName decides.
std::optional<size_t> EngineAttributeLayout::Find(std::string_view name, uint32_t hash) const {
    for (size_t index = 0; index < entries_.size(); ++index)
        if (entries_[index].Hash == hash && SameName(*entries_[index].Name, name)) return index;
    return std::nullopt;
}

// Reads the layout through the set on each call, because the set's layout_ moves on whenever an
// attribute is added.
std::string EngineAttribute::Name() {
    set_->EnterAttributeCall("Attribute.Name");
    return *(*set_->layout_)[index_].Name;
}

VariantType EngineAttribute::ValueType() {
    set_->EnterAttributeCall("Attribute.ValueType");
    return (*set_->layout_)[index_].Type;
}

Variant EngineAttribute::Value() {
    set_->EnterAttributeCall("Attribute.Value");
    return set_->values_[index_].Get();
}

// Enters under the same member name as the getter, so reads and writes look alike in the member
// log.
void EngineAttribute::SetValue(const Variant& value) {
    set_->EnterAttributeCall("Attribute.Value");
    set_->Assign(index_, value);
}

// Keep in step with the switch in ConvertTo: a type accepted only here could be defined, but would
// throw a type mismatch when given a value of another type.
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
    : EngineElement(std::move(calls)),
      name_(&SharedEngineName(name)),
      layout_(&EngineAttributeLayout::Empty()) {}

std::string EngineAttributeSet::Name() {
    Enter("AttributeSet.Name");
    return *name_;
}

int32_t EngineAttributeSet::Count() {
    Enter("AttributeSet.Count");
    return static_cast<int32_t>(values_.size());
}

std::shared_ptr<IRuzAttribute> EngineAttributeSet::Add(const std::string& name, VariantType type) {
    Enter("AttributeSet.Add");
    return Handle(Define(name, type));
}

std::shared_ptr<IRuzAttribute> EngineAttributeSet::Item(const std::string& name) {
    Enter("AttributeSet.Item");
    const auto index = layout_->Find(name, FoldedHash(name));
    if (!index) ThrowCollectionKeyMissing();
    return Handle(*index);
}

// Positions count from 1: position 1 is index 0, and 0 or Count() + 1 throws.
std::shared_ptr<IRuzAttribute> EngineAttributeSet::Item(int32_t position) {
    Enter("AttributeSet.Item");
    if (position < 1 || position > static_cast<int32_t>(values_.size())) ThrowCollectionPositionMissing();
    return Handle(static_cast<size_t>(position - 1));
}

// An array attribute defined without elements reads back as one zero at index 0 (upper bound 0), as
// the engine's own arrays do; the other types start Empty.
size_t EngineAttributeSet::Define(const std::string& name, VariantType type) {
    if (!EngineAttribute::IsSupportedType(type)) ThrowEngineArgumentError();
    // Sets are mostly defined alike: the name the layout already leads on to needs no hash, nor a
    // search for a duplicate.
    const EngineAttributeLayout* known = ownLayout_ ? nullptr : layout_->KnownNext(name, type);
    // The last entry of the known layout is the attribute being added, so its stored hash is the
    // one needed.
    const uint32_t hash = known ? (*known)[known->Size() - 1].Hash : FoldedHash(name);
    if (!known && layout_->Find(name, hash)) ThrowCollectionKeyUsed();
    EngineValueSlot initial;
    if (type == VariantType::Int32Array) initial = EngineValueSlot(Variant(VariantArray<int32_t>{0, {0}}));
    if (type == VariantType::DoubleArray) initial = EngineValueSlot(Variant(VariantArray<double>{0, {0.0}}));
    // The room a set defined like this one came to need, reserved at once; nothing after the layout
    // has moved on can fail, so layout and values never part.
    if (!ownLayout_ && layout_->Size() < EngineAttributeLayout::kShared) {
        const EngineAttributeLayout& next = known ? *known : layout_->With(name, hash, type);
        // Reserves before layout_ moves: if the allocation throws, the set is as it was.
        if (values_.size() == values_.capacity()) values_.reserve(next.Deepest());
        layout_ = &next;
    } else {
        // Doubles by hand so that the push_back below has room and cannot fail. This branch starts
        // with the 65th attribute, so 64 full slots become 128.
        if (values_.size() == values_.capacity()) values_.reserve(values_.size() * 2);
        if (ownLayout_) ownLayout_->Append(name, hash, type);
        else ownLayout_ = layout_->OwnWith(name, hash, type);
        layout_ = ownLayout_.get();
    }
    values_.push_back(std::move(initial));
    return values_.size() - 1;
}

// Most values come in the attribute's type already: those are kept as they are, without a
// converted copy (a text's copy is an allocation).
void EngineAttributeSet::Assign(size_t index, const Variant& value) {
    const VariantType type = (*layout_)[index].Type;
    // The conversion finishes before the slot is written, so a value that cannot be converted
    // throws and leaves the old one in place.
    values_[index] = value.Type() == type ? EngineValueSlot(value) : EngineValueSlot(ConvertTo(value, type));
}

// Makes a new handle on each call; handles to the same index see each other's writes, as the value
// lives in the set. shared_from_this needs the set to be owned by a shared_ptr, as AddSet makes
// it.
std::shared_ptr<IRuzAttribute> EngineAttributeSet::Handle(size_t index) {
    return MakeRecycled<EngineAttribute>(shared_from_this(), index);
}

std::vector<std::pair<std::string, Variant>> EngineAttributeSet::Values() const {
    std::vector<std::pair<std::string, Variant>> values;
    values.reserve(values_.size());
    for (size_t index = 0; index < values_.size(); ++index) values.emplace_back(NameAt(index), ValueAt(index));
    return values;
}

EngineAttributeSets::EngineAttributeSets(std::shared_ptr<EngineCalls> calls) : EngineElement(std::move(calls)) {}

int32_t EngineAttributeSets::Count() {
    Enter("AttributeSets.Count");
    return count_;
}

std::shared_ptr<IRuzAttributeSet> EngineAttributeSets::Add(const std::string& name) {
    Enter("AttributeSets.Add");
    return AddSet(name);
}

std::shared_ptr<IRuzAttributeSet> EngineAttributeSets::Item(const std::string& name) {
    Enter("AttributeSets.Item");
    const Link* link = LinkOf(name);
    if (!link) ThrowCollectionKeyMissing();
    return *link;
}

std::shared_ptr<IRuzAttributeSet> EngineAttributeSets::Item(int32_t position) {
    Enter("AttributeSets.Item");
    if (position < 1 || position > count_) ThrowCollectionPositionMissing();
    // Position 3 takes two steps, from first_ to the third link. The range check above keeps the
    // walk from following a null link.
    const Link* link = &first_;
    while (--position > 0) link = &(*link)->next_;
    return *link;
}

void EngineAttributeSets::Remove(const std::string& name) {
    Enter("AttributeSets.Remove");
    Link* link = LinkOf(name);
    if (!link) ThrowCollectionKeyMissing();
    // Taking the set out of its link keeps it alive while its successor moves into that link. This
    // works for the first set too, since LinkOf returns the link itself and not the set before.
    // The removed set's next_ ends up null, so a caller who keeps it does not hold the rest of the
    // chain.
    const Link gone = std::move(*link);
    *link = std::move(gone->next_);
    --count_;
}

// Attributes need no mark of their own, because their calls enter through the set.
void EngineAttributeSets::Detach() {
    MarkDetached();
    for (EngineAttributeSet* set = first_.get(); set; set = set->next_.get()) set->MarkDetached();
}

std::vector<std::string> EngineAttributeSets::Names() const {
    std::vector<std::string> names;
    for (const EngineAttributeSet* set = first_.get(); set; set = set->next_.get()) names.push_back(*set->name_);
    return names;
}

std::shared_ptr<EngineAttributeSet> EngineAttributeSets::Find(const std::string& name) const {
    const Link* link = LinkOf(name);
    return link ? *link : nullptr;
}

// The names of an object's few sets mostly differ in length or first letter, so comparing them
// costs less than hashing the name asked for.
const EngineAttributeSets::Link* EngineAttributeSets::LinkOf(const std::string& name) const {
    for (const Link* link = &first_; *link; link = &(*link)->next_)
        if (SameName(*(*link)->name_, name)) return link;
    return nullptr;
}

std::shared_ptr<EngineAttributeSet> EngineAttributeSets::AddSet(const std::string& name) {
    // One walk does both jobs: it tests every name for a duplicate and stops at the empty link at
    // the end, where the new set goes. The set gets this collection's counter, so its calls count
    // with the others.
    Link* link = &first_;
    for (; *link; link = &(*link)->next_)
        if (SameName(*(*link)->name_, name)) ThrowCollectionKeyUsed();
    *link = std::make_shared<EngineAttributeSet>(Counter(), name);
    ++count_;
    return *link;
}
