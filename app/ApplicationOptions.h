#pragma once
// The application's options (IHXDwgApp::Options), from start-up to shut-down: the label display
// options and their "_Print" twins in the user's registry, the other options for the session, the
// leader line width from the preference sets, and the check marks of the three editor commands that
// mirror an option. Two options are gated by the session's privileges; an option that changes the
// emphasis of items the user may not edit has every open drawing restyled. The application object
// owns one and answers its Options through it; what the options need of the application (the session,
// the engine, the restyling) they ask of an Owner: the application's IHXDwgApp and
// CollaboratorServices, or a test. A test may put options of its own in the application's place
// (CHXDwgApp::SetAppOptions).

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/automation/KeyedCollection.h"
#include "foundation/automation/Variant.h"

class CHXDwgWorkspace;
class CollaboratorServices;
class IHXDwgApp;
class IRuzApplication;

class ApplicationOptions {
public:
    /// What the options ask of the application that keeps them.
    class Owner {
    public:
        virtual ~Owner() = default;
        /// The session whose privileges gate two options; nothing when there is none.
        virtual std::shared_ptr<CHXDwgWorkspace> Workspace() = 0;
        /// The engine whose commands carry the check marks; nothing before the host hands it in.
        virtual std::shared_ptr<IRuzApplication> RUZApplication() = 0;
        /// Applies the style of items the user may not edit to every open drawing again.
        virtual void RefreshNonEditableStyleForAllDocuments() = 0;
    };

    /// The options of the application object: its engine, its session and its restyling. None until
    /// LoadOptions.
    ApplicationOptions(IHXDwgApp& application, CollaboratorServices& services);
    /// The options of another owner, which outlives them. None until LoadOptions.
    explicit ApplicationOptions(Owner& owner) : owner_(owner) {}
    ApplicationOptions(const ApplicationOptions&) = delete;
    ApplicationOptions& operator=(const ApplicationOptions&) = delete;
    virtual ~ApplicationOptions() = default;

    /// Makes the options: label display options from the user's registry (their defaults when
    /// nothing is stored), the session options at their defaults and the leader line width from the
    /// preference sets (copied to the user's from the machine's when only the machine has it).
    /// Writes nothing else. Registry failures pass to the caller.
    void LoadOptions();
    /// Lets the options go; Options then gives Null for every name.
    void ReleaseOptions() { options_.reset(); }
    /// The option's value, the name's letter case aside; Null for a name not kept.
    Variant Options(const std::string& name);
    /// Keeps the value: a gated option is left as it is for a value that is no Boolean or a True
    /// without the privilege; a changed label display option is written to its key (name spelled
    /// exactly); the mirroring check mark is set. Failures (an unknown name among them) are reported.
    virtual void SetOptions(const std::string& name, const Variant& value);
    /// Sets the check mark of the command that mirrors the option, for the option names spelled
    /// exactly; other names do nothing.
    void UpdateOptionCheckmark(const std::string& name);
    /// Sets the engine's check state of a command. A value that is no Boolean is reported (9999)
    /// and changes nothing; so is any engine failure.
    void SetCheckmark(int32_t command, const Variant& value);
    /// Writes the editor's language-validation flag ("1" or "0") for the loading of a drawing.
    void SetNoLangIDValidate(const std::string& value);

private:
    /// Adds a "Label_Display..." option and its "_Print" twin from the View and Print keys (DWORD 1
    /// is True, any other number False, no number the default). Other names add nothing.
    void LoadLabelOption(const std::string& name, bool defaultValue);

    std::unique_ptr<Owner> ownOwner_;  // the application's, when it is the owner
    Owner& owner_;
    std::shared_ptr<KeyedCollection<Variant>> options_;  // nothing until LoadOptions
};
