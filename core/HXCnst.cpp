#include "core/HXCnst.h"

#include <optional>
#include <span>

#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/ScopeGuard.h"
#include "foundation/automation/TextCase.h"

namespace HXCnst {

namespace {

// One attribute of a set, as the schema defines it.
struct AttributeDefinition {
    const char* Name;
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

void Define(IRuzAttributeSet& set, const AttributeDefinition& definition) {
    auto attribute = set.Add(definition.Name, definition.Type);
    if (definition.Initial) attribute->SetValue(*definition.Initial);
}

// A set is whole or absent: one left half defined by a failing call would lack attributes every
// reader expects, and define-when-absent would never complete it.
std::shared_ptr<IRuzAttributeSet> DefineSet(IRuzObject& object, const char* setName,
                                            std::span<const AttributeDefinition> attributes) {
    auto set = object.AttributeSets()->Add(setName);
    ScopeGuard removeHalfDefined([&] {
        TryOr(false, [&] {
            object.AttributeSets()->Remove(setName);
            return true;
        });
    });
    for (const auto& definition : attributes) Define(*set, definition);
    removeHalfDefined.Dismiss();
    return set;
}

std::shared_ptr<IRuzAttributeSet> DefineWhenAbsent(const std::shared_ptr<IRuzObject>& object, const char* setName,
                                                   std::span<const AttributeDefinition> attributes) {
    return TryOr(std::shared_ptr<IRuzAttributeSet>(), [&] {
        IRuzObject& target = RuzRequire(object);
        if (target.IsAttributeSetPresent(setName)) return std::shared_ptr<IRuzAttributeSet>();
        return DefineSet(target, setName, attributes);
    });
}

void UpgradeDocumentSet(IRuzAttributeSet& set) {
    for (const auto& definition : kDocumentAttributes) {
        if (!definition.AddedByUpgrade) continue;
        TryOr(false, [&] {  // an attribute already there fails to define and keeps its value
            Define(set, definition);
            return true;
        });
    }
}

void RemoveSet(const std::shared_ptr<IRuzObject>& object, const char* setName) {
    TryOr(false, [&] {
        RuzRequire(object).AttributeSets()->Remove(setName);
        return true;
    });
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

std::shared_ptr<IRuzAttributeSet> FindAttributeSet(const std::shared_ptr<IRuzObject>& object, const std::string& setName) {
    IRuzObject& target = RuzRequire(object);
    if (!target.IsAttributeSetPresent(setName)) return nullptr;
    return target.AttributeSets()->Item(setName);
}

std::shared_ptr<IRuzAttribute> FindAttribute(IRuzAttributeSet& set, const std::string& name) {
    for (int32_t position = 1; position <= set.Count(); ++position)
        if (auto attribute = set.Item(position); EqualsIgnoringCase(attribute->Name(), name)) return attribute;
    return nullptr;
}

std::shared_ptr<IRuzAttribute> AttributeAddedWhenMissing(IRuzAttributeSet& set, const std::string& name,
                                                         VariantType type) {
    auto attribute = FindAttribute(set, name);
    return attribute ? attribute : set.Add(name, type);
}

std::shared_ptr<IRuzAttributeSet> GetAttributeSet(const std::shared_ptr<IRuzObject>& object, const std::string& setName) {
    return TrapWith(
        std::shared_ptr<IRuzAttributeSet>(), [&] { return FindAttributeSet(object, setName); },
        [&](const AutomationError& error) { ReportGetAttributeSetFailure(error, object, setName); });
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
        IRuzObject& target = RuzRequire(object);
        if (!target.IsAttributeSetPresent(kDocumentSet)) return DefineSet(target, kDocumentSet, kDocumentAttributes);
        UpgradeDocumentSet(*target.AttributeSets()->Item(kDocumentSet));
        return std::shared_ptr<IRuzAttributeSet>();
    });
}

bool GetIgnoreModify(const std::shared_ptr<IRuzObject>& object) {
    return TryOr(false, [&] {
        IRuzObject& target = RuzRequire(object);
        if (!target.IsAttributeSetPresent(kAnnotationItemSet)) return false;
        return target.AttributeSets()->Item(kAnnotationItemSet)->Item("IgnoreModify")->Value().ToBoolean();
    });
}

void SetIgnoreModify(const std::shared_ptr<IRuzObject>& object, bool value) {
    TryOr(false, [&] {
        IRuzObject& target = RuzRequire(object);
        if (!target.IsAttributeSetPresent(kAnnotationItemSet)) return false;
        target.AttributeSets()->Item(kAnnotationItemSet)->Item("IgnoreModify")->SetValue(value);
        return true;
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
    return RuzRequire(object).AttributeSets()->Add(kConnectAnglesSet);
}
void RemoveConnectorAttributeSet(const std::shared_ptr<IRuzObject>& object) { RemoveSet(object, kConnectorSet); }
void RemoveEquipmentAnnotationAttributeSet(const std::shared_ptr<IRuzObject>& object) {
    RemoveSet(object, kEquipmentAnnotationSet);
}
void RemoveDocumentAttributeSet(const std::shared_ptr<IRuzObject>& object) { RemoveSet(object, kDocumentSet); }
void RemoveLabelAttributeSet(const std::shared_ptr<IRuzObject>& object) { RemoveSet(object, kLabelSet); }
void RemoveArrowAttributeSet(const std::shared_ptr<IRuzObject>& object) { RemoveSet(object, kArrowSet); }

}  // namespace HXCnst
