#pragma once
// The editor's command states: which menu and toolbar commands are enabled (and the compare
// command's check mark), by the engineering framework's load status, the session's privileges, the
// active drawing's rights, status and selection, and the mark-up option. They are recomputed on
// every idle pass and whenever a drawing asks, and never read back; a drawing's states are pushed
// unless the last push set every one of them for that drawing already (the editor's user cannot
// change them, and the engine's own document events make the next push whole). The session
// commands follow the workspace's status. The application object owns one and forwards its
// UpdateMenus to it; it reaches the engine, the workspace, the proxies, the change queue and the
// document handler through the application's interfaces it is handed. A test may put one of its own
// in its place (CHXDwgApp::SetCommandStates).

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class CollaboratorServices;
class IHXDocument;
class IHXDwgApp;
class IHXDwgProxyFactory;
class IRuzApplication;
class IRuzObject;

class EditorCommandStates {
public:
    EditorCommandStates(IHXDwgApp& application, IHXDwgProxyFactory& proxies, CollaboratorServices& services)
        : application_(application), proxies_(proxies), services_(services) {}
    EditorCommandStates(const EditorCommandStates&) = delete;
    EditorCommandStates& operator=(const EditorCommandStates&) = delete;
    virtual ~EditorCommandStates() = default;

    /// The engineering-framework rows, then, with no active drawing, the no-document list; with a
    /// drawing that has a document proxy, UpdateMenusForDocument. A failure is reported and ends it.
    virtual void UpdateMenus();
    /// The commands of the engineering framework, by the configuration's load status.
    void UpdateEngFrameworkMenu();
    /// Every command row for one drawing, in the table's order, then its workflow commands. A
    /// failing step is reported and the next one runs; nothing is written to the drawing.
    void UpdateMenusForDocument(const std::shared_ptr<IRuzApplication>& engine,
                                const std::shared_ptr<IHXDocument>& document, bool ppid);
    /// Whether mark-up commands apply: always on a writable drawing, never on an issued read-only
    /// one, else as the option "Edit_MarkUp" says. False when it fails.
    bool MarkUpOverRide(bool readOnly, int32_t status);
    /// The session commands of an open or a closed session. Failures pass to the caller.
    void SetSessionCommandStates(bool open);
    /// Forgets what was pushed for a drawing, so that its next update pushes every state: for when
    /// the editor may have set its menus itself (a drawing opened, activated or closed).
    void ForgetPushedStates() { pushed_.reset(); }

    /// One command's state as a drawing's update pushes it: enabled, or (Check) checked.
    struct CommandState {
        bool Check;
        int32_t Command;
        bool Value;
        bool operator==(const CommandState&) const = default;
    };

private:
    /// Pushes the states in order, each failure reported and the next one pushed; nothing when the
    /// last push was of the same states for the same drawing of the same engine.
    void Push(const std::shared_ptr<IRuzApplication>& engine, const std::shared_ptr<IRuzObject>& drawing,
              std::vector<CommandState> states);

    /// What the last whole push set, for which drawing of which engine.
    struct Pushed {
        std::weak_ptr<IRuzApplication> Engine;
        std::weak_ptr<IRuzObject> Drawing;
        std::vector<CommandState> States;
    };

    IHXDwgApp& application_;
    IHXDwgProxyFactory& proxies_;
    CollaboratorServices& services_;
    std::optional<Pushed> pushed_;
};
