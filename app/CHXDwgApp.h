#pragma once
// The application object: the creatable root of the library. The host makes it (Create), hands it
// the engine application and from then on reaches the whole library through it; every proxy reaches
// it as IHXDwgApp, from any engine object through the engine application's "dbserver". It owns the
// server session (CHXDwgWorkspace), the document maps (one id map per open drawing, from server
// reference to client id) and the category layers found so far (KnownCategoryLayers) for its whole
// life, sinks the engine's application events, makes every proxy (IHXDwgProxyFactory) and offers
// the library's own classes what they need of it as LibraryServices.
//
// The rest is done by collaborators it owns, each with its own header: options, change queue,
// message pump, the server's non-data operations, highlighter, bring-to-front list, command states,
// printing, drawing opener, release workflow, and the handlers of the engine's document events and
// of the workspace's, and the session's interfaces it hands out. Each is handed the interfaces of
// this object it uses, CollaboratorServices among them, never this class. A test replaces a
// collaborator through its setter.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "UserServiceInclude/library/IHXDwgApp.h"
#include "UserServiceInclude/library/IHXDwgDrawings.h"
#include "UserServiceInclude/library/IHXDwgEventMgmt.h"
#include "UserServiceInclude/library/IHXDwgProxyFactory.h"
#include "app/ApplicationOptions.h"
#include "app/BringToFrontList.h"
#include "app/CollaboratorServices.h"
#include "app/DocumentEventHandler.h"
#include "app/DrawingHighlighter.h"
#include "app/DrawingPrinting.h"
#include "app/EditorCommandStates.h"
#include "app/EngineChangeQueue.h"
#include "app/ReleaseWorkflow.h"
#include "app/ServerDrawingOpener.h"
#include "app/ServerMessagePump.h"
#include "app/ServerOperations.h"
#include "app/WorkspaceEventHandler.h"
#include "app/WorkspaceInterfaces.h"
#include "core/HXAnnotationMaps.h"
#include "core/LibraryServices.h"
#include "foundation/automation/Variant.h"
#include "layers/CLayerSvcs.h"
#include "workspace/CHXDwgWorkspace.h"

class CHXDwgApp : public IHXDwgApp,
                  public IHXDwgProxyFactory,
                  public IHXDwgDrawings,
                  public IHXDwgEventMgmt,
                  public LibraryServices,
                  public CollaboratorServices,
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

    /// The default interface. Hands in the engine application (nothing unhooks it): subscribes to
    /// its events, enables the handling of engine notifications, clears its text member 117 and sets
    /// up the status panes. A failure is shown in a message box.
    void SetRUZApplication(const std::shared_ptr<IRuzApplication>& application);
    bool UnderAutomation() const { return underAutomation_; }
    void SetUnderAutomation(bool underAutomation) { underAutomation_ = underAutomation; }

    // IHXDwgApp. The workspace getters give nothing, without a report, when there is no workspace.
    std::shared_ptr<IHXDwgDrawings> Drawings() override { return shared_from_this(); }
    std::shared_ptr<IHXDwgProxyFactory> ProxyFactory() override { return AsProxyFactory(); }
    std::shared_ptr<IHXWorkspace> WorkSpace() override { return interfaces_->WorkSpace(); }
    bool Visible() override;
    void SetVisible(bool visible) override;
    void Quit() override;
    void ShowLoginDialog() override;
    std::shared_ptr<IHXDwgEventMgmt> EventManager() override { return shared_from_this(); }
    std::shared_ptr<IHXStockPile> Stockpile() override { return interfaces_->Stockpile(); }
    std::shared_ptr<IHXEventSource> WorkspaceEvents() override { return interfaces_->WorkspaceEvents(); }
    std::shared_ptr<IRuzApplication> RUZApplication() override { return engine_; }
    std::string Title() override { return title_; }
    std::shared_ptr<IHXSymbolLibrary> SymbolLibrary() override { return interfaces_->SymbolLibrary(); }
    std::shared_ptr<IHXFieldFormatter> FieldFormatter() override { return interfaces_->FieldFormatter(); }
    std::shared_ptr<IHXPipeBrowser> PipeBrowser() override { return interfaces_->PipeBrowser(); }
    Variant Options(const std::string& name) override { return options_->Options(name); }
    void SetOptions(const std::string& name, const Variant& value) override { options_->SetOptions(name, value); }
    // Bringing to the front and pipe compaction are BringToFrontList's.
    void ClearPendingObjects() override { frontList_->ClearPendingObjects(); }
    void BringSelectedObjectsToFront() override { frontList_->BringSelectedObjectsToFront(); }
    void ClearSelectedObjectsToFront(int32_t document) override { frontList_->ClearSelectedObjectsToFront(document); }
    void BringToFront() override { frontList_->BringToFront(); }
    void AddSelectedObjectToFront(const std::shared_ptr<IHXObject>& item) override {
        frontList_->AddSelectedObjectToFront(item);
    }
    void CompactPipe(int32_t pipeId) override { frontList_->CompactPipe(pipeId); }
    /// A paste context made with notifications off, so that the paste into the hidden source
    /// drawing queues nothing for the server.
    std::shared_ptr<IHXPasteContext> InitialisePaste() override;
    // Highlighting is DrawingHighlighter's.
    void ClearHighlight(const Variant& document) override { highlighter_->ClearHighlight(document); }
    void AddHighlightedItem(int32_t document, int32_t item) override {
        highlighter_->AddHighlightedItem(document, item);
    }
    void UnhighlightItem(int32_t document, int32_t item) override { highlighter_->UnhighlightItem(document, item); }
    bool IsDeletedObject(int32_t serverReference) override { return highlighter_->IsDeletedObject(serverReference); }
    void HighlightObject(int32_t serverReference) override { highlighter_->HighlightObject(serverReference); }
    void HighlightPipe(int32_t pipeId) override { highlighter_->HighlightPipe(pipeId); }
    void HighlightPipeItem(int32_t pipeId, int32_t itemId) override { highlighter_->HighlightPipeItem(pipeId, itemId); }
    void HighlightComparedObject(bool selected) override { highlighter_->HighlightComparedObject(selected); }
    /// Runs the editor's import of a plant exchange file; nothing before the engine is handed in.
    void ImportXMpLantFile() override;

    // IHXDwgEventMgmt
    bool LockOnIdle(bool lock) override { return pump_->LockOnIdle(lock); }
    /// Counts the nesting (an overflow of the count fails with 6 "Overflow" and changes nothing) and
    /// traces it; gives the previous state.
    bool EnableEventHandler(bool enable) override;

    // IHXDwgProxyFactory. A proxy maker a test set comes first; what it does not make, the kinds make.
    ObjectPtr NewProxyByType(int32_t type) override;
    std::shared_ptr<IHXObject> NewProxyFromObject(const std::shared_ptr<IRuzObject>& object) override;
    /// Failures are reported with the context "IHXDwgProxyFactory_InitialiseObjectAsType".
    std::shared_ptr<IHXObject> InitialiseObjectAsType(const std::shared_ptr<IRuzObject>& object,
                                                      int32_t type) override;

    // IHXDwgDrawings
    /// The engine document of an open drawing; nothing when it is not open. A reference that is no
    /// text (13) and any other failure are reported and give nothing.
    std::shared_ptr<IRuzObject> Find(const Variant& reference) override;
    /// ServerDrawingOpener::Open; no trap.
    std::shared_ptr<IHXDocument> OpenDrawing(const Variant& reference) override { return opener_->Open(reference); }
    // The release workflow (ReleaseWorkflow; no trap: every failure reaches the caller, nothing sent after it).
    void IssueDrawing(const Variant& reference, const std::string& revisionLevel,
                      const std::string& minorRevisionLevel) override;
    std::string SubmitDrawing(const Variant& reference, bool force) override;
    std::string CheckDrawing(const Variant& reference, bool force) override;
    std::string IssueDrawingEx(const Variant& reference, const std::string& revisionLevel,
                               const std::string& minorRevisionLevel, const std::string& reason,
                               bool force) override;
    std::string WithdrawDrawing(const Variant& reference, bool force) override;
    // Printing and comparing server drawings are DrawingPrinting's.
    void PrintDrawing(const Variant& reference) override { printing_.PrintDrawing(reference); }
    void CompareDrawings(const Variant& reference1, const Variant& reference2) override {
        printing_.CompareDrawings(reference1, reference2);
    }

    // LibraryServices (its header says what each gives).
    std::shared_ptr<IHXDwgApp> Application() override { return shared_from_this(); }
    std::shared_ptr<IHXDwgProxyFactory> AsProxyFactory() override { return shared_from_this(); }
    const std::shared_ptr<HXAnnotationMaps>& DocumentMaps() const override { return documentMaps_; }
    std::shared_ptr<HXAnnotationMap> GetDocumentAnnotationMap(const std::string& serverReference,
                                                              const std::string& status) override;
    std::shared_ptr<CLayerSvcs> LayerServicesOf(const std::shared_ptr<IRuzObject>& object) override;
    CLinearStyleDef NonEditableStyle() override { return interfaces_->NonEditableStyle(); }
    void SetAllowOwnDrawingFiles(bool allow) override { allowOwnDrawingFiles_ = allow; }
    void DocumentActivated(const std::shared_ptr<IRuzDocument>& document) override {
        documentHandler_->DocumentActivated(document);
    }
    int32_t ReadDocWindowState() override;
    bool ReadDocWindowSize(int32_t& width, int32_t& height) override;
    void GetLastTransactionAbort(Variant& item, std::string& text) const override {
        serverOperations_->GetLastTransactionAbort(item, text);
    }
    /// Asks neither whether notifications are handled nor whether a server message is being
    /// applied, so a change queued this way stays queued (EngineChangeQueue::QueueModified).
    void OnObjectModified(const std::shared_ptr<IRuzObject>& object, int32_t type, bool isNew) override {
        changeQueue_->QueueModified(object, type, isNew);
    }
    /// EngineChangeQueue::Send: afterwards, whatever failed, the queue is empty.
    void ProcessEvents() override { changeQueue_->Send(); }

    // CollaboratorServices (its header says what each gives).
    bool EventsEnabled() const override { return eventsEnabled_; }
    bool Exiting() const override { return exiting_; }
    bool AllowOwnDrawingFiles() const override { return allowOwnDrawingFiles_; }
    const std::shared_ptr<CHXDwgWorkspace>& Workspace() const override { return workspace_; }
    const std::string& TitleText() const override { return title_; }
    void RemoveDocumentAnnotationMap(const std::string& serverReference, const std::string& status) override;
    void SetLastTransactionAbort(const Variant& item, const std::string& text) override {
        serverOperations_->SetLastTransactionAbort(item, text);
    }
    void RefreshNonEditableStyleForAllDocuments() override;
    ApplicationOptions& AppOptions() override { return *options_; }
    EngineChangeQueue& ChangeQueue() override { return *changeQueue_; }
    ServerMessagePump& Pump() override { return *pump_; }
    ServerOperations& Operations() override { return *serverOperations_; }
    DrawingHighlighter& Highlighter() override { return *highlighter_; }
    EditorCommandStates& CommandStates() override { return *commandStates_; }
    ServerDrawingOpener& Opener() override { return *opener_; }
    DocumentEventHandler& DocumentHandler() override { return *documentHandler_; }
    /// The list of items to bring to the front and the handler of the workspace's events.
    BringToFrontList& FrontList() { return *frontList_; }
    WorkspaceEventHandler& WorkspaceHandler() { return workspaceHandler_; }
    // A test puts its own in place of the one the object made, before the object is used.
    void SetChangeQueue(std::unique_ptr<EngineChangeQueue> queue) { changeQueue_ = std::move(queue); }
    void SetServerOperations(std::unique_ptr<ServerOperations> ops) { serverOperations_ = std::move(ops); }
    void SetFrontList(std::unique_ptr<BringToFrontList> list) { frontList_ = std::move(list); }
    void SetCommandStates(std::unique_ptr<EditorCommandStates> states) { commandStates_ = std::move(states); }
    void SetDrawingOpener(std::unique_ptr<ServerDrawingOpener> opener) { opener_ = std::move(opener); }
    void SetDocumentHandler(std::unique_ptr<DocumentEventHandler> handler) { documentHandler_ = std::move(handler); }
    void SetHighlighter(std::unique_ptr<DrawingHighlighter> highlighter) { highlighter_ = std::move(highlighter); }
    void SetAppOptions(std::unique_ptr<ApplicationOptions> options) { options_ = std::move(options); }
    void SetWorkspaceInterfaces(std::unique_ptr<WorkspaceInterfaces> given) { interfaces_ = std::move(given); }
    /// Proxies of the types it makes (it gives nothing for the others).
    void SetProxyMaker(std::function<ObjectPtr(int32_t type)> maker) { proxyMaker_ = std::move(maker); }

private:
    class EngineEvents;
    /// Starts up a bare object; Create does this once.
    void Construct();
    /// The engine's exit: the workspace quits and goes, the temporary folders are deleted and the
    /// engine is let go.
    void OnApplicationExit();

    std::string title_;
    std::shared_ptr<IRuzApplication> engine_;
    std::shared_ptr<EngineEvents> engineEvents_;
    std::shared_ptr<HXAnnotationMaps> documentMaps_ = std::make_shared<HXAnnotationMaps>();
    // Shared with the layer services it hands out; checked against the engine on every use.
    std::shared_ptr<KnownCategoryLayers> categoryLayers_ = std::make_shared<KnownCategoryLayers>();
    bool eventsEnabled_ = false;
    int32_t eventDisableLevel_ = 0;
    bool exiting_ = false;
    bool underAutomation_ = false;
    bool allowOwnDrawingFiles_ = true;
    std::shared_ptr<CHXDwgWorkspace> workspace_;
    // Each collaborator is handed the interfaces of this object it uses (IHXDwgApp, IHXDwgProxyFactory,
    // LibraryServices, CollaboratorServices, in that order), never the object itself.
    std::unique_ptr<DrawingHighlighter> highlighter_ = std::make_unique<DrawingHighlighter>(*this, *this, *this);
    std::unique_ptr<ServerOperations> serverOperations_ =
        std::make_unique<ServerOperations>(*this, *this, *this, *this);
    std::unique_ptr<BringToFrontList> frontList_ = std::make_unique<BringToFrontList>(*this, *this, *this, *this);
    std::unique_ptr<ApplicationOptions> options_ = std::make_unique<ApplicationOptions>(*this, *this);
    std::unique_ptr<EditorCommandStates> commandStates_ = std::make_unique<EditorCommandStates>(*this, *this, *this);
    DrawingPrinting printing_{*this};
    std::unique_ptr<EngineChangeQueue> changeQueue_ = std::make_unique<EngineChangeQueue>(*this, *this, *this, *this);
    std::unique_ptr<ServerMessagePump> pump_ = std::make_unique<ServerMessagePump>(*this, *this, *this, *this);
    std::unique_ptr<ServerDrawingOpener> opener_ = std::make_unique<ServerDrawingOpener>(*this, *this, *this, *this);
    ReleaseWorkflow workflow_{*this, *this};
    std::unique_ptr<DocumentEventHandler> documentHandler_ =
        std::make_unique<DocumentEventHandler>(*this, *this, *this);
    WorkspaceEventHandler workspaceHandler_{*this, *this, *this};
    std::unique_ptr<WorkspaceInterfaces> interfaces_ = std::make_unique<WorkspaceInterfaces>(*this);
    std::function<ObjectPtr(int32_t type)> proxyMaker_;
};
