/*
 * Keeps the application's options in a keyed collection and carries changes out to the registry,
 * the editor's check marks and the open drawings. LoadOptions must run before SetOptions, which
 * looks the name up in the collection made there. A change passes the privilege gate, is written
 * to the registry if it alters a label display option, replaces the value in memory and then
 * reaches the check marks and the restyling. The session, the engine and the restyling are reached
 * through an Owner, for which the application object is adapted here.
 */
#include <array>
#include <utility>

#include "UserServiceInclude/library/IHXDwgApp.h"
#include "app/ApplicationOptions.h"
#include "app/CollaboratorServices.h"
#include "app/PreferenceSets.h"
#include "core/RegistryTools.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/TextCase.h"
#include "workspace/CHXDwgWorkspace.h"
#include "xml/XML_IO.h"

namespace {

// Keys and names in the users' registries and the host's command numbers: do not change them.
const std::string kLabelOptionsKey =
    "Software\\Veradeviru\\Applications\\VelmorQuobrin380ZUD.Application\\Environments\\Sketch\\LabelOptions\\";
const std::string kViewKey = kLabelOptionsKey + "View";
const std::string kPrintKey = kLabelOptionsKey + "Print";
const std::string kNoLangIDValidateKey = std::string("Software\\Veradeviru\\Applications\\VelmorQuobrin") + "380" +
                                         "ZUD.Application\\draft\\Settings\\NoLangIDValidate";
constexpr char kPrefSection[] = "VelmorQuobrin";
constexpr char kLeaderLineWidthValue[] = "LeaderLineWidth";

// A label display option is stored under its name without "Label_" (and without "_Print").
constexpr char kLabelDisplayPrefix[] = "Label_Display";
constexpr size_t kLabelPrefixLength = 6;  // "Label_"
constexpr char kPrintSuffix[] = "_Print";

constexpr char kSecureValues[] = "Label_DisplaySecureValues";
constexpr char kEditMarkUp[] = "Edit_MarkUp";
constexpr char kEmphasizeReadOnly[] = "View_EmphasizeReadOnly";

// The label display options, in the order they are loaded, with their defaults.
constexpr std::array<std::pair<const char*, bool>, 7> kLabelOptions = {{
    {kSecureValues, false},
    {"Label_DisplayUndefinedValue", true},
    {"Label_DisplayLockedFlag", false},
    {"Label_DisplayHeldFlag", false},
    {"Label_DisplaySecureFlag", false},
    {"Label_DisplayDerivedFlag", false},
    {"Label_DisplayCaseDifferentFlag", false},
}};

// The editor commands whose check marks mirror an option, by the option's exact name.
constexpr std::array<std::pair<const char*, int32_t>, 3> kCheckmarkCommands = {{
    {"Label_CreateThisDocumentOnly", 12043},
    {kEditMarkUp, 12071},
    {kEmphasizeReadOnly, 12089},
}};

// The test is exact in letter case, unlike the look-up in the collection, so only a name spelled
// this way reaches the registry.
bool IsLabelDisplayName(const std::string& name) { return name.starts_with(kLabelDisplayPrefix); }

// Both twins share one value name and are told apart by their key alone.
// "Label_DisplayLockedFlag_Print" loses 6 characters in front and 6 behind, leaving
// "DisplayLockedFlag". The name must have passed IsLabelDisplayName, because substr throws on a
// text shorter than the prefix.
std::string LabelValueName(const std::string& name) {
    std::string valueName = name.substr(kLabelPrefixLength);
    if (name.ends_with(kPrintSuffix)) valueName.resize(valueName.size() - (sizeof kPrintSuffix - 1));
    return valueName;
}

bool ReadLabelFlag(const std::string& key, const std::string& valueName, bool defaultValue) {
    int32_t number = 0;
    // The default stands in only for a missing number; a stored 0 overrides a default of True.
    if (!RegistryTools::GetDWORDValue(RegistryRoot::CurrentUser, key, number, valueName)) return defaultValue;
    return number == 1;
}

// Whether a new value differs from the stored one, as the automation model compares two values:
// numbers and Booleans by value, anything else as text; Null equals everything.
bool Differs(const Variant& value, const Variant& stored) {
    if (value.IsNull() || stored.IsNull()) return false;
    if (value.IsNumeric() && stored.IsNumeric()) return value.ToDouble() != stored.ToDouble();
    return value.ToText() != stored.ToText();
}

// The application object as the owner the options ask.
class ApplicationAsOwner : public ApplicationOptions::Owner {
public:
    // Both references are kept, not owned, so the application and its services must outlive this
    // adapter.
    ApplicationAsOwner(IHXDwgApp& application, CollaboratorServices& services)
        : application_(application), services_(services) {}
    std::shared_ptr<CHXDwgWorkspace> Workspace() override { return services_.Workspace(); }
    std::shared_ptr<IRuzApplication> RUZApplication() override { return application_.RUZApplication(); }
    void RefreshNonEditableStyleForAllDocuments() override { services_.RefreshNonEditableStyleForAllDocuments(); }

private:
    IHXDwgApp& application_;
    CollaboratorServices& services_;
};

}  // namespace

// ownOwner_ is declared before owner_ in the class and is therefore initialised first. With the
// declarations swapped, owner_ would be bound through a pointer not yet constructed.
ApplicationOptions::ApplicationOptions(IHXDwgApp& application, CollaboratorServices& services)
    : ownOwner_(std::make_unique<ApplicationAsOwner>(application, services)), owner_(*ownOwner_) {}

void ApplicationOptions::LoadOptions() {
    // A new collection is made on each load, so values from an earlier load do not linger or
    // collide with the names added below.
    options_ = std::make_shared<KeyedCollection<Variant>>();
    for (const auto& [name, defaultValue] : kLabelOptions) LoadLabelOption(name, defaultValue);
    options_->Add(false, "Label_CreateThisDocumentOnly");
    options_->Add(false, kEditMarkUp);
    options_->Add(true, kEmphasizeReadOnly);
    options_->Add(false, "Use_ExistingObjects");

    std::string text;
    bool found = PreferenceSets::GetPrefString(kPrefSection, kLeaderLineWidthValue, text);
    if (!found && PreferenceSets::GetPrefStringLM(kPrefSection, kLeaderLineWidthValue, text)) {
        // Copied to the user's set so that the next load finds the width there and no longer asks
        // the machine's.
        PreferenceSets::SetPrefString(kPrefSection, kLeaderLineWidthValue, text);
        found = true;
    }
    // A width that is no number costs only itself: the option keeps its default.
    const double width = found ? Trap("CHXDwgApp::LoadOptions", 0.0, [&] { return XML_IO::XMLReadDbl(text); }) : 0.0;
    options_->Add(width, "LeaderLine_Width");
}

void ApplicationOptions::LoadLabelOption(const std::string& name, bool defaultValue) {
    if (!IsLabelDisplayName(name)) return;
    KeyedCollection<Variant>& options = RequireObject(options_, "CHXDwgApp");
    const std::string valueName = LabelValueName(name);
    options.Add(ReadLabelFlag(kViewKey, valueName, defaultValue), name);
    options.Add(ReadLabelFlag(kPrintKey, valueName, defaultValue), name + kPrintSuffix);
}

Variant ApplicationOptions::Options(const std::string& name) {
    // Reading before LoadOptions or after ReleaseOptions gives Null, whereas SetOptions in the
    // same state reports a failure.
    return options_ ? options_->ItemOr(name, Variant::Null()) : Variant::Null();
}

// Two names are gated by a privilege: the secure values shown on screen and mark-up mode. The
// "_Print" twin of the secure values option is not gated.
void ApplicationOptions::SetOptions(const std::string& name, const Variant& value) {
    TrapStep("CHXDwgApp::IHXDwgApp_Options", [&] {
        const char* privilege = EqualsIgnoringCase(name, kSecureValues) ? "SecureAttribute"
                                : EqualsIgnoringCase(name, kEditMarkUp) ? "DRAWING_APPLICATION_MARKUP"
                                                                        : nullptr;
        if (privilege) {
            if (value.Type() != VariantType::Boolean) return;
            // The session is consulted only for True. Switching a gated option off needs neither a
            // privilege nor a workspace.
            if (value.ToBoolean() && !RequireObject(owner_.Workspace(), "CHXDwgApp").HasPrivilege(privilege)) return;
        }
        KeyedCollection<Variant>& options = RequireObject(options_, "CHXDwgApp");
        // Item fails for a name that was not loaded, which stops the call before anything is
        // written. This line must stay ahead of the registry write and the replacement below.
        const Variant stored = options.Item(name);
        // A Null value differs from nothing, so it skips the registry yet still replaces the value
        // in memory. The registry is written first; if that fails, the option in memory keeps its
        // old value.
        if (IsLabelDisplayName(name) && Differs(value, stored)) {
            const std::string& key = name.ends_with(kPrintSuffix) ? kPrintKey : kViewKey;
            // Any non-zero value is stored as 1, because ReadLabelFlag takes only 1 for True: a 2
            // written as it is would load as False.
            RegistryTools::SetDWORDValue(RegistryRoot::CurrentUser, key, LabelValueName(name),
                                         value.ToInt32() != 0 ? 1 : 0);
        }
        options.RemoveIfPresent(name);
        options.Add(value, name);
        // The check mark is read back from the collection, so the new value must already be in it.
        // Without an engine the check mark fails, but the option has been kept by then.
        UpdateOptionCheckmark(name);
        // Runs on each accepted set, even when the value is the same as before. It comes after the
        // replacement, so restyling code that asks Options sees the new value.
        if (EqualsIgnoringCase(name, kEmphasizeReadOnly)) owner_.RefreshNonEditableStyleForAllDocuments();
    });
}

void ApplicationOptions::UpdateOptionCheckmark(const std::string& name) {
    for (const auto& [option, command] : kCheckmarkCommands)
        if (name == option) SetCheckmark(command, RequireObject(options_, "CHXDwgApp").Item(name));
}

void ApplicationOptions::SetCheckmark(int32_t command, const Variant& value) {
    TrapStep("CHXDwgApp::SetCheckmark", [&] {
        // The type is tested before the engine is asked for, so a wrong value is reported as such
        // even when there is no engine.
        if (value.Type() != VariantType::Boolean)
            throw AutomationError(AutomationErrors::LibraryError, "CHXDwgApp",
                                  "invalid argument type for cmdid " + std::to_string(command));
        RequireObject(owner_.RUZApplication(), "CHXDwgApp").SetCommandChecked(command, value.ToBoolean());
    });
}

// The text is written as given, and there is no trap here, so a registry failure passes to the
// caller.
void ApplicationOptions::SetNoLangIDValidate(const std::string& value) {
    RegistryTools::SetStringValue(RegistryRoot::CurrentUser, kNoLangIDValidateKey, "", value);
}
