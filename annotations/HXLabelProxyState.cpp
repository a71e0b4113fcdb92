// A smart label's state: where it hangs (its attach record, leaders relative to the label), its
// symbol and placement (`Primitive`/`SmartLabel`), its `SubClass`/`Label` with name, check number,
// frame and case, and, when asked, its fields. Reading places the label from its symbol file on the
// item it hangs on and applies the fields the server sends.
#include <array>
#include <utility>

#include "UserServiceInclude/library/IHXDwgApp.h"
#include "UserServiceInclude/library/IHXSymbolLibrary.h"
#include "UserServiceInclude/engine/RuzTypes.h"
#include "UserServiceInclude/ports/PlatformPorts.h"
#include "annotations/HXLabelProxy.h"
#include "annotations/LabelUtilities.h"
#include "annotations/MHXAttachData.h"
#include "annotations/MHXFields.h"
#include "core/CDocConstraintExcursion.h"
#include "core/HXCnst.h"
#include "core/FileSystemUtilities.h"
#include "core/HXContext.h"
#include "core/StoredKinds.h"
#include "core/StringUtilities.h"
#include "core/SymbolUtilities.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/ScopeGuard.h"
#include "foundation/automation/TextCase.h"
#include "foundation/trace/TraceLog.h"
#include "xml/Kelvantor_XML_DTD.h"
#include "xml/XML_IO.h"
#include "xml/XmlGlue.h"
#include "xml/XmlReaders.h"
#include "xml/XmlSymbolWriters.h"
#include "xml/XmlTransforms.h"

namespace {

constexpr char kLeaderWidthOption[] = "LeaderLine_Width";
constexpr char kBehaviourTrace[] = ">>>>>>>>>>>>>>>>>>>>>>>> oSymbolBehaviour.";

// A field's `DataType`: its code, and the kind of value the formatter reads it as.
struct DataTypeRow {
    const char* Name;
    int32_t Code;
    int32_t Kind;
};
constexpr std::array<DataTypeRow, 6> kDataTypes{{
    {"Real", 5, XMLValueKind::Real},
    {"Integer", 3, XMLValueKind::WholeNumber},
    {"String", 8, XMLValueKind::Text},
    {"Date", 7, XMLValueKind::Date},
    {"Enumeration", 1, XMLValueKind::Text},
    {"Boolean", 11, XMLValueKind::Boolean},
}};

const DataTypeRow* FindDataType(int32_t code) {
    for (const auto& row : kDataTypes)
        if (row.Code == code) return &row;
    return nullptr;
}

const char* DataTypeName(int32_t code) {
    const DataTypeRow* row = FindDataType(code);
    return row ? row->Name : nullptr;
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

const DataTypeRow* FindDataType(const std::string& name) {
    for (const auto& row : kDataTypes)
        if (name == row.Name) return &row;
    return nullptr;
}

// An attribute as the field reader takes it: Null when absent.
Variant Attribute(pugi::xml_node element, const char* name) {
    const pugi::xml_attribute attribute = element.attribute(name);
    return attribute ? Variant(std::string(attribute.value())) : Variant::Null();
}

std::string TextOf(const Variant& value) { return value.IsNull() ? std::string() : value.ToText(); }

// The value list of a field element: each child's text, or its `Value` when the text is blank,
// non-empty items joined by CR LF.
std::string ValueList(pugi::xml_node element) {
    std::string list;
    for (const pugi::xml_node child : element.children()) {
        if (child.type() != pugi::node_element) continue;
        std::string item = child.text().get();
        if (TrimBlanks(item).empty()) item = child.attribute(XML_DTD.sValue).value();
        if (item.empty()) continue;
        if (!list.empty()) list += "\r\n";
        list += item;
    }
    return list;
}

// The symbol placed from that file, however the path is spelled, which the label shows; nothing
// when it shows none or another. `showsAny` tells whether it shows a symbol at all.
std::shared_ptr<IRuzSymbol> ShownSymbolFrom(IRuzSmartLabel& label, const std::string& path, bool& showsAny) {
    showsAny = false;
    const auto members = label.DrawingObjects();
    const int32_t count = RuzRequire(members).Count();
    for (int32_t position = 1; position <= count; ++position) {
        const auto member = members->Item(position);
        if (RuzRequire(member).Type() != ruzSymbol2d) continue;
        showsAny = true;
        const auto symbol = RuzAs<IRuzSymbol>(member);
        if (FileSystemUtilities::SamePath(symbol->SourceDoc(), path)) return symbol;
    }
    return nullptr;
}

pugi::xml_node Required(pugi::xml_node parent, const char* name) {
    const pugi::xml_node child = parent.child(name);
    if (!child)
        TraceLog::Instance().ReportError(" ", std::string("Cannot locate ") + name + " node in XML", "", 0, 0,
                                         "HXLabelProxy::ReadState", 48, 0, 0);
    return child;
}

}  // namespace

std::string HXLabelProxy::ReadStateContext() const { return "HXLabelProxy::ReadState "; }

void HXLabelProxy::WriteKindState(pugi::xml_node element) {
    const auto label = RuzAs<IRuzSmartLabel>(RUZobject());
    std::shared_ptr<IRuzTransform> transform = label->GetTransform();
    AttachData record;
    MHXAttachData::NewAttachData(record);
    const bool hung = MHXAttachData::GetAssemblyRef(RUZobject(), record);
    if (hung) {
        record.Check();
        record.Leaders.TransformLeadersGeometry(
            RequireObject(MHXAttachData::GetShiftTransform(label), ClassName()).Inverse());
        MHXAttachData::WriteAssemblyRefEx(element, record);
    }
    WriteLooseOwner(element, hung);
    const pugi::xml_node smartLabel =
        AppendXmlElement(AppendXmlElement(element, XML_DTD.sPrimitive), XML_DTD.sSmartLabel);
    const std::string reference = SymbolReference();
    XML_IO::SetAttribute(smartLabel, XML_DTD.sSymbolReference, reference);
    if (record.Transform) transform = XML_IO::RelativeTransform(transform, record.Transform);
    MHXAttachData::ClearAttachData(record);
    double shiftX = 0, shiftY = 0, rotation = 0, scale = 0;
    bool reflected = false;
    SymbolUtilities::PropertiesFromTransform(transform, shiftX, shiftY, rotation, scale, reflected,
                                             Editor().GeometryServices());
    XML_IO::WriteTransform(smartLabel, reflected, rotation, scale, shiftX, shiftY);
    WriteLabelElement(AppendXmlElement(element, XML_DTD.sSubClass), reference);
}

// The label symbol's file below the symbol library folder, else as stored; a label without one
// cannot be written.
std::string HXLabelProxy::SymbolReference() {
    const std::string name = Name();
    const auto library = RequireObject(GetApplication(), ClassName()).SymbolLibrary();
    // The rule falls back to the name itself for a file outside the library.
    const std::string reference = XML_IO::SymbolReference(library ? library->Path() : "", name);
    if (reference.empty()) XML_IO::RaiseMissingData("Ruzobject", "SymbolReference");
    return reference;
}

void HXLabelProxy::WriteLabelElement(pugi::xml_node subClass, const std::string& reference) {
    const pugi::xml_node label = AppendXmlElement(subClass, XML_DTD.sLabel);
    XML_IO::SetAttribute(label, XML_DTD.sName, reference);
    XML_IO::SetAttribute(label, XML_DTD.sCheckNum, Checksum());
    XML_IO::SetAttribute(label, XML_DTD.sFrame, Frame());
    XML_IO::SetAttribute(label, XML_DTD.sProcessCase, ProcessCase());
    XML_IO::SetAttribute(label, XML_DTD.sThisDocumentOnly, XML_IO::BooleanToXML(ThisDocumentOnly()));
    if (!includeFields_) return;
    WriteValueFields(label, InModifyRequest(label));
    WriteUnitsFields(label);
}

// Constraint calculation stays off from the glue to the end, however the read ends. Once the
// symbol is in place the label stands: what fails after it is passed over.
bool HXLabelProxy::ReadItem(const XmlNodeObject& element, const std::shared_ptr<HXContext>& context) {
    HXContext& ctx = *context;
    const pugi::xml_node node = element.Node;
    const auto label = RuzAs<IRuzSmartLabel>(RUZobject());
    ChangeServerId(XML_IO::getAttributeAsString(node, XML_DTD.sServerId), ctx);
    // A label holds no parts: what the server nests under it is named, not read.
    WarnPartsNotApplied(element, ctx);
    ReadRepresentedObjFlags(node, true);
    SetThisDocumentOnly(false);

    AttachData record;
    MHXAttachData::NewAttachData(record);
    const bool hung = MHXAttachData::ReadAttach(node, record);
    bool loose = false;
    if (hung) {
        MHXAttachData::CompleteAttachData(context, record, false);
        const bool refused = RefusesToHangOnItself(record);
        loose = !refused && WaitsForOwner(record, element, ctx);
        if (!refused && !loose) MHXAttachData::CheckAssemblyRef(record);
    }
    KeepLooseOwner(node, loose, ctx);
    const pugi::xml_node primitive = Required(node, XML_DTD.sPrimitive);
    if (!primitive) return false;
    const pugi::xml_node subClass = Required(node, XML_DTD.sSubClass);
    if (!subClass) return false;
    const pugi::xml_node smartLabel = Required(primitive, XML_DTD.sSmartLabel);
    if (!smartLabel) return false;
    const pugi::xml_node labelElement = Required(subClass, XML_DTD.sLabel);
    if (!labelElement) return false;

    if (const std::string frame = labelElement.attribute(XML_DTD.sFrame).value(); !frame.empty()) SetFrame(frame);
    if (const std::string processCase = labelElement.attribute(XML_DTD.sProcessCase).value(); !processCase.empty())
        SetProcessCase(processCase);
    const std::string symbolPath = smartLabel.attribute(XML_DTD.sSymbolReference).value();
    SetName(symbolPath);

    std::shared_ptr<IRuzTransform> transform;
    if (const pugi::xml_node placement = smartLabel.child(XML_DTD.sTransform)) {
        transform = XML_IO::ReadTransform(placement);
        if (record.Transform) transform = XML_IO::AbsoluteTransform(transform, record.Transform);
        XML_IO::ChangeTransformEx(label, transform);
    }
    CDocConstraintExcursion constraints;
    constraints.StartDisable(ctx.DocConstraints());
    // A label hung on an item that is not drawn (warned of) keeps the glue it had: glued anew it
    // would follow nothing, and a label already hung would lose its item to a failed look-up.
    if (!hung || record.TargetPrimitive) Glue(*label, record, transform);
    if (!LoadLabelFromSymbolFile(ctx, label, symbolPath, transform)) return false;

    ReadAfterSymbol(node, labelElement, context, record);
    constraints.EndDisable();
    return true;
}

void HXLabelProxy::Glue(IRuzSmartLabel& label, AttachData& record, const std::shared_ptr<IRuzTransform>& transform) {
    double x = 0, y = 0;
    label.GetOrigin(x, y);
    const auto self = RUZobject();
    if (RuzRequire(label.DrawingObjects()).Count() > 0) {
        double shiftX = 0, shiftY = 0, rotation = 0, scale = 0;
        bool reflected = false;
        SymbolUtilities::PropertiesFromTransform(transform, shiftX, shiftY, rotation, scale, reflected,
                                                 Editor().GeometryServices());
        XML_IO::ModifyGlue(self, record.TargetPrimitive, record.X, record.Y, x, y, rotation, false);
        return;
    }
    XML_IO::InitialiseGlue(self, record.TargetPrimitive, record.X, record.Y, StoredKinds::kGlueFromSymbol,
                           StoredKinds::kAttachAtPoint, x, y, 0.0, false);
}

void HXLabelProxy::ReadAfterSymbol(pugi::xml_node element, pugi::xml_node labelElement,
                                   const std::shared_ptr<HXContext>& context, AttachData& record) {
    const auto label = RuzAs<IRuzSmartLabel>(RUZobject());
    IgnoringFailure([&] {
        if (const std::string checkNumber = labelElement.attribute(XML_DTD.sCheckNum).value(); !checkNumber.empty())
            SetChecksum(checkNumber);
    });
    double width = 0;
    IgnoringFailure(
        [&] { width = RequireObject(context->IHXApplication(), ClassName()).Options(kLeaderWidthOption).ToDouble(); });
    IgnoringFailure([&] { MHXAttachData::UpdateLeaders(label, record.Leaders, width); });
    MHXAttachData::ClearAttachData(record);
    IgnoringFailure([&] { ReadFields(labelElement, *context); });
    IgnoringFailure([&] { ReadCategory(element); });
    IgnoringFailure([&] { label->Update(); });
}

bool HXLabelProxy::LoadLabelFromSymbolFile(HXContext& context, const std::shared_ptr<IRuzSmartLabel>& label,
                                           const std::string& symbolPath,
                                           const std::shared_ptr<IRuzTransform>& transform) {
    return Trap("LoadLabelFromSymbolFile", false, [&] {
        std::string path = symbolPath;
        const auto library = RequireObject(context.IHXApplication(), ClassName()).SymbolLibrary();
        if (!context.SymbolFiles().FixupSymbolPath(path, RequireObject(library, ClassName()).Folder()))
            throw AutomationError(9999, ClassName(), "Failed to find symbol " + path);
        // The symbol the label shows already keeps the fields' state in its boxes, which a symbol
        // placed anew would start empty; it moved with the label's transform.
        bool showsAny = false;
        auto symbol = ShownSymbolFrom(*label, path, showsAny);
        const bool placed = !symbol;
        // Another symbol's boxes go with it: what they hold is read into the new one's fields.
        const XmlDocumentPtr shownFields = placed && showsAny ? FieldsAsTheyStand() : nullptr;
        if (placed) {
            symbol = RuzRequire(context.Sheet()).AddSymbol(StoredKinds::kPlaceSymbol, path, 0.0, 0.0);
            if (!symbol) XML_IO::RaiseXMLError(*XML_IO::GetXMLError(XML_IO::kCannotLoadSymbolCode), " file: " + path);
            if (transform) symbol->Transform(transform);
            // A label shows on the layer of its first part: placed on the sheet's, the symbol would
            // have the label taken for on that layer, and the category read next leave it where it is.
            symbol->SetLayer(label->Layer());
        }
        label->SetMember15(false);
        const auto behaviour = SymbolUtilities::LoadSymbolBehaviour(symbol, ClassName());
        TraceLog& trace = TraceLog::Instance();
        if (trace.Tracing()) {
            trace.Trace(std::string(kBehaviourTrace) + "MaxLeaderLines = " + std::to_string(behaviour->MaxLeaderLines()));
            trace.Trace(std::string(kBehaviourTrace) + "IsLabel = " + (behaviour->IsLabel() ? "True" : "False"));
        }
        if (placed) {
            label->SetSymbol(symbol);
            valueFields_.reset();  // the fields are the new symbol's boxes now
            unitsFields_.reset();
        }
        // A store failing halfway would leave a set that is neither symbol's behaviour, and that the
        // editor takes for whole.
        ScopeGuard dropHalfStored([&] { HXCnst::RemoveSymbolBehaviourSet(label); });
        behaviour->StoreInto(label);
        dropHalfStored.Dismiss();
        if (trace.Tracing())
            trace.Trace(std::string(kBehaviourTrace) + "MaxLeaderLines = " + std::to_string(behaviour->MaxLeaderLines()));
        if (shownFields) CarryOverFields(shownFields->document_element(), context);
        return true;
    });
}

XmlDocumentPtr HXLabelProxy::FieldsAsTheyStand() {
    XmlDocumentPtr document = NewXmlDocument();
    const pugi::xml_node label = AppendXmlElement(*document, XML_DTD.sLabel);
    WriteValueFields(label, true);
    WriteUnitsFields(label);
    return document;
}

// A field the new symbol has no box for is left behind unreported: the message did not name it.
void HXLabelProxy::CarryOverFields(pugi::xml_node fields, HXContext& context) {
    ConstructFieldLookUpTables();
    for (pugi::xml_node field = fields.first_child(); field;) {
        const pugi::xml_node next = field.next_sibling();
        const std::string id = TrimBlanks(field.attribute(XML_DTD.sID).value());
        const bool valueField = std::string_view(field.name()) == XML_DTD.sField;
        if (!(valueField ? valueFields_->Exists(id) : unitsFields_->Exists(id))) fields.remove_child(field);
        field = next;
    }
    ReadFields(fields, context);
}

void HXLabelProxy::ReadFields(pugi::xml_node labelElement, HXContext& context) {
    TrapStep("HXLabelProxy::ReadFields", [&] {
        LabelDisplayOptions options{};
        LabelUtilities::GetOptions(RequireObject(context.IHXApplication(), ClassName()), options);
        for (const pugi::xml_node child : labelElement.children()) {
            if (child.type() != pugi::node_element) continue;
            const std::string values = ValueList(child);
            const std::string id = child.attribute(XML_DTD.sID).value();
            const std::string_view kind = child.name();
            if (kind == XML_DTD.sField) {
                if (const auto field = FindField(id)) ReadValueField(*field, child, values, options, context);
            } else if (kind == XML_DTD.sUnitsField) {
                if (const auto field = FindUnitsField(id)) ReadUnitsField(*field, child, values);
            }
        }
    });
}

void HXLabelProxy::ReadValueField(IHXLabelValueField& field, pugi::xml_node element, const std::string& values,
                                  const LabelDisplayOptions& options, HXContext& context) {
    using StringUtilities::StringToBoolean;
    SetServerRequiresDefinition(false);
    const auto flag = [&](const char* name, auto apply) {
        if (const Variant value = Attribute(element, name); !value.IsNull()) apply(StringToBoolean(value));
    };
    const auto text = [&](const char* name, auto apply) {
        if (const Variant value = Attribute(element, name); !value.IsNull()) apply(value.ToText());
    };
    flag("IsClosedEnum", [&](bool on) { field.SetIsClosedEnum(on); });
    if (!values.empty()) field.SetValueList(values);
    text("Documentation", [&](const std::string& v) { field.SetDocumentation(v); });
    text("Disciplines", [&](const std::string& v) { field.SetDisciplines(v); });
    flag("Options", [&](bool on) {
        if (on) field.SetOptionFlag(1);
    });
    // The value is read by the type the message gives, else by the field's own.
    const pugi::xml_attribute typeGiven = element.attribute(XML_DTD.sDataType);
    const std::string dataType = typeGiven.value();
    const DataTypeRow* named = typeGiven ? FindDataType(dataType) : nullptr;
    const int32_t type = typeGiven ? (named ? named->Code : 0) : field.DataType();
    // A value refused for that type leaves the field's type and value as they were; the rest of the
    // field and the fields after it still apply.
    TrapStep("HXLabelProxy::ReadFields", [&] {
        const Variant value = ReadValue(Attribute(element, XML_DTD.sValue), type, dataType, context, true);
        if (typeGiven) field.SetDataType(type);
        field.SetValue(value);
    });
    if (TraceLog::Instance().Tracing()) TraceLog::Instance().Trace(".Value(" + dataType + ") = " + TextOf(field.Value()));
    field.SetValuePrefix(TextOf(Attribute(element, XML_DTD.sValuePrefix)));
    field.SetValueSuffix(TextOf(Attribute(element, XML_DTD.sValueSuffix)));
    field.SetValueSubstitute(TextOf(Attribute(element, XML_DTD.sValueSubst)));
    TrapStep("HXLabelProxy::ReadFields", [&] {
        field.SetIssuedValue(ReadValue(Attribute(element, "IssuedValue"), type, dataType, context, false));
    });
    field.SetIssuedPrefix(TextOf(Attribute(element, "IssuedPrefix")));
    field.SetIssuedSuffix(TextOf(Attribute(element, "IssuedSuffix")));
    field.SetIssuedSubstitute(TextOf(Attribute(element, "IssuedSubst")));
    flag(XML_DTD.sLocked, [&](bool on) { field.SetLocked(on); });
    flag(XML_DTD.sSecure, [&](bool on) { field.SetSecure(on); });
    flag(XML_DTD.sHold, [&](bool on) { field.SetHold(on); });
    if (const Variant holdId = Attribute(element, XML_DTD.sHoldID); !holdId.IsNull()) field.SetHoldId(holdId.ToInt32());
    text("HoldReason", [&](const std::string& v) { field.SetHoldReason(v); });
    flag("ReadOnly", [&](bool on) { field.SetReadOnly(on); });
    text(XML_DTD.sFormat, [&](const std::string& v) { field.SetFormat(v); });
    flag("Derived", [&](bool on) { field.SetDerived(on); });
    flag("CaseDifferent", [&](bool on) { field.SetCaseDifferent(on); });
    text("UnitsReference", [&](const std::string& v) { field.SetUnitsReference(v); });
    field.FormatForDisplay(options, context.FieldFormatter());
}

// A typed value is read through the formatter, by the kind its data type names; a text, an
// untyped value and a missing one are taken as they stand. Empty text is how an undefined value of
// any other type is written, so it reads back as none.
Variant HXLabelProxy::ReadValue(const Variant& value, int32_t type, const std::string& dataType, HXContext& context,
                                bool traced) {
    const std::string text = TextOf(value);
    traced = traced && TraceLog::Instance().Tracing();
    const DataTypeRow* row = FindDataType(type);
    const int32_t kind = row ? row->Kind : XMLValueKind::Text;
    if (!value.IsNull() && kind != XMLValueKind::Text) {
        if (text.empty()) return Variant::Null();
        if (traced) TraceLog::Instance().Trace("UnformatFromXML and assign of vValue(" + dataType + ") = " + text);
        Variant converted = RequireObject(context.HXCTGlobals(), ClassName()).UnformatFromXML(text, kind);
        // The formatter hands back a text it cannot read as it stands: kept, it would go back to the
        // server as a number that is none.
        const bool number = kind == XMLValueKind::Real || kind == XMLValueKind::WholeNumber;
        if (number && converted.Type() == VariantType::String)
            throw AutomationError(AutomationErrors::TypeMismatch, ClassName(), "Type mismatch");
        return converted;
    }
    if (traced) TraceLog::Instance().Trace("Direct assignment of vValue(" + dataType + ") = " + text);
    return value;
}

void HXLabelProxy::ReadUnitsField(IHXLabelUnitsField& field, pugi::xml_node element, const std::string& values) {
    if (const std::string value = element.attribute(XML_DTD.sValue).value(); !value.empty())
        field.SetValue(Variant(value));
    if (!values.empty()) field.SetValueList(values);
    field.Apply();
}

void HXLabelProxy::WriteValueFields(pugi::xml_node label, bool withHold) {
    TrapStep("HXLabelProxy::WriteValueFields", [&] {
        const auto field = MHXFields::NewValueField(ClassName());
        ForEachTextBox([&](const std::shared_ptr<IRuzObject>& box) {
            std::string id;
            if (!MHXFields::GetFieldId(box, id)) return;
            field->Attach(box);
            WriteValueField(*field, label, withHold);
            field->Detach();
        });
    });
}

void HXLabelProxy::WriteUnitsFields(pugi::xml_node label) {
    TrapStep("HXLabelProxy::WriteUnitsFields", [&] {
        const auto field = MHXFields::NewUnitsField(ClassName());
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
        if (const char* dataType = DataTypeName(field.DataType()))
            XML_IO::SetAttribute(element, XML_DTD.sDataType, dataType);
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
