#pragma once
// The application object: the creatable root of the library. The host makes it (Create), hands it
// the engine application and from then on reaches the whole library through it; every proxy reaches
// it as IHXDwgApp, from any engine object through the engine application's "dbserver". It owns the
// server session (CHXDwgWorkspace), the document maps (one id map per open drawing, from server
// reference to client id) and the list of temporary folders for its whole life, sinks the engine's
// application events, makes every proxy (IHXDwgProxyFactory) and offers the library's own classes
// what they need of it as LibraryServices.
//
// The options (IHXDwgApp::Options) live from start-up to shut-down: label display options in the
// user's registry, the others for the session; three of them are mirrored as check marks on editor
// commands. The engine's change notifications fill the queue of engine changes (EWEventObjects,
// CHXDwgAppChangeEvents.cpp); the end of an edit sends it, one transaction per drawing
// (ProcessEvents, CHXDwgAppChangeQueue.cpp), pasted items first cleaned up and sent as copies
// (CHXDwgAppPastedItems.cpp). InitialisePaste makes a paste context (HXPasteContext, CHXDwgAppPaste.cpp).
//
// Server messages are applied on idle, a time slice at a time (CHXDwgAppIdle.cpp), each by its root
// element (CHXDwgAppDispatch.cpp); the server's selection, highlight, compare, abort and
// use-existing operations are applied in CHXDwgAppServerOperations.cpp. The workspace's events set
// the caption, the session commands and the status bar (CHXDwgAppWorkspaceEvents.cpp).
//
// Highlighting (CHXDwgAppHighlight.cpp) keeps the highlighted items per drawing and moves objects
// between highlight, compare and category layers with notifications off.
//
// Drawings are opened from the server with one waited call or in batches, and closed there
// (CHXDwgAppDrawings.cpp).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "UserServiceInclude/IHXDataServiceCall.h"
#include "UserServiceInclude/IHXDwgApp.h"
#include "UserServiceInclude/IHXDwgDrawings.h"
#include "UserServiceInclude/IHXDwgEventMgmt.h"
#include "UserServiceInclude/IHXDwgProxyFactory.h"
#include "app/EWEventObjects.h"
#include "app/HXHighlightedItems.h"
#include "core/HXAnnotationMaps.h"
#include "core/HXContext.h"
#include "core/LibraryServices.h"
#include "documents/CTimeSlice.h"
#include "xml/XmlDom.h"
#include "workspace/CHXDwgWorkspace.h"
#include "workspace/CLinearStyleDef.h"
#include "platform/automation/KeyedCollection.h"
#include "platform/automation/Variant.h"

class CDocumentTransactionPool;
class CLayerSvcs;
class IHXAnnotationItem;
class IHXDocument;
struct DocumentReference;
class IHXDwgTransaction;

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
    Variant Options(const std::string& name) override;
    void SetOptions(const std::string& name, const Variant& value) override;
    void ClearPendingObjects() override;

    // Bringing to the front, pipe compaction (CHXDwgAppBringToFront.cpp)
    void BringSelectedObjectsToFront() override;
    /// Failures are reported.
    void ClearSelectedObjectsToFront(int32_t documentId) override;
    void BringToFront() override;
    void AddSelectedObjectToFront(const std::shared_ptr<IHXObject>& item) override;
    void CompactPipe(int32_t pipeId) override;
    /// The items listed for the front, keyed by the drawing's diagram id, "|" and the item's
    /// server reference.
    const std::map<std::string, std::shared_ptr<IHXObject>>& ObjectsToFront() const { return objectsToFront_; }
    /// CHXDwgAppPaste.cpp.
    std::shared_ptr<IHXPasteContext> InitialisePaste() override;

    // IHXDwgEventMgmt
    bool LockOnIdle(bool lock) override;
    /// Counts the nesting (an overflow of the count fails with 6 "Overflow" and changes nothing) and
    /// traces it; gives the previous state.
    bool EnableEventHandler(bool enable) override;

    // Highlighting (CHXDwgAppHighlight.cpp)
    /// Forgets the drawing's highlighted items and puts every highlighted object of its active
    /// sheet back on its category layer, with notifications and recalculation suspended meanwhile.
    /// Reported: an argument that holds no object (440), any other failure.
    void ClearHighlight(const Variant& document) override;
    void AddHighlightedItem(int32_t documentId, int32_t itemId) override;
    /// A highlighted item that a transaction touched marks the highlight stale; (0, 0) then clears
    /// the active drawing's highlight once.
    void UnhighlightItem(int32_t documentId, int32_t itemId) override;
    /// False until a compare has listed deleted items.
    bool IsDeletedObject(int32_t serverReference) override;
    void HighlightObject(int32_t serverReference) override;
    void HighlightPipe(int32_t pipeId) override;
    void HighlightPipeItem(int32_t pipeId, int32_t itemId) override;
    void HighlightComparedObject(bool selected) override;
    void ImportXMpLantFile() override;
    /// The objects a compare paired: server reference here to server reference in the compared
    /// drawing. Kept by the server's compared-objects operation.
    void SetComparedObjects(std::map<int32_t, int32_t> pairs) { comparedObjects_ = std::move(pairs); }
    /// The server references a compare listed as deleted. Kept by the server's operation.
    void SetDeletedObjects(std::unordered_set<int32_t> references) { deletedObjects_ = std::move(references); }
    /// The client id of the compared partner marked now; "" when none is.
    const std::string& ComparedPartner() const { return comparedPartner_; }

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
    // The release workflow (no trap: every failure reaches the caller, nothing sent after it).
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
    bool SetPrefDWORD(const std::string& section, const std::string& valueName, int32_t value);
    bool GetPrefDWORD(const std::string& section, const std::string& valueName, int32_t& value);
    bool SetPrefString(const std::string& section, const std::string& valueName, const std::string& value);
    bool GetPrefString(const std::string& section, const std::string& valueName, std::string& value);
    bool GetPrefStringLM(const std::string& section, const std::string& valueName, std::string& value);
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
    const std::vector<std::string>& DeleteQueue() const { return deleteQueue_; }
    /// The option "Edit_MarkUp" as a Boolean; False when it cannot be read.
    bool IsMarkUp();
    /// Marks a new item as mark-up: the item's MarkUp and category "_Markup", and red for its text
    /// (a text box) or its line style. A failure is reported and ends it.
    void SetMarkUp(const std::shared_ptr<IRuzObject>& object, const std::shared_ptr<IHXAnnotationItem>& item);
    /// Draws every window of the document again (DocumentUtilities::RepaintDocument).
    static void RepaintDocument(const std::shared_ptr<IRuzDocument>& document);
    /// Whether the engine's notifications are handled now.
    bool EventsEnabled() const { return eventsEnabled_; }
    /// True while a server message is applied to the drawings: the engine's change notifications
    /// are ignored meanwhile. Set by the dispatch of server messages.
    bool InServerMessage() const { return inServerMessage_; }
    void SetInServerMessage(bool inServerMessage) { inServerMessage_ = inServerMessage; }
    /// The items the highlights have marked, per drawing.
    const HXHighlightedItems& HighlightedItems() const { return highlighted_; }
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

    // The idle loop and the server's messages (CHXDwgAppIdle.cpp, CHXDwgAppDispatch.cpp).
    /// The engine's idle event: gives the engine its caption on the first idle, then, unless idle
    /// processing is locked, applies queued server messages for one time slice and updates the
    /// command states; then sleeps 1 ms. An idle event raised inside another is refused (9999,
    /// reported) and applies nothing.
    void OnInIdle();
    /// Applies queued responses until the 250 ms slice has expired; at least one when one is queued.
    void MessagePump();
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
    /// Runs each operation element of a "ModifyDoc" message, then shows "Done.".
    void OnModifyDocResponse(const std::shared_ptr<HXContext>& context, const std::shared_ptr<XmlNodeObject>& root);
    /// Runs one operation element on a copy of the context; an unknown element is shown to the user.
    void OnOperation(const std::shared_ptr<HXContext>& context, const std::shared_ptr<XmlNodeObject>& element);
    /// Builds a drawing from a "Document" message, or reads one more batch into the open drawing.
    void OnOpenDocResponse(const std::shared_ptr<HXContext>& context, const std::shared_ptr<XmlNodeObject>& root);
    /// "CHXDwgApp::" and the procedure name: the context of reports and error texts.
    static std::string QualifiedName(const std::string& procedure);

    // The editor's command states (CHXDwgAppCommandStates.cpp): pushed into the engine on every
    // idle pass, recomputed each time and never read back.
    /// The engineering-framework rows, then, with no active drawing, the no-document list; with a
    /// drawing that has a document proxy, UpdateMenusForDocument. A failure is reported and ends it.
    virtual void UpdateMenus();
    /// The commands of the engineering framework, by the configuration's load status.
    virtual void UpdateEngFrameworkMenu();
    /// Every command row for one drawing, in the table's order, then its workflow commands. A
    /// failing step is reported and the next one runs; nothing is written to the drawing.
    void UpdateMenusForDocument(const std::shared_ptr<IRuzApplication>& engine,
                                const std::shared_ptr<IHXDocument>& document, bool ppid);
    /// Whether mark-up commands apply: always on a writable drawing, never on an issued read-only
    /// one, else as the option "Edit_MarkUp" says. False when it fails.
    bool MarkUpOverRide(bool readOnly, int32_t status);

    /// The server's selection, highlight, compare, abort and use-existing operations on the drawing
    /// of the context (CHXDwgAppServerOperations.cpp). Select, highlight and abort report their own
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
    /// The engine object an operation's child names: by "ServerReference" through the document
    /// map, else by "ClientId"; nothing otherwise. Failures are reported and give nothing.
    std::shared_ptr<IRuzObject> FindGraphic(HXContext& context, const pugi::xml_node& element);
    /// Visits the object of each "AnnotationRef" or "AnnotationElement" child found in the drawing.
    void ForEachNamedObject(HXContext& context, const pugi::xml_node& element,
                            const std::function<void(const std::shared_ptr<IRuzObject>&)>& visit);
    /// Select-set edits of a document; each reports its failure and returns.
    void SelectAnnotation(IRuzDocument& document, const std::shared_ptr<IRuzObject>& object);
    void DeSelectAnnotation(IRuzDocument& document, const std::shared_ptr<IRuzObject>& object);
    void DeSelectAllAnnotation(IRuzDocument& document);
    /// Asks the server, without waiting, to tie the drawn item of server object `from` to `to`; the
    /// reply comes back as a server message. Failures pass to the caller.
    void ReplaceObject(const std::string& from, const std::string& to);

    // Opening and closing server drawings (CHXDwgAppDrawings.cpp).
    /// Tells the server the drawing is closing (not waited for), then lets go of its bring-to-front
    /// references. A proxy whose drawing is gone sends nothing; failures are reported.
    void CloseServerDoc(const std::shared_ptr<IHXDocument>& document);
    /// The engine document of the open drawing with that server reference and status; nothing
    /// when none is open.
    std::shared_ptr<IRuzObject> OpenEngineDocument(const std::string& serverReference, const std::string& status);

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
    EWEventObjects& EventQueue() { return eventQueue_; }

    /// Makes the options: label display options from the user's registry (their defaults when
    /// nothing is stored), the session options at their defaults and the leader line width from the
    /// preference sets (copied to the user's from the machine's when only the machine has it).
    /// Writes nothing else. Registry failures pass to the caller.
    void LoadOptions();
    /// Lets the options go; Options then gives Null for every name.
    void ReleaseOptions() { options_.reset(); }
    /// Adds a "Label_Display..." option and its "_Print" twin from the View and Print keys (DWORD 1
    /// is True, any other number False, no number the default). Other names add nothing.
    void LoadLabelOption(const std::string& name, bool defaultValue);
    /// Sets the check mark of the command that mirrors the option, for the option names spelled
    /// exactly; other names do nothing.
    void UpdateOptionCheckmark(const std::string& name);
    /// Sets the engine's check state of a command. A value that is no Boolean is reported (9999)
    /// and changes nothing; so is any engine failure.
    void SetCheckmark(int32_t command, const Variant& value);
    /// Writes the editor's language-validation flag ("1" or "0") for the loading of a drawing.
    void SetNoLangIDValidate(const std::string& value);
    /// Applies the style of items the user may not edit to every open drawing again; an option that
    /// changes their emphasis calls it.
    virtual void RefreshNonEditableStyleForAllDocuments();

    /// Handlers of the engine's application events.
    void OnApplicationExit();
    void OnNotifyModify(const std::vector<RuzModifiedElement>& elements);
    void OnNotifyDelete(const std::vector<std::shared_ptr<IRuzObject>>& items);
    void OnSelectToolModifiedElements();
    void OnCommandAborted();
    /// Printing and comparing server drawings (CHXDwgAppPrint.cpp). No report on a failure.
    void PrintDrawing(const Variant& reference) override;
    void CompareDrawings(const Variant& reference1, const Variant& reference2) override;
    /// Print events: while any label display option differs from its "_Print"
    /// twin, the labels are redrawn with the print values before printing and with the view values
    /// after. No trap: failures reach the engine.
    void OnBeforeDocumentPrinted(const std::shared_ptr<IRuzDocument>& document);
    void OnAfterDocumentPrinted(const std::shared_ptr<IRuzDocument>& document);
    /// Redraws the document's labels with the options named with `suffix` ("_Print" or none).
    void RefreshPrintedLabels(const std::shared_ptr<IRuzDocument>& document, const char* suffix);

protected:
    /// Starts up a bare object (Create does this); a class that extends the object calls it once.
    void Construct();
    // Pasted items in the change queue (CHXDwgAppPastedItems.cpp). Each reports its own failure and
    // returns, so the pass goes on.
    /// The pre-passes over pasted items (code 4) in the sorted queue, before anything is sent:
    /// pasted connectors lose their gaps and their ends on sheet connectors; items of another
    /// workspace, sheet connectors and connect points without a connector are deleted; the parts of
    /// a pasted assembly lose their events (they travel with their owner).
    virtual void ProcessQueuedEvents(EWEventObjects& sorted);
    void PreProcessCopiedConnectors(EWEventObjects& sorted);
    void DeleteUnCopiableItems(EWEventObjects& sorted);
    void RemoveDuplicateCopyEvents(EWEventObjects& sorted);
    /// The object's proxy when it is a sheet connector; nothing otherwise.
    std::shared_ptr<IHXObject> SheetConnectorProxyFromSymbol(const std::shared_ptr<IRuzObject>& object);
    /// Sends one pasted item by its kind, then moves it to the pending layer.
    virtual void SendPasteEvent(const std::shared_ptr<IHXDwgTransaction>& transaction, EWEventObject& event);
    /// A plain graphic: tagged as an annotation item when it can be, then sent as new.
    void SendPastedPrimitive(const std::shared_ptr<IHXDwgTransaction>& transaction,
                             const std::shared_ptr<IRuzObject>& object);
    /// An item with its represented objects, as a copy (PasteTypes); clone and link fail with 999
    /// and send nothing.
    void SendPastedObject(const std::shared_ptr<IHXDwgTransaction>& transaction, const std::shared_ptr<IHXObject>& proxy,
                          int32_t pasteType);
    /// Asks the server to copy the represented objects of the item and of its annotation tree.
    void CopyChildObjects(const std::shared_ptr<IHXDwgTransaction>& transaction, const std::shared_ptr<IHXObject>& proxy);
    /// Puts an object on the pending layer; failures are reported.
    static void MoveToPendingLayer(const std::shared_ptr<IRuzObject>& object);

private:
    class EngineEvents;
    class DeletionDocuments;

    void SendDelete(DeletionDocuments& documents, const std::shared_ptr<IRuzObject>& item);
    /// The item the user deletes leaves its drawing's id map, also when queueing its deletion
    /// failed, so that the map never names an object that is gone. Failures are dropped.
    void ForgetDeletedItem(const std::shared_ptr<IRuzObject>& item);
    void DeleteConnectorFeatures(DeletionDocuments& documents, const std::shared_ptr<IRuzObject>& connector);
    void UnhighlightDeletedConnector(const std::shared_ptr<IRuzObject>& connector);
    /// Lets the user pick an undrawn server object of the class the item represents, in a list
    /// opened over the drawing point (x, y) of the active window; True with `chosen` set to its
    /// server id when the user confirmed one. Failures pass to the caller: no active window, the
    /// engine, a list position beyond 32 bits (6), the server.
    bool ChooseUndrawnObject(HXContext& context, IHXAnnotationItem& item, double x, double y, std::string& chosen);
    void ProcessDeleteQueue();
    void HighlightInDrawing(const std::shared_ptr<IRuzDocument>& document, IHXDocument& drawing,
                            const std::string& serverReference);
    /// The listed pipe with that server reference, else the one the collection appends for it;
    /// nothing without a workspace or pipe browser. With `clearEveryPipe` each listed pipe's
    /// highlight is taken away on the way.
    std::shared_ptr<IHXPipe> FindPipe(int32_t pipeId, bool clearEveryPipe);
    /// Runs a change of the layer services of the document's active sheet with engine notifications
    /// and constraint recalculation off, both restored on every exit, then applies the layer groups
    /// again. Failures pass to the caller.
    void QuietlyOnActiveSheetLayers(const std::shared_ptr<IRuzDocument>& document, void (CLayerSvcs::*change)());
    bool SelectionHasEquipment();
    /// The remembered grid on every window, the document's setting and its style items; single
    /// engine failures are skipped.
    void SetUpGridAndStyles(IRuzDocument& document);
    void RefreshCaptionsOfWindow(const ObjectPtr& window);
    void ProcessOutstandingEvents(CDocumentTransactionPool& pool, EWEventObjects& sorted);
    void SendEvent(CDocumentTransactionPool& pool, EWEventObject& event);
    void DisableCreatedObjects(EWEventObjects& sorted);

    std::string title_;
    bool titlePending_ = true;
    std::shared_ptr<IRuzApplication> engine_;
    std::shared_ptr<EngineEvents> engineEvents_;
    std::shared_ptr<HXAnnotationMaps> documentMaps_ = std::make_shared<HXAnnotationMaps>();
    bool eventsEnabled_ = false;
    int32_t eventDisableLevel_ = 0;
    bool inServerMessage_ = false;
    bool lockOnIdle_ = false;
    bool isPPIDDocument_ = false;
    bool documentOpenedOnce_ = false;
    Variant abortItem_ = Variant::Null();
    std::string abortText_;
    bool exiting_ = false;
    bool underAutomation_ = false;
    bool allowOwnDrawingFiles_ = true;
    std::vector<std::string> tempFolders_{""};
    std::shared_ptr<CHXDwgWorkspace> workspace_;
    HXHighlightedItems highlighted_;
    std::map<std::string, std::shared_ptr<IHXObject>> objectsToFront_;
    bool highlightStale_ = false;  // a transaction touched a highlighted item
    std::optional<std::map<int32_t, int32_t>> comparedObjects_;  // absent until a compare pairs objects
    std::string comparedPartner_;
    std::optional<std::unordered_set<int32_t>> deletedObjects_;  // absent until a compare lists deletions
    std::shared_ptr<IHXDataServiceCall> highlightCall_;  // while HighlightObject waits for the server
    EWEventObjects eventQueue_;
    std::vector<std::string> deleteQueue_;
    std::shared_ptr<KeyedCollection<Variant>> options_;  // nothing until LoadOptions

    // Opening server drawings.
    void OpenWithOneCall(const DocumentReference& drawing);
    void RequestInBatches(const DocumentReference& drawing);

    // The release workflow. The hooks run the configured workflow hook of their name, if any, and
    // always answer True.
    bool RunPreIssueHook(int32_t drawingId);
    bool RunPreSubmitHook(int32_t drawingId);
    bool RunPreCheckHook(int32_t drawingId);
    bool RunWorkflowHook(const std::string& hookName, int32_t drawingId);
    /// The reply's "ErrorCode" and, unless it is 0, the root's text; 0 and "" for a blank reply or a
    /// root without the code. A reply that is no XML or a code that is no number fails.
    static void ReadReplyErrorCode(const std::string& reply, std::string& message, int32_t& errorCode);
    /// Shows the message of a reply with code 2 as information, system modal.
    void ShowInformation(const std::string& reply);

    // The idle loop, the server's messages and the workspace's events.
    class WorkspaceSink;
    void SinkWorkspaceEvents();
    void LoadDrawing(const std::shared_ptr<HXContext>& context, const std::shared_ptr<XmlNodeObject>& root);
    void LoadNewDrawing(const std::shared_ptr<HXContext>& context, const std::shared_ptr<XmlNodeObject>& root);
    void LoadNextBatch(const std::shared_ptr<HXContext>& context, const std::shared_ptr<XmlNodeObject>& root,
                       const std::shared_ptr<IRuzDocument>& drawing);
    void SetSessionCommandStates(bool open);
    std::shared_ptr<WorkspaceSink> workspaceSink_;
    CTimeSlice timeSlice_;
    int32_t idleEntries_ = 0;
    int32_t drawingLoads_ = 0;  // loads under way, nested ones included
};
