/*
 * Recognises the value and units fields among a smart label's text boxes, and makes new field
 * components through the components port. A caller walks the boxes with ForEachTextBox and hands
 * each to GetFieldId or GetUnitsFieldId, which fetch the attribute set, test its filter and only
 * then read the id. No state is kept between calls.
 */
#include "annotations/MHXFields.h"

#include "UserServiceInclude/engine/RuzTypes.h"
#include "UserServiceInclude/ports/PlatformPorts.h"
#include "core/HXCnst.h"
#include "foundation/automation/ErrorTrap.h"

namespace MHXFields {

namespace {

bool FilterIs(const std::shared_ptr<IRuzAttributeSet>& set, const char* filter) {
    // A failed read counts as no match, so callers need not test for a missing set or value first.
    // The comparison is exact: "field" does not match "Field".
    return TryOr(false, [&] { return HXCnst::ReadValue(set, "ItemFilter").ToText() == filter; });
}

bool FieldIdOf(const std::shared_ptr<IRuzObject>& textBox, const char* filter, std::string& id) {
    // Cleared before any test, so that a False result never leaves the previous box's id with the
    // caller.
    id.clear();
    const auto set = SmartTextAttributeSet(textBox);
    if (!FilterIs(set, filter)) return false;
    id = HXCnst::ReadValue(set, "Id").ToText();
    return true;
}

void ForEachMember(IRuzContainer& holder, const std::function<void(const std::shared_ptr<IRuzObject>&)>& visit) {
    const auto members = holder.DrawingObjects();
    RuzRequire(members);
    const int32_t count = members->Count();
    // Positions start at 1 and the count is taken once beforehand, so visit must not add or remove
    // members.
    for (int32_t position = 1; position <= count; ++position) visit(members->Item(position));
}

}  // namespace

std::shared_ptr<IHXLabelValueField> NewValueField(const char* source) {
    auto field = ComponentsPort().CreateLabelValueField();
    RequireObject(field, source);
    return field;
}

std::shared_ptr<IHXLabelUnitsField> NewUnitsField(const char* source) {
    auto field = ComponentsPort().CreateLabelUnitsField();
    RequireObject(field, source);
    return field;
}

void ForEachTextBox(IRuzSmartLabel& label, const std::function<void(const std::shared_ptr<IRuzObject>&)>& visit) {
    ForEachMember(label, [&](const std::shared_ptr<IRuzObject>& member) {
        const int32_t type = RuzRequire(member).Type();
        if (type == ruzTextBox) visit(member);
        // Only one level is opened: text boxes directly in the symbol are visited, but a symbol
        // nested inside it is not entered.
        if (type != ruzSymbol2d) return;
        ForEachMember(*RuzAs<IRuzSymbol>(member), [&](const std::shared_ptr<IRuzObject>& inner) {
            if (RuzRequire(inner).Type() == ruzTextBox) visit(inner);
        });
    });
}

std::shared_ptr<IRuzAttributeSet> SmartTextAttributeSet(const std::shared_ptr<IRuzObject>& textBox) {
    return Trap("CHXField::SmartTextAttributeSet", std::shared_ptr<IRuzAttributeSet>(),
                [&] { return HXCnst::FindAttributeSet(textBox, HXCnst::kSmartTextSet); });
}

bool IsValueField(const std::shared_ptr<IRuzAttributeSet>& set) { return FilterIs(set, "Field"); }

bool IsUnitsField(const std::shared_ptr<IRuzAttributeSet>& set) { return FilterIs(set, "UnitsField"); }

bool GetFieldId(const std::shared_ptr<IRuzObject>& textBox, std::string& id) { return FieldIdOf(textBox, "Field", id); }

bool GetUnitsFieldId(const std::shared_ptr<IRuzObject>& textBox, std::string& id) {
    return FieldIdOf(textBox, "UnitsField", id);
}

}  // namespace MHXFields
