#pragma once
// Which text boxes of a smart label are fields: a box carrying the editor's "_SmartText" set whose
// `ItemFilter` is "Field" shows a value, "UnitsField" a unit; the set's `Id` names the field. Used by
// the label's writers and the label refresh; nothing here changes a box.

#include <functional>
#include <memory>
#include <string>

#include "UserServiceInclude/components/IHXLabelFields.h"
#include "UserServiceInclude/engine/IRuzApplication.h"
#include "UserServiceInclude/engine/IRuzAttributeSets.h"
#include "UserServiceInclude/engine/IRuzObject.h"

namespace MHXFields {

/// A new field component of each kind, unattached; fails (91, from `source`) when the component
/// cannot be made.
std::shared_ptr<IHXLabelValueField> NewValueField(const char* source);
std::shared_ptr<IHXLabelUnitsField> NewUnitsField(const char* source);
/// Calls back with each text box of the label, in drawing-object order: its own text boxes and those
/// of the label symbol it shows, where a label read from the server keeps its fields. Failures pass
/// to the caller.
void ForEachTextBox(IRuzSmartLabel& label, const std::function<void(const std::shared_ptr<IRuzObject>&)>& visit);
/// The box's "_SmartText" set; nothing when it has none. A failure is reported
/// ("CHXField::SmartTextAttributeSet") and gives nothing.
std::shared_ptr<IRuzAttributeSet> SmartTextAttributeSet(const std::shared_ptr<IRuzObject>& textBox);
/// Whether the set's `ItemFilter` says value field, resp. units field; False, unreported, for no
/// set or a set without `ItemFilter`.
bool IsValueField(const std::shared_ptr<IRuzAttributeSet>& set);
bool IsUnitsField(const std::shared_ptr<IRuzAttributeSet>& set);
/// True and the field's `Id` when the box is a value field, resp. units field; else False and "".
bool GetFieldId(const std::shared_ptr<IRuzObject>& textBox, std::string& id);
bool GetUnitsFieldId(const std::shared_ptr<IRuzObject>& textBox, std::string& id);

}  // namespace MHXFields
