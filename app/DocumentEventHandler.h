#pragma once
// The handling of the engine's document and window events: drawings tagged as they open, the panes,
// command states and captions kept in step with the drawing the user works in, the server told when
// a server drawing closes, the grid and pane settings remembered, and the temporary folders of
// closed drawings listed for the editor's exit. The application object owns one for its whole life
// and hands it the events; each handler reports its own failures under the application's name. It
// reaches the engine, the proxies and the other collaborators through the application's interfaces
// it is handed. A test may put a handler of its own in its place (CHXDwgApp::SetDocumentHandler).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "UserServiceInclude/engine/IRuzApplication.h"
#include "foundation/automation/AutomationObject.h"

class CollaboratorServices;
class IHXDwgApp;
class IHXDwgProxyFactory;

class DocumentEventHandler {
public:
    DocumentEventHandler(IHXDwgApp& application, IHXDwgProxyFactory& proxies, CollaboratorServices& services)
        : application_(application), proxies_(proxies), services_(services) {}
    DocumentEventHandler(const DocumentEventHandler&) = delete;
    DocumentEventHandler& operator=(const DocumentEventHandler&) = delete;
    virtual ~DocumentEventHandler() = default;

    /// Turns the "draw" items on the first time; refuses an own-kind ".qbn" file while those are
    /// not allowed; tags the drawing as a document, enables closing, sets the command states and
    /// sets up the grid and styles of a drawing whose switch is off.
    virtual void OnDocumentOpened(const std::shared_ptr<IRuzDocument>& document, int32_t kind);
    /// The engine's document-activated handler, also run by a drawing whose state changed the
    /// editor's command states: for a drawing with a diagram type, the PPID flag from the symbol
    /// library's template and the stockpile told; then the command states, the symbol tree and the
    /// window captions.
    virtual void DocumentActivated(const std::shared_ptr<IRuzDocument>& document);
    /// Never cancels. Tells the server of a tagged drawing, drops its map and highlights, lists its
    /// temporary folder for the exit, stores the panes' visibility and, when `saving`, the grid.
    virtual void OnBeforeDocumentClose(const std::shared_ptr<IRuzDocument>& document, bool saving, bool& cancel);
    /// Both refresh the captions of the window's drawing (closing: unless the editor exits).
    void OnBeforeActiveWindowChanged(const ObjectPtr& window);
    void OnBeforeWindowClose(const ObjectPtr& window);
    /// Adds the pending layer, keeping the active layer, and its grey, unlocatable override entry.
    virtual void OnSheetCreated(const std::shared_ptr<IRuzSheet>& sheet);
    /// Rejects a user's locate (kind 2) of a non-symbol outside the active drawing.
    void OnValidateLocatedObject(int32_t kind, const std::shared_ptr<IRuzObject>& object, bool& reject);

    /// Captions the windows of a server drawing "(ReadOnly) :n" (status 1, read-only) or
    /// "(<status name>) :n", n counting the drawing's windows from 1; nothing for no document, no
    /// proxy, or an empty diagram id or status. No trap: failures reach the caller.
    void RefreshWindowCaptions(const std::shared_ptr<IRuzDocument>& document);
    /// The PPID flag the last activated drawing with a diagram type set.
    bool IsPPIDDocument() const { return isPPIDDocument_; }
    /// The object as an engine window; nothing when it is none.
    static std::shared_ptr<IRuzWindow> AsEngineWindow(const ObjectPtr& object);

    /// Remembers a folder of the system temporary folder to delete when the editor exits.
    void AddTemporaryFolder(const std::string& name) { tempFolders_.push_back(name); }
    /// Deletes every remembered folder that exists below the system temporary folder, then forgets
    /// them all. A name is only ever matched against the temporary folder's own sub-folders.
    void DeleteTemporaryFolders();
    /// The names remembered, "" first.
    const std::vector<std::string>& TemporaryFolders() const { return tempFolders_; }

private:
    /// The remembered grid on every window, the document's setting and its style items; single
    /// engine failures are skipped.
    void SetUpGridAndStyles(IRuzDocument& document);
    void RefreshCaptionsOfWindow(const ObjectPtr& window);

    IHXDwgApp& application_;
    IHXDwgProxyFactory& proxies_;
    CollaboratorServices& services_;
    bool isPPIDDocument_ = false;
    bool documentOpenedOnce_ = false;
    std::vector<std::string> tempFolders_{""};
};
