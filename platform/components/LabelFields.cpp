/*
 * Ties label fields to text boxes and composes the text they show. Attaching decides where a
 * field's properties live: told() reads the store's entry for the bound box, or the field's own
 * scratch copy while unbound, so values set before an attach are not carried to the box. Display
 * goes through FieldBinding::Show, and rendering or applying is logged only after the text is
 * written.
 */
#include "platform/components/LabelFields.h"

#include "UserServiceInclude/engine/IRuzAttributeSets.h"
#include "UserServiceInclude/engine/IRuzObject.h"
#include "UserServiceInclude/engine/IRuzTextBox.h"
#include "foundation/automation/AutomationError.h"
#include "platform/components/AttributeLookup.h"

namespace {

constexpr char kSmartTextSet[] = "_SmartText";

std::string AttributeText(IRuzAttributeSet& set, const char* name) {
    const auto attribute = FindComponentAttribute(set, name);
    return attribute ? attribute->Value().ToText() : "";
}

}  // namespace

bool FieldBinding::Attach(const std::shared_ptr<IRuzObject>& textBox, const char* filter) {
    // Dropping the old box first means a refused attach leaves the field unbound instead of still
    // writing to the earlier box.
    box_.reset();
    if (!InterfaceCast<IRuzTextBox>(textBox) || !textBox->IsAttributeSetPresent(kSmartTextSet))
        return false;
    const auto set = textBox->AttributeSets()->Item(kSmartTextSet);
    if (AttributeText(*set, "ItemFilter") != filter) return false;
    box_ = textBox;
    id_ = AttributeText(*set, "Id");
    Log({.What = "Attach"});
    return true;
}

void FieldBinding::Detach() {
    // Logged before the reset because Log copies box_ into the entry. Detaching an unbound field
    // records nothing.
    if (box_) Log({.What = "Detach"});
    box_.reset();
}

void FieldBinding::Log(FieldCall call) {
    // The log is null when the components were told not to keep field calls.
    if (!log_) return;
    call.Box = box_;
    log_->push_back(std::move(call));
}

void GenericServices::Initialise(const std::shared_ptr<IHXWorkspace>& session) {
    // The entry holds these services strongly, so they must already be owned by a shared_ptr when
    // this runs. Without a live log the start goes unrecorded.
    if (const auto log = log_.lock())
        log->push_back({.What = "Initialise", .Services = shared_from_this(), .Session = session});
}

void FieldBinding::Show(const std::string& text) {
    const auto box = InterfaceCast<IRuzTextBox>(box_);
    if (!box) RaiseObjectVariableNotSet("LabelField");
    box->SetText(text);
}

std::string LabelValueField::DisplayText(const LabelDisplayOptions& options) {
    const ValueFieldProperties& properties = told();
    using namespace LabelDisplaySwitch;
    const bool undefined = properties.Value.IsNull() || properties.Value.IsEmpty();
    std::string text = properties.ValuePrefix;
    if (!undefined)
        text += properties.Value.ToText();
    else if (options[UndefinedValue])
        text += properties.ValueSubstitute;
    // Prefix and suffix appear even when the value is undefined and no substitute is shown. With
    // prefix "P=", value "5", suffix " bar", and hold and lock both set and switched on, the
    // result is "P=5 bar (H) (L)".
    text += properties.ValueSuffix;
    const std::pair<bool, const char*> flags[] = {{options[HeldFlag] && properties.Hold, " (H)"},
                                                  {options[LockedFlag] && properties.Locked, " (L)"},
                                                  {options[SecureFlag] && properties.Secure, " (S)"},
                                                  {options[DerivedFlag] && properties.Derived, " (D)"},
                                                  {options[CaseDifferentFlag] && properties.CaseDifferent, " (C)"}};
    for (const auto& [shown, letter] : flags)
        if (shown) text += letter;
    return text;
}

void LabelValueField::FormatForDisplay(const LabelDisplayOptions& options, const std::shared_ptr<IHXFieldFormatter>&) {
    binding_.Show(DisplayText(options));
}

void LabelValueField::Render(LabelDisplayOptions& options, const std::shared_ptr<IHXCGenericSvcs>& services) {
    binding_.Show(DisplayText(options));
    // An unbound field fails in Show, so it leaves no Render entry.
    binding_.Log({.What = "Render", .Options = options, .Services = services});
}

void LabelUnitsField::Apply() {
    const Variant& value = told().Value;
    binding_.Show(value.IsNull() ? "" : value.ToText());
    binding_.Log({.What = "Apply"});
}
