#pragma once
// The outside objects behind a smart label's fields. A field is a text box of the label carrying the
// editor's "_SmartText" set: a value field shows one value of the watched item with its prefix,
// suffix, format and flags; a units field shows a unit. A field object attaches to one text box at
// a time, says whether the box is a field of its kind, holds the field's properties and writes the
// text the box shows. The label proxy keeps one attached object per field for its lookups; the
// label refresh attaches one object to each box in turn.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "UserServiceInclude/engine/IRuzObject.h"
#include "foundation/automation/AutomationObject.h"
#include "foundation/automation/Variant.h"

class IHXFieldFormatter;
class IHXCGenericSvcs;

/// What a value field shows besides its value, one switch each, in the order the application's
/// "Label_Display..." options are read in (LabelUtilities::kDisplayOptionNames).
namespace LabelDisplaySwitch {
enum : size_t { UndefinedValue, SecureValues, HeldFlag, LockedFlag, SecureFlag, DerivedFlag, CaseDifferentFlag };
}  // namespace LabelDisplaySwitch
using LabelDisplayOptions = std::array<bool, 7>;

/// A value field ("LabelValueField"). Members in the component's interface order; the setters
/// without a getter are what the server tells the field and the field alone uses.
class IHXLabelValueField : public virtual AutomationObject {
public:
    /// Binds to the text box when it is a value field; False (and unbound) otherwise.
    virtual bool Attach(const std::shared_ptr<IRuzObject>& textBox) = 0;
    virtual void Detach() = 0;
    /// The field's id, written as `Id`, and its name, the key the label finds it by.
    virtual std::string Id() = 0;
    virtual std::string Name() = 0;
    /// The data type code (1 enumeration, 3 integer, 5 real, 7 date, 8 text, 11 Boolean).
    virtual void SetDataType(int32_t dataType) = 0;
    virtual int32_t DataType() = 0;
    virtual void SetUnitsReference(const std::string& reference) = 0;
    virtual void SetIsClosedEnum(bool closed) = 0;
    /// The allowed values, one per line (CR LF between them).
    virtual void SetValueList(const std::string& values) = 0;
    virtual void SetDocumentation(const std::string& text) = 0;
    virtual void SetDisciplines(const std::string& text) = 0;
    virtual void SetIssuedValue(const Variant& value) = 0;
    virtual void SetOptionFlag(int16_t flag) = 0;
    virtual Variant Value() = 0;
    virtual void SetValue(const Variant& value) = 0;
    virtual bool Locked() = 0;
    virtual void SetLocked(bool locked) = 0;
    virtual bool Secure() = 0;
    virtual void SetSecure(bool secure) = 0;
    virtual bool Hold() = 0;
    virtual void SetHold(bool hold) = 0;
    virtual int32_t HoldId() = 0;
    virtual void SetHoldId(int32_t holdId) = 0;
    virtual void SetDerived(bool derived) = 0;
    virtual void SetHoldReason(const std::string& reason) = 0;
    virtual void SetReadOnly(bool readOnly) = 0;
    virtual void SetCaseDifferent(bool caseDifferent) = 0;
    virtual std::string Format() = 0;
    virtual void SetFormat(const std::string& format) = 0;
    /// Writes the text the box shows, by the display options, through the formatter. Fails
    /// unattached.
    virtual void FormatForDisplay(const LabelDisplayOptions& options,
                                  const std::shared_ptr<IHXFieldFormatter>& formatter) = 0;
    virtual void SetValuePrefix(const std::string& text) = 0;
    virtual std::string ValuePrefix() = 0;
    virtual void SetValueSuffix(const std::string& text) = 0;
    virtual std::string ValueSuffix() = 0;
    /// What the box shows in place of an undefined value.
    virtual void SetValueSubstitute(const std::string& text) = 0;
    virtual std::string ValueSubstitute() = 0;
    virtual void SetIssuedPrefix(const std::string& text) = 0;
    virtual void SetIssuedSuffix(const std::string& text) = 0;
    virtual void SetIssuedSubstitute(const std::string& text) = 0;
    /// Writes the text the box shows, by the display options, through the generic services (the
    /// label refresh around printing). Fails unattached.
    virtual void Render(LabelDisplayOptions& options, const std::shared_ptr<IHXCGenericSvcs>& services) = 0;
};

/// A units field ("LabelUnitsField").
class IHXLabelUnitsField : public virtual AutomationObject {
public:
    /// Binds to the text box when it is a units field; False (and unbound) otherwise.
    virtual bool Attach(const std::shared_ptr<IRuzObject>& textBox) = 0;
    virtual void Detach() = 0;
    virtual std::string Id() = 0;
    virtual std::string Name() = 0;
    virtual void SetValueList(const std::string& values) = 0;
    virtual Variant Value() = 0;
    virtual void SetValue(const Variant& value) = 0;
    /// Writes the unit into the box. Fails unattached.
    virtual void Apply() = 0;
};
