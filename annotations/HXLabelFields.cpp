// The fields of a smart label: the lookup tables over its text boxes, the flyweights that carry one
// field to the server, and the label's element with one field that they are prepared with.

#include "annotations/HXLabelFieldFlyweights.h"
#include "annotations/HXLabelProxy.h"
#include "annotations/MHXFields.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/ScopeGuard.h"
#include "foundation/automation/TextCase.h"
#include "xml/Kelvantor_XML_DTD.h"
#include "xml/XML_IO.h"

namespace {

// Adds the field under its trimmed name. A second field of one name is reported and left out, so
// that the fields after it are still found and the server's values for them still land.
template <class Table, class Field>
bool Enter(Table& table, const std::shared_ptr<Field>& field) {
    // The trimmed name is the key, so " Qty " and "Qty" count as duplicates. The result tells the
    // caller whether the table took the field.
    return TrapStep("HXLabelProxy.ConstructFieldLookUpTables", [&] { table.Add(field, TrimBlanks(field->Name())); });
}

}  // namespace

void HXLabelProxy::ForEachTextBox(const std::function<void(const std::shared_ptr<IRuzObject>&)>& visit) {
    MHXFields::ForEachTextBox(*RuzAs<IRuzSmartLabel>(RUZobject()), visit);
}

void HXLabelProxy::ConstructFieldLookUpTables() {
    // Both tables exist before the trapped walk starts. If the walk fails, the fields entered so
    // far stay usable and later lookups do not start the walk again.
    valueFields_.emplace();
    unitsFields_.emplace();
    TrapStep("HXLabelProxy.ConstructFieldLookUpTables", [&] {
        auto valueField = MHXFields::NewValueField(ClassName());
        auto unitsField = MHXFields::NewUnitsField(ClassName());
        ForEachTextBox([&](const std::shared_ptr<IRuzObject>& box) {
            // One unattached field of each kind is kept ready and offered to each box. A box taken
            // as a value field is not tried as a units field, and a box neither accepts is passed
            // over.
            if (valueField->Attach(box)) {
                // Once entered, the field belongs to the table and a new one must take its place,
                // or the next Attach would move the stored field to another box. A refused field
                // is detached and used again. With value boxes A, A and B, the first A is stored,
                // the second is reported and its field freed, and that same field then takes B.
                if (Enter(*valueFields_, valueField))
                    valueField = MHXFields::NewValueField(ClassName());
                else
                    valueField->Detach();
            } else if (unitsField->Attach(box)) {
                if (Enter(*unitsFields_, unitsField))
                    unitsField = MHXFields::NewUnitsField(ClassName());
                else
                    unitsField->Detach();
            }
        });
    });
}

std::shared_ptr<IHXLabelValueField> HXLabelProxy::FindField(const std::string& name) {
    return Trap("HXLabelProxy.FindField", std::shared_ptr<IHXLabelValueField>(), [&] {
        // The tables are built on first use and both at once, so a value lookup also readies the
        // units lookup. Attach drops them, which makes the next lookup read the new object's
        // boxes.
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
        // A lambda's returns must agree on one type, hence the spelled-out null here and the
        // conversion of the flyweight below. A null field ends the call without a further report.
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

// Writes the label's whole element with its fields left out and returns the label node inside it,
// so that the caller can add the one field it wants. It raises on failure and relies on the
// caller's trap.
pugi::xml_node HXLabelProxy::WriteWithoutFields(Variant& document) {
    const bool include = includeFields_;
    includeFields_ = false;
    // Puts back the earlier value, not simply true, and does so even when the write or the node
    // check below raises. Otherwise later full writes of this label would lose their fields.
    ScopeGuard restore([&] { includeFields_ = include; });
    WriteState(document, false);
    const auto holder = QueryInterface<XmlNodeObject>(document.ToObject());
    const pugi::xml_node label =
        RequireObject(holder, ClassName())
            .Node.first_element_by_path(
                (std::string(XML_DTD.sAnnotationElement) + "/" + XML_DTD.sSubClass + "/" + XML_DTD.sLabel).c_str());
    // Catches a write that left no label node at the expected path; without it the field would be
    // added to an empty node and vanish.
    RequireXmlNode(label);
    return label;
}

// The single-field update names the field's hold: it always goes out as a modify.
bool HXLabelProxy::WriteFieldState(Variant& document, const std::shared_ptr<IHXLabelValueField>& field, bool& written) {
    return Trap("HXLabel::WriteFieldState ", false, [&] {
        const pugi::xml_node label = WriteWithoutFields(document);
        if (field) {
            // Set before the field is written and never cleared here, so the caller must start it
            // at false. It tells that a field was given; the return value tells whether the
            // writing succeeded.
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
            // The node still belongs to the caller's document, so adding to it completes the
            // element in place.
            WriteUnitsField(*field, label);
        }
        return true;
    });
}
