#pragma once
// The editor's command states: which menu and toolbar commands are enabled (and the compare
// command's check mark), by the engineering framework's load status, the session's privileges, the
// active drawing's rights, status and selection, and the mark-up option. They are pushed into the
// engine on every idle pass, recomputed each time and never read back; the session commands follow
// the workspace's status. The application object owns one and forwards its UpdateMenus to it; it
// reaches the engine, the workspace, the proxies and the options only through the application's
// public members. A test may put one of its own in its place (CHXDwgApp::SetCommandStates).

#include <cstdint>
#include <memory>

class CHXDwgApp;
class IHXDocument;
class IRuzApplication;

class EditorCommandStates {
public:
    explicit EditorCommandStates(CHXDwgApp& application) : application_(application) {}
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

private:
    CHXDwgApp& application_;
};
