/*
 * Copies a BehaviourValues to and from one named attribute per field of an engine object. Keep
 * writes the fields and KeptWith reads them back into a fresh struct, so the names in the two
 * lists must stay the same. An instance holds its own loaded copy, and a change to that copy
 * reaches an object when StoreInto is called.
 */
#include "platform/components/SymbolBehaviour.h"

#include <type_traits>

#include "UserServiceInclude/engine/IRuzAttributeSets.h"
#include "UserServiceInclude/engine/IRuzObject.h"
#include "foundation/automation/AutomationError.h"
#include "platform/components/AttributeLookup.h"

namespace {

constexpr char kSet[] = "_SymbolBehaviour";

// A set just added holds nothing to look for.
void Store(IRuzAttributeSet& set, bool fresh, const char* name, const Variant& value) {
    auto attribute = fresh ? nullptr : FindComponentAttribute(set, name);
    if (!attribute) attribute = set.Add(name, value.Type());
    attribute->SetValue(value);
}

template <class T>
void Load(IRuzAttributeSet& set, const char* name, T& value) {
    const auto attribute = FindComponentAttribute(set, name);
    // A missing or empty attribute leaves the caller's value alone. A set without "Member17"
    // therefore still gives true, the default in BehaviourValues.
    if (!attribute || attribute->Value().IsEmpty()) return;
    const Variant stored = attribute->Value();
    if constexpr (std::is_same_v<T, bool>)
        value = stored.ToBoolean();
    else
        value = stored.ToInt32();
}

IRuzObject& Required(const std::shared_ptr<IRuzObject>& object) { return RequireObject(object, "SymbolBehaviour"); }

}  // namespace

void SymbolBehaviour::Keep(const std::shared_ptr<IRuzObject>& object, const BehaviourValues& values) {
    IRuzObject& target = Required(object);
    // Asked before the set is fetched, because the answer decides between Add and Item and lets
    // Store skip its lookups.
    const bool fresh = !target.IsAttributeSetPresent(kSet);
    const auto set = fresh ? target.AttributeSets()->Add(kSet) : target.AttributeSets()->Item(kSet);
    const auto store = [&](const char* name, const Variant& value) { Store(*set, fresh, name, value); };
    store("IsLabel", Variant(values.IsLabel));
    store("MaxLeaderLines", Variant(values.MaxLeaderLines));
    store("CheckNumber", Variant(values.CheckNumber));
    store("Member7", Variant(values.Member7));
    store("Member17", Variant(values.Member17));
    store("YesNo", Variant(values.YesNo));
}

BehaviourValues SymbolBehaviour::KeptWith(const std::shared_ptr<IRuzObject>& object) {
    IRuzObject& source = Required(object);
    BehaviourValues values;
    if (!source.IsAttributeSetPresent(kSet)) return values;
    const auto set = source.AttributeSets()->Item(kSet);
    Load(*set, "IsLabel", values.IsLabel);
    Load(*set, "MaxLeaderLines", values.MaxLeaderLines);
    Load(*set, "CheckNumber", values.CheckNumber);
    Load(*set, "Member7", values.Member7);
    Load(*set, "Member17", values.Member17);
    Load(*set, "YesNo", values.YesNo);
    return values;
}

// Gives a reference, not a copy, so SetCheckNumber changes the value that later reads and
// StoreInto use.
BehaviourValues& SymbolBehaviour::Loaded() {
    if (!values_) RaiseObjectVariableNotSet("SymbolBehaviour");
    return *values_;
}
