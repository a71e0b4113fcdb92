// The fields of a smart label: the lookup tables over its text boxes, the flyweights that carry one
// field to the server, and the single-field elements they are prepared with.
#include <array>
#include <utility>

#include "UserServiceInclude/IHXGenericServices.h"
#include "UserServiceInclude/PlatformPorts.h"
#include "UserServiceInclude/RuzTypes.h"
#include "annotations/HXLabelFieldFlyweights.h"
#include "annotations/HXLabelProxy.h"
#include "annotations/MHXFields.h"
#include "platform/automation/ErrorTrap.h"
#include "platform/automation/ScopeGuard.h"
#include "platform/automation/TextCase.h"
#include "xml/Kelvantor_XML_DTD.h"
#include "xml/XML_IO.h"

namespace {

// The data types a field's `DataType` names; other codes are not written.
constexpr std::array<std::pair<int32_t, const char*>, 6> kDataTypeNames{{
    {1, "Enumeration"},
    {3, "Integer"},
    {5, "Real"},
    {7, "Date"},
    {8, "String"},
    {11, "Boolean"},
}};

const char* DataTypeName(int32_t code) {
    for (const auto& [known, name] : kDataTypeNames)
        if (known == code) return name;
    return nullptr;
}

std::shared_ptr<IHXLabelValueField> NewValueField() {
    auto field = ComponentsPort().CreateLabelValueField();
    RequireObject(field, "HXLabelProxy");
    return field;
}

std::shared_ptr<IHXLabelUnitsField> NewUnitsField() {
    auto field = ComponentsPort().CreateLabelUnitsField();
    RequireObject(field, "HXLabelProxy");
    return field;
}

// Adds the field under its trimmed name. A second field of one name is reported and left out, so
// that the fields after it are still found and the server's values for them still land.
template <class Table, class Field>
bool Enter(Table& table, const std::shared_ptr<Field>& field) {
    return TrapStep("HXLabelProxy.ConstructFieldLookUpTables", [&] { table.Add(field, TrimBlanks(field->Name())); });
}

// Whether the label is written into a `Modify` request: the nearest request element above it
// decides; a document, or no request at all, is a construct.
bool InModifyRequest(pugi::xml_node label) {
    for (pugi::xml_node ancestor = label.parent(); ancestor; ancestor = ancestor.parent()) {
        const std::string_view name = ancestor.name();
        if (name == XML_DTD.sModify) return true;
        if (name == XML_DTD.sConstruct || name == XML_DTD.sConstructConnectorBySplit || name == XML_DTD.sDocument)
            return false;
    }
    return false;
}

}  // namespace

void HXLabelProxy::ForEachTextBox(const std::function<void(const std::shared_ptr<IRuzObject>&)>& visit) {
    const auto members = RuzAs<IRuzSmartLabel>(RUZobject())->Contents();
    RuzRequire(members);
    for (int32_t position = 1; position <= members->Count(); ++position) {
        const auto member = members->Item(position);
        if (RuzRequire(member).Type() == ruzTextBox) visit(member);
    }
}

void HXLabelProxy::ConstructFieldLookUpTables() {
    valueFields_.emplace();
    unitsFields_.emplace();
    TrapStep("HXLabelProxy.ConstructFieldLookUpTables", [&] {
        auto valueField = NewValueField();
        auto unitsField = NewUnitsField();
        ForEachTextBox([&](const std::shared_ptr<IRuzObject>& box) {
            if (valueField->Attach(box)) {
                if (Enter(*valueFields_, valueField))
                    valueField = NewValueField();
                else
                    valueField->Detach();
            } else if (unitsField->Attach(box)) {
                if (Enter(*unitsFields_, unitsField))
                    unitsField = NewUnitsField();
                else
                    unitsField->Detach();
            }
        });
    });
}

std::shared_ptr<IHXLabelValueField> HXLabelProxy::FindField(const std::string& name) {
    return Trap("HXLabelProxy.FindField", std::shared_ptr<IHXLabelValueField>(), [&] {
        if (!valueFields_) ConstructFieldLookUpTables();
        return valueFields_->Item(TrimBlanks(name));
    });
}

std::shared_ptr<IHXLabelUnitsField> HXLabelProxy::FindUnitsField(const std::string& name) {
    return Trap("HXLabelProxy.FindUnitsField", std::shared_ptr<IHXLabelUnitsField>(), [&] {
        if (!unitsFields_) ConstructFieldLookUpTables();
        return unitsFields_->Item(TrimBlanks(name));
    });
}

std::shared_ptr<IHXObject> HXLabelProxy::GetValueFieldFlyWeight(const std::string& name) {
    return Trap("GetValueFieldFlyWeight", std::shared_ptr<IHXObject>(), [&] {
        const auto field = FindField(name);
        if (!field) return std::shared_ptr<IHXObject>();
        auto flyweight = std::make_shared<HXLabelValFieldFlyweight>();
        flyweight->Bind(*this, field);
        return std::shared_ptr<IHXObject>(flyweight);
    });
}

std::shared_ptr<IHXObject> HXLabelProxy::GetUnitsFieldFlyWeight(const std::string& name) {
    return Trap("GetUnitsFieldFlyWeight", std::shared_ptr<IHXObject>(), [&] {
        const auto field = FindUnitsField(name);
        if (!field) return std::shared_ptr<IHXObject>();
        auto flyweight = std::make_shared<HXLblUnitFieldFlyweight>();
        flyweight->Bind(*this, field);
        return std::shared_ptr<IHXObject>(flyweight);
    });
}

std::shared_ptr<IHXObject> HXLabelProxy::GetValueField(const std::string& name) { return GetValueFieldFlyWeight(name); }

std::shared_ptr<IHXObject> HXLabelProxy::GetUnitsField(const std::string& name) { return GetUnitsFieldFlyWeight(name); }

pugi::xml_node HXLabelProxy::WriteWithoutFields(Variant& document) {
    const bool include = includeFields_;
    includeFields_ = false;
    ScopeGuard restore([&] { includeFields_ = include; });
    WriteState(document, false);
    const auto holder = QueryInterface<XmlNodeObject>(document.ToObject());
    const pugi::xml_node label = RequireObject(holder, ClassName())
                                     .Node.first_element_by_path(
                                         (std::string(XML_DTD.sAnnotationElement) + "/" + XML_DTD.sSubClass + "/" +
                                          XML_DTD.sLabel)
                                             .c_str());
    RequireXmlNode(label);
    return label;
}

// The single-field update names the field's hold: it always goes out as a modify.
bool HXLabelProxy::WriteFieldState(Variant& document, const std::shared_ptr<IHXLabelValueField>& field,
                                   bool& written) {
    return Trap("HXLabel::WriteFieldState ", false, [&] {
        const pugi::xml_node label = WriteWithoutFields(document);
        if (field) {
            written = true;
            WriteValueField(*field, label, true);
        }
        return true;
    });
}

bool HXLabelProxy::WriteUnitsFieldState(Variant& document, const std::shared_ptr<IHXLabelUnitsField>& field,
                                        bool& written) {
    return Trap("HXLabel::WriteUnitsFieldState ", false, [&] {
        const pugi::xml_node label = WriteWithoutFields(document);
        if (field) {
            written = true;
            WriteUnitsField(*field, label);
        }
        return true;
    });
}

void HXLabelProxy::WriteValueFields(pugi::xml_node label) {
    TrapStep("HXLabelProxy::WriteValueFields", [&] {
        const bool isModify = InModifyRequest(label);
        const auto field = NewValueField();
        ForEachTextBox([&](const std::shared_ptr<IRuzObject>& box) {
            std::string id;
            if (!MHXFields::GetFieldId(box, id)) return;
            field->Attach(box);
            WriteValueField(*field, label, isModify);
            field->Detach();
        });
    });
}

void HXLabelProxy::WriteUnitsFields(pugi::xml_node label) {
    TrapStep("HXLabelProxy::WriteUnitsFields", [&] {
        const auto field = NewUnitsField();
        ForEachTextBox([&](const std::shared_ptr<IRuzObject>& box) {
            std::string id;
            if (!MHXFields::GetUnitsFieldId(box, id)) return;
            field->Attach(box);
            WriteUnitsField(*field, label);
            field->Detach();
        });
    });
}

void HXLabelProxy::WriteValueField(IHXLabelValueField& field, pugi::xml_node label, bool isModify) {
    TrapStep("HXLabelProxy::WriteValueField", [&] {
        const pugi::xml_node element = AppendXmlElement(label, XML_DTD.sField);
        XML_IO::SetAttribute(element, XML_DTD.sID, field.Id());
        if (const char* dataType = DataTypeName(field.DataType())) XML_IO::SetAttribute(element, XML_DTD.sDataType, dataType);
        const Variant value = field.Value();
        XML_IO::AddVariantAttributeAlways(element, XML_DTD.sValue, value.IsNull() ? Variant(std::string()) : value);
        XML_IO::SetAttribute(element, XML_DTD.sFormat, field.Format());
        XML_IO::SetAttribute(element, XML_DTD.sValuePrefix, field.ValuePrefix());
        XML_IO::SetAttribute(element, XML_DTD.sValueSuffix, field.ValueSuffix());
        XML_IO::SetAttribute(element, XML_DTD.sValueSubst, field.ValueSubstitute());
        XML_IO::SetAttribute(element, XML_DTD.sLocked, XML_IO::BooleanToXML(field.Locked()));
        XML_IO::SetAttribute(element, XML_DTD.sSecure, XML_IO::BooleanToXML(field.Secure()));
        if (!isModify) return;
        XML_IO::SetAttribute(element, XML_DTD.sHold, XML_IO::BooleanToXML(field.Hold()));
        XML_IO::SetAttribute(element, XML_DTD.sHoldID, std::to_string(field.HoldId()));
    });
}

void HXLabelProxy::WriteUnitsField(IHXLabelUnitsField& field, pugi::xml_node label) {
    TrapStep("HXLabelProxy::WriteUnitsField", [&] {
        const pugi::xml_node element = AppendXmlElement(label, XML_DTD.sUnitsField);
        XML_IO::SetAttribute(element, XML_DTD.sID, field.Id());
        const Variant value = field.Value();
        XML_IO::SetAttribute(element, XML_DTD.sValue, value.IsNull() ? std::string() : value.ToText());
    });
}
