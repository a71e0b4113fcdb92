#pragma once
// The application object: the creatable root of the library. The host makes it (Create), hands it
// the engine application and from then on reaches the whole library through it; every proxy reaches
// it as IHXDwgApp, from any engine object through the engine application's "dbserver". It owns the
// server session (CHXDwgWorkspace), the document maps (one id map per open drawing, from server
// reference to client id) and the list of temporary folders for its whole life, sinks the engine's
// application events, makes every proxy (IHXDwgProxyFactory) and offers the library's own classes
// what they need of it as LibraryServices.
//
// The options (IHXDwgApp::Options) are ApplicationOptions, from start-up to shut-down. The engine's
// changes wait in its change queue (EngineChangeQueue) until the end of an edit sends them.
// InitialisePaste makes a paste context (HXPasteContext, CHXDwgAppPaste.cpp).
//
// Server messages are applied on idle by its message pump (ServerMessagePump), a time slice at
// a time and each by its root element; the server's selection, highlight, compare, abort and
// use-existing operations are applied by ServerOperations. The workspace's events set
// the caption, the session commands and the status bar (CHXDwgAppWorkspaceEvents.cpp).
//
// Drawings are opened from the server and closed there by its ServerDrawingOpener.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "UserServiceInclude/clienttools/IHXDataServiceCall.h"
#include "UserServiceInclude/library/IHXDwgApp.h"
#include "UserServiceInclude/library/IHXDwgDrawings.h"
#include "UserServiceInclude/library/IHXDwgEventMgmt.h"
#include "UserServiceInclude/library/IHXDwgProxyFactory.h"
#include "app/ApplicationOptions.h"
#include "app/BringToFrontList.h"
#include "app/DrawingHighlighter.h"
#include "app/DrawingPrinting.h"
#include "app/EditorCommandStates.h"
#include "app/EngineChangeQueue.h"
#include "app/HXHighlightedItems.h"
#include "app/ReleaseWorkflow.h"
#include "app/ServerDrawingOpener.h"
#include "app/ServerMessagePump.h"
#include "app/ServerOperations.h"
#include "core/HXAnnotationMaps.h"
#include "core/HXContext.h"
#include "core/LibraryServices.h"
#include "xml/XmlDom.h"
#include "workspace/CHXDwgWorkspace.h"
#include "workspace/CLinearStyleDef.h"
#include "foundation/automation/KeyedCollection.h"
#include "foundation/automation/Variant.h"

class CLayerSvcs;
class IHXAnnotationItem;
class IHXDocument;

class CHXDwgApp : public IHXDwgApp,
                  public IHXDwgProxyFactory,
                  public IHXDwgDrawings,
                  public IHXDwgEventMgmt,
                  public LibraryServices,
                  public std::enable_shared_from_this<CHXDwgApp> {
public:
    /// The application object over the installed ports, started up: title, workspace (its session
    /// named "DO Ravidar Uriroz"), the XML state format's module state. Never throws; a failing step
    /// is reported and the next one runs.
    static std::shared_ptr<CHXDwgApp> Create();
    /// A bare object with its title and every field at its initial value, nothing started; Create
    /// finishes it.
    CHXDwgApp();
    ~CHXDwgApp() override;

    // The default interface.
    /// Hands in the engine application (nothing unhooks it): subscribes to its events, enables the
    /// handling of engine notifications, clears its text member 117 and sets up the status panes. A
    /// failure is shown in a message box.
    void SetRUZApplication(const std::shared_ptr<IRuzApplication>& application);
    bool UnderAutomation() const { return underAutomation_; }
    void SetUnderAutomation(bool underAutomation) { underAutomation_ = underAutomation; }

    // IHXDwgApp
    std::shared_ptr<IHXDwgDrawings> Drawings() override { return shared_from_this(); }
    std::shared_ptr<IHXDwgProxyFactory> ProxyFactory() override { return AsProxyFactory(); }
    /// The workspace; nothing when there is none.
    std::shared_ptr<IHXWorkspace> WorkSpace() override;
    bool Visible() override;
    void SetVisible(bool visible) override;
    void Quit() override;
    void ShowLoginDialog() override;
    std::shared_ptr<IHXDwgEventMgmt> EventManager() override { return shared_from_this(); }
    std::shared_ptr<IHXStockPile> Stockpile() override;
    std::shared_ptr<IHXEventSource> WorkspaceEvents() override;
    std::shared_ptr<IRuzApplication> RUZApplication() override { return engine_; }
    std::string Title() override { return title_; }
    /// The workspace (WorkSpace) as its symbol library; nothing when there is none.
    std::shared_ptr<IHXSymbolLibrary> SymbolLibrary() override;
    std::shared_ptr<IHXFieldFormatter> FieldFormatter() override;
    std::shared_ptr<IHXPipeBrowser> PipeBrowser() override;
    Variant Options(const std::string& name) override { return options_.Options(name); }
    void SetOptions(const std::string& name, const Variant& value) override { options_.SetOptions(name, value); }
    void ClearPendingObjects() override { frontList_.ClearPendingObjects(); }

    // Bringing to the front, pipe compaction: BringToFrontList's, whose members say what each does.
    void BringSelectedObjectsToFront() override { frontList_.BringSelectedObjectsToFront(); }
    void ClearSelectedObjectsToFront(int32_t documentId) override {
        frontList_.ClearSelectedObjectsToFront(documentId);
    }
    void BringToFront() override { frontList_.BringToFront(); }
    void AddSelectedObjectToFront(const std::shared_ptr<IHXObject>& item) override {
        frontList_.AddSelectedObjectToFront(item);
    }
    void CompactPipe(int32_t pipeId) override { frontList_.CompactPipe(pipeId); }
    const std::map<std::string, std::shared_ptr<IHXObject>>& ObjectsToFront() const {
        return frontList_.ObjectsToFront();
    }
    /// CHXDwgAppPaste.cpp.
    std::shared_ptr<IHXPasteContext> InitialisePaste() override;

    // IHXDwgEventMgmt
    bool LockOnIdle(bool lock) override;
    /// Counts the nesting (an overflow of the count fails with 6 "Overflow" and changes nothing) and
    /// traces it; gives the previous state.
    bool EnableEventHandler(bool enable) override;

    // Highlighting: DrawingHighlighter's, whose members say what each does.
    void ClearHighlight(const Variant& document) override { highlighter_.ClearHighlight(document); }
    void AddHighlightedItem(int32_t documentId, int32_t itemId) override {
        highlighter_.AddHighlightedItem(documentId, itemId);
    }
    void UnhighlightItem(int32_t documentId, int32_t itemId) override {
        highlighter_.UnhighlightItem(documentId, itemId);
    }
    bool IsDeletedObject(int32_t serverReference) override { return highlighter_.IsDeletedObject(serverReference); }
    void HighlightObject(int32_t serverReference) override { highlighter_.HighlightObject(serverReference); }
    void HighlightPipe(int32_t pipeId) override { highlighter_.HighlightPipe(pipeId); }
    void HighlightPipeItem(int32_t pipeId, int32_t itemId) override { highlighter_.HighlightPipeItem(pipeId, itemId); }
    void HighlightComparedObject(bool selected) override { highlighter_.HighlightComparedObject(selected); }
    void SetComparedObjects(std::map<int32_t, int32_t> pairs) { highlighter_.SetComparedObjects(std::move(pairs)); }
    void SetDeletedObjects(std::unordered_set<int32_t> references) {
        highlighter_.SetDeletedObjects(std::move(references));
    }
    const std::string& ComparedPartner() const { return highlighter_.ComparedPartner(); }
    /// The highlighting of items in the open drawings.
    DrawingHighlighter& Highlighter() { return highlighter_; }
    /// Runs the editor's import of a plant exchange file; nothing before the engine is handed in.
    void ImportXMpLantFile() override;

    // IHXDwgProxyFactory
    ObjectPtr NewProxyByType(int32_t type) override;
    std::shared_ptr<IHXObject> NewProxyFromObject(const std::shared_ptr<IRuzObject>& object) override;
    /// Failures are reported with the context "IHXDwgProxyFactory_InitialiseObjectAsType".
    std::shared_ptr<IHXObject> InitialiseObjectAsType(const std::shared_ptr<IRuzObject>& object,
                                                      int32_t type) override;

    // IHXDwgDrawings
    /// The engine document of an open drawing; nothing when it is not open. A reference that is no
    /// text (13) and any other failure are reported and give nothing.
    std::shared_ptr<IRuzObject> Find(const Variant& reference) override;
    /// Opens the drawing from the server: with one waited call whose answer is loaded at once
    /// (unless the reference names a target), or by asking for it in batches of 50 that arrive as
    /// server messages later. Gives the drawing's proxy when it is open by then. No trap: a bad
    /// reference (13), a failing call, a failing load and a bad size reply reach the caller.
    std::shared_ptr<IHXDocument> OpenDrawing(const Variant& reference) override;
    // The release workflow (ReleaseWorkflow; no trap: every failure reaches the caller, nothing sent after it).
    void IssueDrawing(const Variant& reference, const std::string& revisionLevel,
                      const std::string& minorRevisionLevel) override;
    std::string SubmitDrawing(const Variant& reference, bool force) override;
    std::string CheckDrawing(const Variant& reference, bool force) override;
    std::string IssueDrawingEx(const Variant& reference, const std::string& revisionLevel,
                               const std::string& minorRevisionLevel, const std::string& reason,
                               bool force) override;
    std::string WithdrawDrawing(const Variant& reference, bool force) override;

    // Friend operations
    /// The object itself as IHXDwgApp. Assumes it is held by a shared_ptr.
    std::shared_ptr<IHXDwgApp> Application() override { return shared_from_this(); }
    /// The maps of all open drawings, keyed by HXAnnotationMaps::Key.
    const std::shared_ptr<HXAnnotationMaps>& DocumentMaps() const override { return documentMaps_; }
    /// The id map of the drawing with that server reference and status; nothing when none is kept.
    /// Failures are reported and give nothing.
    std::shared_ptr<HXAnnotationMap> GetDocumentAnnotationMap(const std::string& serverReference,
                                                              const std::string& status) override;
    /// Forgets the id map of a drawing; nothing happens when none is kept.
    void RemoveDocumentAnnotationMap(const std::string& serverReference, const std::string& status);
    /// Sets the status bar's panes: with `create` the indicator list, then "UserName:" + user in
    /// pane 4 and "Server:" + server in pane 5.
    void UpdateStatusPanes(bool create, const std::string& user, const std::string& server);
    /// The proxy type an engine object is tagged with; Untagged (-1) without the item set.
    static int32_t ProxyTypeOfObject(const std::shared_ptr<IRuzObject>& object);
    /// The object itself as the proxy factory. Assumes it is held by a shared_ptr.
    std::shared_ptr<IHXDwgProxyFactory> AsProxyFactory() override { return shared_from_this(); }
    bool AllowOwnDrawingFiles() const { return allowOwnDrawingFiles_; }
    void SetAllowOwnDrawingFiles(bool allow) override { allowOwnDrawingFiles_ = allow; }
    /// The workspace's style for items the user may not edit.
    CLinearStyleDef NonEditableStyle() override;
    /// The layer services of the document holding the object (a sheet or a drawing object), through
    /// the document's proxy. Failures pass to the caller.
    std::shared_ptr<CLayerSvcs> LayerServicesOf(const std::shared_ptr<IRuzObject>& object) override;
    /// The engine's document-activated handler, also run by a drawing whose state changed the
    /// editor's command states: for a drawing with a diagram type, the PPID flag from the symbol
    /// library's template and the stockpile told; then the command states, the symbol tree and the
    /// window captions. Failures are reported.
    void DocumentActivated(const std::shared_ptr<IRuzDocument>& document) override;
    // The other document and window events (CHXDwgAppDocumentEvents.cpp); each reports its failures.
    /// Turns the "draw" items on the first time; refuses an own-kind ".qbn" file while those are
    /// not allowed; tags the drawing as a document, enables closing, sets the command states and
    /// sets up the grid and styles of a drawing whose switch is off.
    virtual void OnDocumentOpened(const std::shared_ptr<IRuzDocument>& document, int32_t kind);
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
    /// The object as an engine window; nothing when it is none.
    static std::shared_ptr<IRuzWindow> AsEngineWindow(const ObjectPtr& object);
    /// The PPID flag the last activated drawing with a diagram type set.
    bool IsPPIDDocument() const { return isPPIDDocument_; }
    /// Captions the windows of a server drawing "(ReadOnly) :n" (status 1, read-only) or
    /// "(<status name>) :n", n counting the drawing's windows from 1; nothing for no document, no
    /// proxy, or an empty diagram id or status. No trap: failures reach the caller.
    void RefreshWindowCaptions(const std::shared_ptr<IRuzDocument>& document);
    /// 2 when the user's registry keeps the drawing window maximised (value 1), else 0.
    int32_t ReadDocWindowState() override;
    /// The drawing window's size from the user's registry; false unless both values are there.
    bool ReadDocWindowSize(int32_t& width, int32_t& height) override;
    /// Remembers a folder of the system temporary folder to delete when the editor exits.
    void AddTemporaryFolder(const std::string& name);
    /// Deletes every remembered folder that exists below the system temporary folder, then forgets
    /// them all. A name is only ever matched against the temporary folder's own sub-folders.
    void DeleteTemporaryFolders();
    /// The names remembered, "" first.
    const std::vector<std::string>& TemporaryFolders() const { return tempFolders_; }
    /// Preference values under the product's "PrefSets" key and a section; true on success.
    static bool SetPrefDWORD(const std::string& section, const std::string& valueName, int32_t value);
    static bool GetPrefDWORD(const std::string& section, const std::string& valueName, int32_t& value);
    static bool SetPrefString(const std::string& section, const std::string& valueName, const std::string& value);
    static bool GetPrefString(const std::string& section, const std::string& valueName, std::string& value);
    static bool GetPrefStringLM(const std::string& section, const std::string& valueName, std::string& value);
    /// Queues one changed engine object for the server; `type` is its engine Type. Asks neither
    /// whether notifications are handled nor whether a server message is being applied, so a change
    /// queued this way stays queued. A modified item without proxy tag that is neither a text box nor
    /// a smart label is reported (9999) and queues nothing.
    void OnObjectModified(const std::shared_ptr<IRuzObject>& object, int32_t type, bool isNew) override;
    /// Sends every queued engine change now, one transaction per drawing, and moves the new items
    /// to the pending layer. Afterwards, whatever failed, the queue is empty and the handling of
    /// engine notifications is as it was.
    void ProcessEvents() override;
    /// The engine paths of objects to delete once the current edit has ended (the connect points
    /// of deleted connectors).
    const std::vector<std::string>& DeleteQueue() const { return changeQueue_->DeleteQueue(); }
    /// The option "Edit_MarkUp" as a Boolean; False when it cannot be read.
    bool IsMarkUp();
    /// Marks a new item as mark-up: the item's MarkUp and category "_Markup", and red for its text
    /// (a text box) or its line style. A failure is reported and ends it.
    void SetMarkUp(const std::shared_ptr<IRuzObject>& object, const std::shared_ptr<IHXAnnotationItem>& item);
    /// Whether the engine's notifications are handled now.
    bool EventsEnabled() const { return eventsEnabled_; }
    /// True while a server message is applied to the drawings: the engine's change notifications
    /// are ignored meanwhile. Set by the dispatch of server messages.
    bool InServerMessage() const { return pump_->InServerMessage(); }
    void SetInServerMessage(bool inServerMessage) { pump_->SetInServerMessage(inServerMessage); }
    /// The items the highlights have marked, per drawing.
    const HXHighlightedItems& HighlightedItems() const { return highlighter_.HighlightedItems(); }
    /// The last aborted server transaction: the item (a document reference) and the server's
    /// details; Null and "" when none is kept.
    void GetLastTransactionAbort(Variant& item, std::string& text) const override;
    /// Keeps an aborted transaction's item (an object is kept by reference) and details.
    void SetLastTransactionAbort(const Variant& item, const std::string& text);
    void ClearLastTransactionAbort();
    /// The workspace itself, for the library's own classes; nothing after the editor exited.
    const std::shared_ptr<CHXDwgWorkspace>& Workspace() const { return workspace_; }
    /// True once the engine announced its exit.
    bool Exiting() const { return exiting_; }

    // The idle loop and the server's messages (ServerMessagePump).
    ServerMessagePump& Pump() { return *pump_; }
    /// The engine's idle event: gives the engine its caption on the first idle, then, unless idle
    /// processing is locked, applies queued server messages for one time slice and updates the
    /// command states; then sleeps 1 ms. An idle event raised inside another is refused (9999,
    /// reported) and applies nothing.
    void OnInIdle();
    /// Applies one server message by its root element. A failed call becomes the last transaction
    /// abort and runs command 12078; any other failure is reported. Engine notifications are ignored
    /// meanwhile and the queued local edits are sent first.
    void DispatchResponse(const std::shared_ptr<CHXDwgResponse>& response);
    /// Applies the reply of a completed call at once, as DispatchResponse does.
    void DispatchDSCallResponse(const std::shared_ptr<IHXDataServiceCall>& call);
    /// The context a server message runs in: the engine, this object, the reply flag (requestor is
    /// this session, letter case aside) and, when the drawing is open, its document and active sheet.
    std::shared_ptr<HXContext> NewContext(const Variant& documentId, const Variant& status,
                                          const Variant& requestorClientId);
    /// "CHXDwgApp::" and the procedure name: the context of reports and error texts.
    static std::string QualifiedName(const std::string& procedure);

    // The editor's command states: EditorCommandStates's, whose members say what each does.
    virtual void UpdateMenus() { commandStates_.UpdateMenus(); }
    void UpdateMenusForDocument(const std::shared_ptr<IRuzApplication>& engine,
                                const std::shared_ptr<IHXDocument>& document, bool ppid) {
        commandStates_.UpdateMenusForDocument(engine, document, ppid);
    }
    bool MarkUpOverRide(bool readOnly, int32_t status) { return commandStates_.MarkUpOverRide(readOnly, status); }

    /// The server's selection, highlight, compare, abort and use-existing operations on the drawing
    /// of the context (ServerOperations). Select, highlight and abort report their own
    /// failures; compare and use-existing leave them to the dispatcher.
    virtual void OnSelectAnnotation(const std::shared_ptr<HXContext>& context, const std::shared_ptr<XmlNodeObject>& element);
    virtual void OnDeSelectAnnotation(const std::shared_ptr<HXContext>& context, const std::shared_ptr<XmlNodeObject>& element);
    virtual void OnHighlightAnnotation(const std::shared_ptr<HXContext>& context, const std::shared_ptr<XmlNodeObject>& element);
    virtual void OnUnHighlightAnnotation(const std::shared_ptr<HXContext>& context, const std::shared_ptr<XmlNodeObject>& element);
    virtual void OnAbortError(const std::shared_ptr<HXContext>& context, const std::shared_ptr<XmlNodeObject>& element);
    virtual void OnUseExisting(const std::shared_ptr<HXContext>& context, const std::shared_ptr<XmlNodeObject>& element);
    virtual void OnCompareDoc(const std::shared_ptr<HXContext>& context, const std::shared_ptr<XmlNodeObject>& element);
    virtual void OnComparedObjects(const std::shared_ptr<HXContext>& context, const std::shared_ptr<XmlNodeObject>& element);
    virtual void OnHighlightDeleted(const std::shared_ptr<HXContext>& context, const std::shared_ptr<XmlNodeObject>& element);

    // Opening and closing server drawings, as ServerDrawingOpener's members of the same names.
    void CloseServerDoc(const std::shared_ptr<IHXDocument>& document);
    std::shared_ptr<IRuzObject> OpenEngineDocument(const std::string& serverReference, const std::string& status);
    /// Puts `opener` in place of the one the object made, for a test that stands in for the server's
    /// drawings.
    void SetDrawingOpener(std::unique_ptr<ServerDrawingOpener> opener) { opener_ = std::move(opener); }

    // The workspace's events (CHXDwgAppWorkspaceEvents.cpp).
    /// Open (3): notifications on, caption, session commands, "Connected" and the panes; connecting
    /// (2): "Connecting..."; closed (1), unless the editor exits: the closed state of all of them.
    void OnChangeStatus(WorkspaceStatus status);
    /// Closes every open drawing without saving.
    void BeforeClose();
    void OnErrorMessage(const std::string& message);
    void OnWarningMessage(const std::string& message);
    void OnStatusMessage(const std::string& message);
    void OnTraceMessage(const std::string& message);
    /// Runs the server's knowledge-base dialog (IHXKBDialog) over the editor's main window.
    void OnKBDialogRequest(const ObjectPtr& dialog);

    /// The queue of engine changes waiting to be sent.
    EWEventObjects& EventQueue() { return changeQueue_->Events(); }
    /// The change queue itself.
    EngineChangeQueue& ChangeQueue() { return *changeQueue_; }

    // The options: ApplicationOptions's, whose members say what each does.
    void LoadOptions() { options_.LoadOptions(); }
    void ReleaseOptions() { options_.ReleaseOptions(); }
    void UpdateOptionCheckmark(const std::string& name) { options_.UpdateOptionCheckmark(name); }
    void SetNoLangIDValidate(const std::string& value) { options_.SetNoLangIDValidate(value); }
    /// Applies the style of items the user may not edit to every open drawing again; an option that
    /// changes their emphasis calls it.
    virtual void RefreshNonEditableStyleForAllDocuments();

    /// Handlers of the engine's application events.
    void OnApplicationExit();
    void OnNotifyModify(const std::vector<RuzModifiedElement>& elements);
    void OnNotifyDelete(const std::vector<std::shared_ptr<IRuzObject>>& items);
    void OnSelectToolModifiedElements();
    void OnCommandAborted();
    // Printing and comparing server drawings, and the print events: DrawingPrinting's.
    void PrintDrawing(const Variant& reference) override { printing_.PrintDrawing(reference); }
    void CompareDrawings(const Variant& reference1, const Variant& reference2) override {
        printing_.CompareDrawings(reference1, reference2);
    }
    void OnBeforeDocumentPrinted(const std::shared_ptr<IRuzDocument>& document) {
        printing_.OnBeforeDocumentPrinted(document);
    }
    void OnAfterDocumentPrinted(const std::shared_ptr<IRuzDocument>& document) {
        printing_.OnAfterDocumentPrinted(document);
    }

protected:
    /// Starts up a bare object (Create does this); a class that extends the object calls it once.
    void Construct();

private:
    class EngineEvents;
    /// The remembered grid on every window, the document's setting and its style items; single
    /// engine failures are skipped.
    void SetUpGridAndStyles(IRuzDocument& document);
    void RefreshCaptionsOfWindow(const ObjectPtr& window);

    std::string title_;
    std::shared_ptr<IRuzApplication> engine_;
    std::shared_ptr<EngineEvents> engineEvents_;
    std::shared_ptr<HXAnnotationMaps> documentMaps_ = std::make_shared<HXAnnotationMaps>();
    bool eventsEnabled_ = false;
    int32_t eventDisableLevel_ = 0;
    bool isPPIDDocument_ = false;
    bool documentOpenedOnce_ = false;
    bool exiting_ = false;
    bool underAutomation_ = false;
    bool allowOwnDrawingFiles_ = true;
    std::vector<std::string> tempFolders_{""};
    std::shared_ptr<CHXDwgWorkspace> workspace_;
    DrawingHighlighter highlighter_{*this};
    ServerOperations serverOperations_{*this};
    BringToFrontList frontList_{*this};
    ApplicationOptions options_{*this};
    EditorCommandStates commandStates_{*this};
    DrawingPrinting printing_{*this};
    std::unique_ptr<EngineChangeQueue> changeQueue_ = std::make_unique<EngineChangeQueue>(*this);
    std::unique_ptr<ServerMessagePump> pump_ = std::make_unique<ServerMessagePump>(*this);
    std::unique_ptr<ServerDrawingOpener> opener_ = std::make_unique<ServerDrawingOpener>(*this);
    ReleaseWorkflow workflow_{*this};

    // The idle loop, the server's messages and the workspace's events.
    class WorkspaceSink;
    void SinkWorkspaceEvents();
    std::shared_ptr<WorkspaceSink> workspaceSink_;
};
