#include "core/HXCnst.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>

#include "core/OperationLookups.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/ScopeGuard.h"
#include "foundation/automation/TextCase.h"

namespace HXCnst {

namespace {

// One attribute of a set, as the schema defines it.
// The tables live as long as the program: their names are made once, and each definition and every
// lookup of the attribute within the operation uses that one text.
struct AttributeDefinition {
    std::string Name;
    VariantType Type;
    std::optional<Variant> Initial = std::nullopt;  ///< written right after the definition; none leaves Empty
    bool AddedByUpgrade = false;                    ///< "HXDocument" only: appended to older sets when missing
};

constexpr VariantType kInt32 = VariantType::Int32;
constexpr VariantType kString = VariantType::String;
constexpr VariantType kBoolean = VariantType::Boolean;
constexpr VariantType kInt32Array = VariantType::Int32Array;
constexpr VariantType kDoubleArray = VariantType::DoubleArray;

// The tables below are part of the stored drawing format. Proxies address attributes by position,
// so the order of every table must never change: a new attribute is only ever appended.

const AttributeDefinition kAnnotationItemAttributes[] = {
    {"ProxyType", kInt32},  // the proxy factory writes the proxy type right after defining the sets
    {"ServerId", kString},
    {"ServerLocation", kString},
    {"Category", kString},
    {"Type", kString},
    {"AuxData", kString},
    {"IgnoreModify", kBoolean, Variant(false)},
    {"MarkUp", kBoolean, Variant(false)},
    {"IsRepresentedObjEditable", kBoolean, Variant(true)},
    {"IsRepresentedObjConnectable", kBoolean, Variant(true)},
    {"UndoModify", kBoolean, Variant(false)},
};

const AttributeDefinition kPresentedObjectAttributes[] = {
    {"ClientId", kString},       {"Data", kString},          {"Name", kString},          {"ServerId", kString},
    {"Type", kString},           {"DefaultSymbol", kString}, {"ServerLocation", kString}, {"DisplayName", kString},
    {"StartLink", kString},      {"EndLink", kString},       {"StartAngle", kString},    {"EndAngle", kString},
    {"Connections", kString},    {"Preceded", kString},      {"Succeeded", kString},     {"MapReference", kString},
    {"MapSymbol", kString},      {"StartPosition", kString}, {"EndPosition", kString},
};

// The first seven (and ReadOnly) come from the first drawings; the rest were added later and are
// appended by the upgrade, in this order, to sets that lack them.
const AttributeDefinition kDocumentAttributes[] = {
    {"DiagramId", kString},
    {"DiagramName", kString},
    {"DiagramType", kString},
    {"DocumentSetId", kString},
    {"SchematicId", kString},
    {"ClientId", kString},
    {"DocumentStatus", kString},
    {"DocumentCase", kInt32, std::nullopt, true},
    {"ReadOnly", kBoolean},
    {"IgnoreBeforeSave", kBoolean, Variant(false), true},
    {"Privileges", kInt32, std::nullopt, true},
    {"UndoSize", kInt32, Variant::Int16(0), true},
    {"UndoObject", kInt32Array, std::nullopt, true},
    {"UndoOperation", kInt32Array, std::nullopt, true},
    {"UndoValue", kDoubleArray, std::nullopt, true},
    {"UndoOriginX", kDoubleArray, std::nullopt, true},
    {"UndoOriginY", kDoubleArray, std::nullopt, true},
    {"UndoData", kString, std::nullopt, true},
    {"ComparedDiagramId", kString, std::nullopt, true},
};

const AttributeDefinition kLabelAttributes[] = {
    {"Name", kString}, {"CheckNum", kString}, {"ServerRequiresDefinition", kBoolean}, {"Frame", kString},
    {"ProcessCase", kString},
};

const AttributeDefinition kConnFeatureAttributes[] = {
    {"DefinitionIndex", kInt32},
    {"DefinitionName", kString},
    {"ConnectorReference", kInt32},
    {"ConnectorSide", kString},
};

const AttributeDefinition kConnFeatureDefAttributes[] = {{"Name", kString}};

const AttributeDefinition kArrowAttributes[] = {{"Orientation", kInt32, Variant(4)}};

// `position` is where the attribute lands in a set defined afresh; 0 when not known. Its value is not
// kept: whoever first reads it asks the engine.
void Define(const std::shared_ptr<IRuzAttributeSet>& set, const AttributeDefinition& definition, int32_t position = 0) {
    auto attribute = set->Add(definition.Name, definition.Type);
    if (definition.Initial) attribute->SetValue(*definition.Initial);
    OperationLookups::KeepDefinedAttribute(set, definition.Name, position, attribute, definition.Type);
}

// A set is whole or absent: one left half defined by a failing call would lack attributes every
// reader expects, and define-when-absent would never complete it.
// The attributes just defined are kept with the operation's lookups: whoever writes them next finds
// them without asking the engine.
std::shared_ptr<IRuzAttributeSet> DefineSet(const std::shared_ptr<IRuzObject>& object, const char* setName,
                                            std::span<const AttributeDefinition> attributes) {
    auto set = AddAttributeSet(object, setName);
    ScopeGuard removeHalfDefined([&] { RemoveSet(object, setName); });
    int32_t position = 0;
    for (const auto& definition : attributes) Define(set, definition, ++position);
    removeHalfDefined.Dismiss();
    return set;
}

std::shared_ptr<IRuzAttributeSet> DefineWhenAbsent(const std::shared_ptr<IRuzObject>& object, const char* setName,
                                                   std::span<const AttributeDefinition> attributes) {
    return TryOr(std::shared_ptr<IRuzAttributeSet>(), [&] {
        if (HasAttributeSet(object, setName)) return std::shared_ptr<IRuzAttributeSet>();
        return DefineSet(object, setName, attributes);
    });
}

// An attribute already there keeps its value; one that fails to define stops no other.
void UpgradeDocumentSet(const std::shared_ptr<IRuzAttributeSet>& set) {
    for (const auto& definition : kDocumentAttributes)
        if (definition.AddedByUpgrade && !FindAttribute(set, definition.Name))
            IgnoringFailure([&] { Define(set, definition); });
}


// The report of a failed GetAttributeSet names the object's kind, or says that there was none.
void ReportGetAttributeSetFailure(const AutomationError& error, const std::shared_ptr<IRuzObject>& object,
                                  const std::string& setName) {
    std::string message = error.Description();
    if (!object) {
        message += " RUZ Primitive was missing! Attribute Set name was " + setName;
    } else {
        // The object may be what failed: a type that cannot be read must not stop the report.
        const std::string type = TryOr(std::string(), [&] { return std::to_string(object->Type()); });
        message += " RUZ Primitive is of type : " + type + " Attribute Set name was " + setName;
    }
    ReportTrappedError(AutomationError(error.Number(), error.Source(), message, error.HelpFile(), error.HelpContext()),
                       "GetAttributeSet");
}

}  // namespace

std::shared_ptr<IRuzAttributeSet> FindAttributeSet(const std::shared_ptr<IRuzObject>& object, std::string_view setName) {
    IRuzObject& target = RuzRequire(object);
    if (auto known = OperationLookups::KnownSet(target, setName)) return *known;
    const std::string name(setName);
    auto set = target.IsAttributeSetPresent(name) ? target.AttributeSets()->Item(name) : nullptr;
    OperationLookups::KeepSet(object, setName, set);
    return set;
}

bool HasAttributeSet(const std::shared_ptr<IRuzObject>& object, std::string_view setName) {
    IRuzObject& target = RuzRequire(object);
    if (auto known = OperationLookups::KnownSet(target, setName)) return *known != nullptr;
    const bool present = target.IsAttributeSetPresent(std::string(setName));
    if (!present) OperationLookups::KeepSet(object, setName, nullptr);
    return present;
}

std::shared_ptr<IRuzAttributeSet> AddAttributeSet(const std::shared_ptr<IRuzObject>& object, const std::string& setName) {
    auto set = RuzRequire(object).AttributeSets()->Add(setName);
    OperationLookups::KeepAddedSet(object, setName, set);
    return set;
}

void RemoveSet(const std::shared_ptr<IRuzObject>& object, const std::string& setName) {
    IgnoringFailure([&] {
        IRuzObject& target = RuzRequire(object);
        OperationLookups::ForgetSet(target, setName);
        target.AttributeSets()->Remove(setName);
        OperationLookups::KeepSet(object, setName, nullptr);
    });
}

std::shared_ptr<IRuzAttribute> Attribute(const std::shared_ptr<IRuzAttributeSet>& set, std::string_view name) {
    IRuzAttributeSet& target = RuzRequire(set);
    if (auto known = OperationLookups::KnownAttribute(target, name)) return known;
    auto attribute = target.Item(std::string(name));
    OperationLookups::KeepAttribute(set, name, attribute);
    return attribute;
}

std::shared_ptr<IRuzAttribute> AttributeAt(const std::shared_ptr<IRuzAttributeSet>& set, int32_t position) {
    IRuzAttributeSet& target = RuzRequire(set);
    if (auto known = OperationLookups::KnownAttributeAt(target, position)) return known;
    auto attribute = target.Item(position);
    OperationLookups::KeepAttributeAt(set, position, attribute);
    return attribute;
}

Variant ReadValue(const std::shared_ptr<IRuzAttributeSet>& set, std::string_view name) {
    if (const Variant* known = OperationLookups::KnownValue(RuzRequire(set), name)) return *known;
    Variant value = Attribute(set, name)->Value();
    OperationLookups::KeepReadValue(*set, name, value);
    return value;
}

void WriteValue(const std::shared_ptr<IRuzAttributeSet>& set, std::string_view name, const Variant& value) {
    Attribute(set, name)->SetValue(value);
    OperationLookups::KeepWrittenValue(*set, name, value);
}

// The set's own lookup by name fails for a missing name, and a failure costs many times a call: the
// attributes are asked their names in turn instead.
std::shared_ptr<IRuzAttribute> FindAttribute(IRuzAttributeSet& set, const std::string& name, int32_t from) {
    const int32_t count = set.Count();
    const int32_t start = from >= 1 && from <= count ? from : 1;
    for (int32_t step = 0; step < count; ++step) {
        const int32_t position = (start - 1 + step) % count + 1;
        auto attribute = set.Item(position);
        if (EqualsIgnoringCase(attribute->Name(), name)) return attribute;
    }
    return nullptr;
}

namespace {

// The table of each of the library's own sets an item may gain attributes past: its loose
// references and a label's ThisDocumentOnly in the item set; the connector's set has no table and
// grows as it is written.
std::optional<std::span<const AttributeDefinition>> TableOf(const char* setName) {
    const std::string_view name = setName;
    if (name == kAnnotationItemSet) return kAnnotationItemAttributes;
    if (name == kPresentedObjectSet) return kPresentedObjectAttributes;
    if (name == kDocumentSet) return kDocumentAttributes;
    if (name == kLabelSet) return kLabelAttributes;
    if (name == kConnFeatureSet) return kConnFeatureAttributes;
    if (name == kConnFeatureDefSet) return kConnFeatureDefAttributes;
    if (name == kArrowSet) return kArrowAttributes;
    if (name == kConnectorSet) return std::span<const AttributeDefinition>();
    return std::nullopt;
}

// The name's 1-based place in the table; 0 when the table does not define it.
int32_t PlaceIn(std::span<const AttributeDefinition> table, std::string_view name) {
    const auto found =
        std::find_if(table.begin(), table.end(), [&](const AttributeDefinition& each) { return EqualsIgnoringCase(each.Name, name); });
    return found == table.end() ? 0 : static_cast<int32_t>(found - table.begin()) + 1;
}

// Keeps the attributes a set holds past its table. A set defined whole holds its table first, so
// its table's last name stands at the table's length; a set defined by an older, shorter table may
// have gained one since, and is read whole.
void KeepAttributesPastTable(const std::shared_ptr<IRuzAttributeSet>& set, std::span<const AttributeDefinition> table) {
    const int32_t count = set->Count();
    const auto defined = static_cast<int32_t>(table.size());
    const bool whole = count >= defined && (defined == 0 || EqualsIgnoringCase(AttributeAt(set, defined)->Name(), table.back().Name));
    bool kept = true;
    for (int32_t position = whole ? defined + 1 : 1; position <= count; ++position) {
        const auto attribute = AttributeAt(set, position);
        const std::string name = attribute->Name();
        if (!OperationLookups::KnownAttribute(*set, name)) OperationLookups::KeepAttribute(set, name, attribute);
        kept = kept && OperationLookups::KnownAttribute(*set, name);
    }
    if (kept) OperationLookups::KeepPastTableKnown(*set);
}

}  // namespace

// An attribute past a set's table is almost always absent, and asking the set for a missing name
// has the engine fail, at many times the cost of a call: within an operation, the attributes past
// the table are read once, by position, and every later lookup past it is answered from them.
std::shared_ptr<IRuzAttribute> FindAttribute(const std::shared_ptr<IRuzAttributeSet>& set, std::string_view name) {
    IRuzAttributeSet& target = RuzRequire(set);
    if (auto known = OperationLookups::KnownAttribute(target, name)) return known;
    if (OperationLookups::KnownAbsent(target, name)) return nullptr;
    const char* own = OperationLookups::OwnSetName(target);
    const auto table = own ? TableOf(own) : std::nullopt;
    const int32_t place = table ? PlaceIn(*table, name) : 0;
    if (table && place == 0) {
        if (!OperationLookups::PastTableKnown(target)) KeepAttributesPastTable(set, *table);
        if (OperationLookups::PastTableKnown(target)) return OperationLookups::KnownAttribute(target, name);
    }
    // A set defined whole holds a name of its table at its place there: asked there first.
    auto attribute = FindAttribute(target, std::string(name), place);
    OperationLookups::KeepAttribute(set, name, attribute);
    return attribute;
}

std::shared_ptr<IRuzAttribute> AttributeAddedWhenMissing(const std::shared_ptr<IRuzAttributeSet>& set,
                                                         const std::string& name, VariantType type) {
    auto attribute = FindAttribute(set, name);
    if (attribute) return attribute;
    attribute = set->Add(name, type);
    OperationLookups::KeepAttribute(set, name, attribute);
    return attribute;
}

std::string ReadOptionalText(const std::shared_ptr<IRuzAttributeSet>& set, const char* name) {
    return FindAttribute(set, name) ? ReadValue(set, name).ToText() : std::string();
}

void WriteOptionalText(const std::shared_ptr<IRuzAttributeSet>& set, const char* name, const std::string& text) {
    if (text == ReadOptionalText(set, name)) return;
    AttributeAddedWhenMissing(set, name, kString);
    WriteValue(set, name, Variant(text));
}

std::shared_ptr<IRuzAttributeSet> GetAttributeSet(const std::shared_ptr<IRuzObject>& object, std::string_view setName) {
    return TrapWith(
        std::shared_ptr<IRuzAttributeSet>(), [&] { return FindAttributeSet(object, setName); },
        [&](const AutomationError& error) { ReportGetAttributeSetFailure(error, object, std::string(setName)); });
}

std::shared_ptr<IRuzAttributeSet> CreateAnnotationItemAttributeSet(const std::shared_ptr<IRuzObject>& object) {
    return DefineWhenAbsent(object, kAnnotationItemSet, kAnnotationItemAttributes);
}

std::shared_ptr<IRuzAttributeSet> CreatePresentedObjectAttributeSet(const std::shared_ptr<IRuzObject>& object) {
    return DefineWhenAbsent(object, kPresentedObjectSet, kPresentedObjectAttributes);
}

std::shared_ptr<IRuzAttributeSet> CreateLabelAttributeSet(const std::shared_ptr<IRuzObject>& object) {
    return DefineWhenAbsent(object, kLabelSet, kLabelAttributes);
}

std::shared_ptr<IRuzAttributeSet> CreateConnFeatureAttributeSet(const std::shared_ptr<IRuzObject>& object) {
    return DefineWhenAbsent(object, kConnFeatureSet, kConnFeatureAttributes);
}

std::shared_ptr<IRuzAttributeSet> CreateConnFeatureDefAttributeSet(const std::shared_ptr<IRuzObject>& object) {
    return DefineWhenAbsent(object, kConnFeatureDefSet, kConnFeatureDefAttributes);
}

std::shared_ptr<IRuzAttributeSet> CreateArrowAttributeSet(const std::shared_ptr<IRuzObject>& object) {
    return DefineWhenAbsent(object, kArrowSet, kArrowAttributes);
}

std::shared_ptr<IRuzAttributeSet> CreateDocumentAttributeSet(const std::shared_ptr<IRuzObject>& object) {
    return Trap("CreateDocumentAttributeSet", std::shared_ptr<IRuzAttributeSet>(), [&] {
        const auto existing = FindAttributeSet(object, kDocumentSet);
        if (!existing) return DefineSet(object, kDocumentSet, kDocumentAttributes);
        UpgradeDocumentSet(existing);
        return std::shared_ptr<IRuzAttributeSet>();
    });
}

bool GetIgnoreModify(const std::shared_ptr<IRuzObject>& object) {
    return TryOr(false, [&] {
        const auto set = FindAttributeSet(object, kAnnotationItemSet);
        return set && ReadValue(set, "IgnoreModify").ToBoolean();
    });
}

void SetIgnoreModify(const std::shared_ptr<IRuzObject>& object, bool value) {
    IgnoringFailure([&] {
        if (const auto set = FindAttributeSet(object, kAnnotationItemSet)) WriteValue(set, "IgnoreModify", Variant(value));
    });
}

void RemovePresentedObjectAttributeSet(const std::shared_ptr<IRuzObject>& object) { RemoveSet(object, kPresentedObjectSet); }
void RemoveAnnotationItemAttributeSet(const std::shared_ptr<IRuzObject>& object) { RemoveSet(object, kAnnotationItemSet); }
void RemoveConnectAnglesSet(const std::shared_ptr<IRuzObject>& object) { RemoveSet(object, kConnectAnglesSet); }
void RemoveSymbolBehaviourSet(const std::shared_ptr<IRuzObject>& object) { RemoveSet(object, kSymbolBehaviourSet); }

std::shared_ptr<IRuzAttributeSet> FindConnectAnglesSet(const std::shared_ptr<IRuzObject>& object) {
    return FindAttributeSet(object, kConnectAnglesSet);
}

std::shared_ptr<IRuzAttributeSet> AddConnectAnglesSet(const std::shared_ptr<IRuzObject>& object) {
    return AddAttributeSet(object, kConnectAnglesSet);
}
void RemoveConnectorAttributeSet(const std::shared_ptr<IRuzObject>& object) { RemoveSet(object, kConnectorSet); }
void RemoveEquipmentAnnotationAttributeSet(const std::shared_ptr<IRuzObject>& object) {
    RemoveSet(object, kEquipmentAnnotationSet);
}
void RemoveDocumentAttributeSet(const std::shared_ptr<IRuzObject>& object) { RemoveSet(object, kDocumentSet); }
void RemoveLabelAttributeSet(const std::shared_ptr<IRuzObject>& object) { RemoveSet(object, kLabelSet); }
void RemoveArrowAttributeSet(const std::shared_ptr<IRuzObject>& object) { RemoveSet(object, kArrowSet); }

}  // namespace HXCnst
