#pragma once
// The smart-label field components: a value field and a units field that attach to a text box whose
// "_SmartText" set names their kind ("Field" or "UnitsField"), take the set's `Id` as both their id
// and their name, keep what they are told with the box (in memory, FieldStore), and write the box's
// text when told to display, render or apply; and the generic services they render through. Tests read what a field was
// told through Told(), and every attach, detach, render and apply, with the services' start, in the log the components
// share (FieldLog).

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "UserServiceInclude/components/IHXGenericServices.h"
#include "UserServiceInclude/components/IHXLabelFields.h"

/// One call on a field component or the generic services, as the log keeps it.
struct FieldCall {
    std::string What{};                         ///< "Attach", "Detach", "Render", "Apply", "Initialise" (the services)
    std::shared_ptr<IRuzObject> Box = nullptr;  ///< the text box the field was attached to
    LabelDisplayOptions Options{};              ///< what a render was given
    std::shared_ptr<IHXCGenericSvcs> Services = nullptr;  ///< the services a render was given, or that started
    std::shared_ptr<IHXWorkspace> Session = nullptr;      ///< the session the services were given
};
using FieldLog = std::vector<FieldCall>;

/// Logs its start; the log keeps the services, so the services keep the log weakly.
class GenericServices : public IHXCGenericSvcs, public std::enable_shared_from_this<GenericServices> {
public:
    explicit GenericServices(const std::shared_ptr<FieldLog>& log) : log_(log) {}
    void Initialise(const std::shared_ptr<IHXWorkspace>& session) override;

private:
    std::weak_ptr<FieldLog> log_;
};

/// Everything a value field can be told.
struct ValueFieldProperties {
    int32_t DataType = 0;
    std::string UnitsReference;
    bool IsClosedEnum = false;
    std::string ValueList;
    std::string Documentation;
    std::string Disciplines;
    Variant IssuedValue = Variant::Null();
    int16_t OptionFlag = 0;
    Variant Value = Variant::Null();
    bool Locked = false;
    bool Secure = false;
    bool Hold = false;
    int32_t HoldId = 0;
    bool Derived = false;
    std::string HoldReason;
    bool ReadOnly = false;
    bool CaseDifferent = false;
    std::string Format;
    std::string ValuePrefix;
    std::string ValueSuffix;
    std::string ValueSubstitute;
    std::string IssuedPrefix;
    std::string IssuedSuffix;
    std::string IssuedSubstitute;
};

/// What a units field can be told.
struct UnitsFieldProperties {
    std::string ValueList;
    Variant Value = Variant::Null();
};

/// What the fields were told, kept per text box, so that every field object attached to a box later
/// sees it (the label's lookup tables and its writers use different objects for one box).
class FieldStore {
public:
    ValueFieldProperties& ValuesOf(const std::shared_ptr<IRuzObject>& box) {
        SweepWhenGrown(values_, valuesSwept_);
        return Of(values_, box);
    }
    UnitsFieldProperties& UnitsOf(const std::shared_ptr<IRuzObject>& box) {
        SweepWhenGrown(units_, unitsSwept_);
        return Of(units_, box);
    }

private:
    template <class Properties>
    using Entries = std::unordered_map<const IRuzObject*, std::pair<std::weak_ptr<IRuzObject>, Properties>>;

    // A box gone and its address reused starts afresh. The boxes gone are swept out whenever the
    // entries have doubled since the last sweep, so a long run keeps only what live boxes were told.
    template <class Properties>
    static Properties& Of(Entries<Properties>& entries, const std::shared_ptr<IRuzObject>& box) {
        auto& entry = entries[box.get()];
        if (entry.first.lock() != box) entry = {box, Properties{}};
        return entry.second;
    }
    template <class Properties>
    static void SweepWhenGrown(Entries<Properties>& entries, size_t& swept) {
        if (entries.size() < 2 * swept) return;
        std::erase_if(entries, [](const auto& entry) { return entry.second.first.expired(); });
        swept = std::max<size_t>(entries.size(), 64);
    }

    Entries<ValueFieldProperties> values_;
    Entries<UnitsFieldProperties> units_;
    size_t valuesSwept_ = 64;
    size_t unitsSwept_ = 64;
};

/// The text box a field is attached to and the field's id; logs what the field is asked to do.
class FieldBinding {
public:
    explicit FieldBinding(std::shared_ptr<FieldLog> log) : log_(std::move(log)) {}
    /// Binds to the box when its "_SmartText" `ItemFilter` is the filter; unbound otherwise.
    bool Attach(const std::shared_ptr<IRuzObject>& textBox, const char* filter);
    void Detach();
    const std::string& Id() const { return id_; }
    const std::shared_ptr<IRuzObject>& Box() const { return box_; }
    /// Shows the text in the box; fails (91) unbound.
    void Show(const std::string& text);
    /// Keeps the call with the box bound.
    void Log(FieldCall call);

private:
    std::shared_ptr<FieldLog> log_;
    std::shared_ptr<IRuzObject> box_;
    std::string id_;
};

class LabelValueField : public IHXLabelValueField {
public:
    explicit LabelValueField(std::shared_ptr<FieldLog> log = std::make_shared<FieldLog>(),
                             std::shared_ptr<FieldStore> store = std::make_shared<FieldStore>())
        : binding_(std::move(log)), store_(std::move(store)) {}
    /// What the box attached to was told, else what this object was told unattached.
    const ValueFieldProperties& Told() { return told(); }

    bool Attach(const std::shared_ptr<IRuzObject>& textBox) override { return binding_.Attach(textBox, "Field"); }
    void Detach() override { binding_.Detach(); }
    std::string Id() override { return binding_.Id(); }
    std::string Name() override { return binding_.Id(); }
    void SetDataType(int32_t dataType) override { told().DataType = dataType; }
    int32_t DataType() override { return told().DataType; }
    void SetUnitsReference(const std::string& reference) override { told().UnitsReference = reference; }
    void SetIsClosedEnum(bool closed) override { told().IsClosedEnum = closed; }
    void SetValueList(const std::string& values) override { told().ValueList = values; }
    void SetDocumentation(const std::string& text) override { told().Documentation = text; }
    void SetDisciplines(const std::string& text) override { told().Disciplines = text; }
    void SetIssuedValue(const Variant& value) override { told().IssuedValue = value; }
    void SetOptionFlag(int16_t flag) override { told().OptionFlag = flag; }
    Variant Value() override { return told().Value; }
    void SetValue(const Variant& value) override { told().Value = value; }
    bool Locked() override { return told().Locked; }
    void SetLocked(bool locked) override { told().Locked = locked; }
    bool Secure() override { return told().Secure; }
    void SetSecure(bool secure) override { told().Secure = secure; }
    bool Hold() override { return told().Hold; }
    void SetHold(bool hold) override { told().Hold = hold; }
    int32_t HoldId() override { return told().HoldId; }
    void SetHoldId(int32_t holdId) override { told().HoldId = holdId; }
    void SetDerived(bool derived) override { told().Derived = derived; }
    void SetHoldReason(const std::string& reason) override { told().HoldReason = reason; }
    void SetReadOnly(bool readOnly) override { told().ReadOnly = readOnly; }
    void SetCaseDifferent(bool caseDifferent) override { told().CaseDifferent = caseDifferent; }
    std::string Format() override { return told().Format; }
    void SetFormat(const std::string& format) override { told().Format = format; }
    /// Prefix, value (the substitute for an undefined one when the options show it) and suffix,
    /// then a letter for each flag the options show: (H)eld, (L)ocked, (S)ecure, (D)erived, (C)ase.
    void FormatForDisplay(const LabelDisplayOptions& options,
                          const std::shared_ptr<IHXFieldFormatter>& formatter) override;
    void SetValuePrefix(const std::string& text) override { told().ValuePrefix = text; }
    std::string ValuePrefix() override { return told().ValuePrefix; }
    void SetValueSuffix(const std::string& text) override { told().ValueSuffix = text; }
    std::string ValueSuffix() override { return told().ValueSuffix; }
    void SetValueSubstitute(const std::string& text) override { told().ValueSubstitute = text; }
    std::string ValueSubstitute() override { return told().ValueSubstitute; }
    void SetIssuedPrefix(const std::string& text) override { told().IssuedPrefix = text; }
    void SetIssuedSuffix(const std::string& text) override { told().IssuedSuffix = text; }
    void SetIssuedSubstitute(const std::string& text) override { told().IssuedSubstitute = text; }
    /// Shows what FormatForDisplay shows.
    void Render(LabelDisplayOptions& options, const std::shared_ptr<IHXCGenericSvcs>& services) override;

private:
    std::string DisplayText(const LabelDisplayOptions& options);
    ValueFieldProperties& told() { return binding_.Box() ? store_->ValuesOf(binding_.Box()) : scratch_; }

    FieldBinding binding_;
    std::shared_ptr<FieldStore> store_;
    ValueFieldProperties scratch_;
};

class LabelUnitsField : public IHXLabelUnitsField {
public:
    explicit LabelUnitsField(std::shared_ptr<FieldLog> log = std::make_shared<FieldLog>(),
                             std::shared_ptr<FieldStore> store = std::make_shared<FieldStore>())
        : binding_(std::move(log)), store_(std::move(store)) {}
    const std::string& ValueList() { return told().ValueList; }

    bool Attach(const std::shared_ptr<IRuzObject>& textBox) override { return binding_.Attach(textBox, "UnitsField"); }
    void Detach() override { binding_.Detach(); }
    std::string Id() override { return binding_.Id(); }
    std::string Name() override { return binding_.Id(); }
    void SetValueList(const std::string& values) override { told().ValueList = values; }
    Variant Value() override { return told().Value; }
    void SetValue(const Variant& value) override { told().Value = value; }
    /// Shows the unit.
    void Apply() override;

private:
    UnitsFieldProperties& told() { return binding_.Box() ? store_->UnitsOf(binding_.Box()) : scratch_; }

    FieldBinding binding_;
    std::shared_ptr<FieldStore> store_;
    UnitsFieldProperties scratch_;
};
