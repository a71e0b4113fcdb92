#pragma once
// The application object as the host and every proxy hold it: the root through which the library's
// services are reached. The application object (CHXDwgApp) implements it.

#include <cstdint>
#include <memory>
#include <string>

#include "UserServiceInclude/library/IHXDwgDrawings.h"
#include "UserServiceInclude/library/IHXDwgEventMgmt.h"
#include "UserServiceInclude/library/IHXEventSource.h"
#include "UserServiceInclude/library/IHXDwgProxyFactory.h"
#include "UserServiceInclude/components/IHXGenericServices.h"
#include "UserServiceInclude/library/IHXPasteContext.h"
#include "UserServiceInclude/library/IHXPipeBrowser.h"
#include "UserServiceInclude/library/IHXStockPile.h"
#include "UserServiceInclude/library/IHXSymbolLibrary.h"
#include "UserServiceInclude/library/IHXWorkspace.h"
#include "UserServiceInclude/engine/IRuzApplication.h"
#include "foundation/automation/AutomationObject.h"
#include "foundation/automation/Variant.h"

class IHXDwgApp : public virtual AutomationObject {
public:
    /// The drawings, by document reference: the application object itself. Never fails.
    virtual std::shared_ptr<IHXDwgDrawings> Drawings() = 0;
    /// The maker of proxies: the application object itself. Never fails.
    virtual std::shared_ptr<IHXDwgProxyFactory> ProxyFactory() = 0;
    /// The session as IHXWorkspace; nothing when there is none. Never fails.
    virtual std::shared_ptr<IHXWorkspace> WorkSpace() = 0;
    /// Whether the editor's main window is shown.
    virtual bool Visible() = 0;
    /// Shows or hides the editor; showing it ends the application's being under automation.
    virtual void SetVisible(bool visible) = 0;
    /// Takes the highlight off a drawing; `document` holds its engine document. An argument that
    /// holds no object, and any other failure, is reported, not passed on.
    virtual void ClearHighlight(const Variant& document) = 0;
    /// The application option of that name (letter case aside); Null for a name that is not an
    /// option. Never fails.
    virtual Variant Options(const std::string& name) = 0;
    /// Changes an option for the session, and a label display option also in the user's registry.
    /// A value the option refuses is dropped without a report; an unknown name is reported and
    /// stores nothing.
    virtual void SetOptions(const std::string& name, const Variant& value) = 0;
    /// Asks the engine to end the editor.
    virtual void Quit() = 0;
    /// The login dialog, repeated until the session is open or the user cancels.
    virtual void ShowLoginDialog() = 0;
    /// The switches of engine notifications and server messages: the application object itself.
    virtual std::shared_ptr<IHXDwgEventMgmt> EventManager() = 0;
    /// The session's stockpile; nothing when there is no session. Never fails.
    virtual std::shared_ptr<IHXStockPile> Stockpile() = 0;
    /// The session's event source (logon and logoff); nothing when there is no session.
    virtual std::shared_ptr<IHXEventSource> WorkspaceEvents() = 0;
    /// The engine application the host handed in; nothing before it did.
    virtual std::shared_ptr<IRuzApplication> RUZApplication() = 0;
    /// The application title: the client library's product name and " - Drawing Editor".
    virtual std::string Title() = 0;
    /// The session's symbol library (folder as text and as a folder); nothing when there is no
    /// session. Never fails.
    virtual std::shared_ptr<IHXSymbolLibrary> SymbolLibrary() = 0;
    /// The field formatter of the session's configuration (value fields format their display text
    /// with it); nothing when the workspace cannot hand one out.
    virtual std::shared_ptr<IHXFieldFormatter> FieldFormatter() = 0;
    /// The session's pipe browser; nothing when there is no session. Never fails.
    virtual std::shared_ptr<IHXPipeBrowser> PipeBrowser() = 0;
    /// Records that the item with that server reference is highlighted in the drawing with that
    /// diagram id. Recording a pair again fails (457).
    virtual void AddHighlightedItem(int32_t documentId, int32_t itemId) = 0;
    /// Takes the highlight off the item with that server reference in the drawing with that diagram
    /// id; (0, 0) refreshes highlighting that a committed change made stale. Failures pass to the
    /// caller.
    virtual void UnhighlightItem(int32_t documentId, int32_t itemId) = 0;
    /// Puts what the active drawing's active sheet holds on the pending layer back on its category
    /// layers, with engine notifications and constraint recalculation off meanwhile and restored
    /// after. Failures are reported.
    virtual void ClearPendingObjects() = 0;
    /// Whether the last compare listed the item with that server reference as deleted. Failures
    /// pass to the caller.
    virtual bool IsDeletedObject(int32_t serverReference) = 0;
    /// Brings the items listed for it to the front of the active drawing; they stay listed.
    /// Failures are reported.
    virtual void BringSelectedObjectsToFront() = 0;

    // Bringing to the front, pipe compaction
    /// Raises the editor's main window (restoring it when minimised) and activates it. Failures
    /// are reported.
    virtual void BringToFront() = 0;
    /// Lists the item for bringing to the front of the drawing active now; an item listed for that
    /// drawing already stays as it is. Failures are reported.
    virtual void AddSelectedObjectToFront(const std::shared_ptr<IHXObject>& item) = 0;
    /// Sends the queued edits, then compacts the pipe with that server reference; a pipe not listed
    /// yet is asked for first. Nothing without a session; failures are reported.
    virtual void CompactPipe(int32_t pipeId) = 0;

    // Highlighting: where an item or a pipe lies in the open drawings.
    /// Asks the server where the item with that server reference is drawn and moves its objects in
    /// the open drawings onto the editor's highlight layer, each drawing's earlier highlight cleared.
    /// Nothing while the session is not open; failures are reported.
    virtual void HighlightObject(int32_t serverReference) = 0;
    /// Highlights the pipe with that server reference through the pipe browser, after taking every
    /// listed pipe's earlier highlight away; a pipe not listed yet is added first. Failures are
    /// reported.
    virtual void HighlightPipe(int32_t pipeId) = 0;
    /// Highlights one item (its server reference) of the pipe with that server reference on the
    /// active drawing; a pipe not listed yet is added first. Failures are reported.
    virtual void HighlightPipeItem(int32_t pipeId, int32_t itemId) = 0;
    /// Takes the mark off the previously marked partner of a compared object and, when `selected`
    /// and exactly one object is selected, marks that object's partner in the compared drawing.
    /// Failures end it silently.
    virtual void HighlightComparedObject(bool selected) = 0;
    /// Runs the editor's import of a plant exchange file; nothing before the engine is handed in.
    /// Failures pass to the caller.
    virtual void ImportXMpLantFile() = 0;
    /// Forgets the items of the drawing with that diagram id that were waiting to be brought to the
    /// front of the drawing order; entries of other drawings stay.
    virtual void ClearSelectedObjectsToFront(int32_t documentId) = 0;

    // Paste
    /// A new paste of the clipboard into the active drawing, initialised with engine notifications
    /// off; given back also when its initialisation failed (its FailureReason tells why).
    virtual std::shared_ptr<IHXPasteContext> InitialisePaste() = 0;
};
