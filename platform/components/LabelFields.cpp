#include "platform/components/LabelFields.h"

#include "UserServiceInclude/IRuzAttributeSets.h"
#include "UserServiceInclude/IRuzObject.h"
#include "UserServiceInclude/IRuzTextBox.h"
#include "platform/automation/AutomationError.h"

namespace {

constexpr char kSmartTextSet[] = "_SmartText";

std::string AttributeText(IRuzAttributeSet& set, const char* name) {
    for (int32_t position = 1; position <= set.Count(); ++position)
        if (const auto attribute = set.Item(position); attribute->Name() == name) return attribute->Value().ToText();
    return "";
}

}  // namespace

bool FieldBinding::Attach(const std::shared_ptr<IRuzObject>& textBox, const char* filter) {
    box_.reset();
    if (!std::dynamic_pointer_cast<IRuzTextBox>(textBox) || !textBox->IsAttributeSetPresent(kSmartTextSet)) return false;
    const auto set = textBox->AttributeSets()->Item(kSmartTextSet);
    if (AttributeText(*set, "ItemFilter") != filter) return false;
    box_ = textBox;
    id_ = AttributeText(*set, "Id");
    return true;
}

void FieldBinding::Show(const std::string& text) {
    const auto box = std::dynamic_pointer_cast<IRuzTextBox>(box_);
    if (!box)
        throw AutomationError(AutomationErrors::ObjectVariableNotSet, "LabelField",
                              "Object variable or With block variable not set");
    box->SetText(text);
}

void LabelValueField::FormatForDisplay(const LabelDisplayOptions& options, const std::shared_ptr<IHXFieldFormatter>&) {
    using namespace LabelDisplaySwitch;
    const bool undefined = told_.Value.IsNull() || told_.Value.IsEmpty();
    std::string text = told_.ValuePrefix;
    if (!undefined)
        text += told_.Value.ToText();
    else if (options[UndefinedValue])
        text += told_.ValueSubstitute;
    text += told_.ValueSuffix;
    const std::pair<bool, const char*> flags[] = {{options[HeldFlag] && told_.Hold, " (H)"},
                                                  {options[LockedFlag] && told_.Locked, " (L)"},
                                                  {options[SecureFlag] && told_.Secure, " (S)"},
                                                  {options[DerivedFlag] && told_.Derived, " (D)"},
                                                  {options[CaseDifferentFlag] && told_.CaseDifferent, " (C)"}};
    for (const auto& [shown, letter] : flags)
        if (shown) text += letter;
    binding_.Show(text);
}
