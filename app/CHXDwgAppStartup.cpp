// The application object's life: start-up, the engine hand-in, logging on and the editor's exit.

#include "UserServiceInclude/library/HXNames.h"
#include "UserServiceInclude/ports/PlatformPorts.h"
#include "app/CHXDwgApp.h"
#include "core/FileSystemUtilities.h"
#include "core/OperationLookups.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/trace/TraceLog.h"
#include "xml/XML_IO.h"

namespace {

constexpr char kTitleSuffix[] = " - Drawing Editor";

}  // namespace

// Hands the engine's application events to the application object, which it does not keep alive.
class CHXDwgApp::EngineEvents : public IRuzApplicationEvents {
public:
    // The pointer is weak because the application itself holds this sink in engineEvents_: a
    // strong one would close a cycle, and the application's destructor would not run.
    explicit EngineEvents(std::weak_ptr<CHXDwgApp> application) : application_(std::move(application)) {}
    void InIdle(const ObjectPtr&) override {
        Forward([&](CHXDwgApp& a) { a.Pump().OnInIdle(); });
    }
    void ApplicationExit() override {
        Forward([&](CHXDwgApp& a) { a.OnApplicationExit(); });
    }
    void NotifyModify(const std::vector<RuzModifiedElement>& elements) override {
        Forward([&](CHXDwgApp& a) { a.ChangeQueue().OnNotifyModify(elements); });
    }
    void NotifyDelete(const std::vector<std::shared_ptr<IRuzObject>>& items) override {
        Forward([&](CHXDwgApp& a) { a.ChangeQueue().OnNotifyDelete(items); });
    }
    void SelectToolModifiedElements(const Variant&) override {
        Forward([&](CHXDwgApp& a) { a.ChangeQueue().OnSelectToolModifiedElements(); });
    }
    void CommandAborted(const Variant&) override {
        Forward([&](CHXDwgApp& a) { a.ChangeQueue().OnCommandAborted(); });
    }
    void BeforeDocumentPrinted(const std::shared_ptr<IRuzDocument>& document, const Variant&) override {
        Forward([&](CHXDwgApp& a) { a.printing_.OnBeforeDocumentPrinted(document); });
    }
    void AfterDocumentPrinted(const std::shared_ptr<IRuzDocument>& document) override {
        Forward([&](CHXDwgApp& a) { a.printing_.OnAfterDocumentPrinted(document); });
    }
    // The editor may set its menus itself around a drawing's opening, activation and closing: the
    // next push of command states sets them all.
    void DocumentOpened(const std::shared_ptr<IRuzDocument>& document, int32_t kind, const Variant&) override {
        // The states are forgotten first because OnDocumentOpened itself calls
        // UpdateMenusForDocument; in the other order that update would still be measured against
        // the states pushed before the opening.
        Forward([&](CHXDwgApp& a) {
            a.CommandStates().ForgetPushedStates();
            a.DocumentHandler().OnDocumentOpened(document, kind);
        });
    }
    void DocumentActivated(const std::shared_ptr<IRuzDocument>& document) override {
        Forward([&](CHXDwgApp& a) {
            a.CommandStates().ForgetPushedStates();
            a.DocumentActivated(document);
        });
    }
    void BeforeDocumentClose(const std::shared_ptr<IRuzDocument>& document, bool saving, bool& cancel) override {
        // Stands outside Forward, so the containers are forgotten even when the application object
        // is already gone.
        OperationLookups::ForgetContainers();  // a path may name a document of the same id next
        Forward([&](CHXDwgApp& a) {
            a.CommandStates().ForgetPushedStates();
            a.DocumentHandler().OnBeforeDocumentClose(document, saving, cancel);
        });
    }
    void BeforeActiveWindowChanged(const ObjectPtr& window) override {
        Forward([&](CHXDwgApp& a) { a.DocumentHandler().OnBeforeActiveWindowChanged(window); });
    }
    void BeforeWindowClose(const ObjectPtr& window, const Variant&) override {
        Forward([&](CHXDwgApp& a) { a.DocumentHandler().OnBeforeWindowClose(window); });
    }
    void SheetCreated(const std::shared_ptr<IRuzSheet>& sheet) override {
        Forward([&](CHXDwgApp& a) { a.DocumentHandler().OnSheetCreated(sheet); });
    }
    void ValidateLocatedObject(int32_t kind, const std::shared_ptr<IRuzObject>& object, bool& reject) override {
        Forward([&](CHXDwgApp& a) { a.DocumentHandler().OnValidateLocatedObject(kind, object, reject); });
    }

private:
    // The locked pointer keeps the application alive until the call returns, even if the handler
    // drops another reference to it. Once the application is gone an event does nothing, and
    // reference arguments such as cancel and reject keep the value the engine gave them.
    template <class Call>
    void Forward(Call&& call) {
        if (auto application = application_.lock()) call(*application);
    }
    std::weak_ptr<CHXDwgApp> application_;
};

// The title comes first: everything the object shows carries it. Without a client library it stays
// empty; Create reports that.
CHXDwgApp::CHXDwgApp()
    : title_(TryOr(std::string(), [] { return ClientLibraryPort().CreateGlobals()->ProductName() + kTitleSuffix; })) {}

// Unadvise is wrapped because an exception leaving a destructor would end the process. After
// OnApplicationExit both pointers are empty and the call is skipped.
CHXDwgApp::~CHXDwgApp() {
    options_->ReleaseOptions();
    if (engine_ && engineEvents_) TryOr(false, [&] { engine_->Unadvise(engineEvents_); return true; });
}

// Construction takes two stages because shared_from_this and weak_from_this work only once a
// shared_ptr owns the object, which is not yet so inside the constructor. An object made without
// Create has no workspace and no loaded options.
std::shared_ptr<CHXDwgApp> CHXDwgApp::Create() {
    auto application = std::make_shared<CHXDwgApp>();
    application->Construct();
    return application;
}

// Each step runs on when an earlier one failed, so a missing outside object costs only its part.
void CHXDwgApp::Construct() {
    // Repeats the constructor's read, whose failure was swallowed there; here the trap gets to see
    // it.
    TrapStep("CHXDwgApp::Class_Initialize", [&] {
        title_ = ClientLibraryPort().CreateGlobals()->ProductName() + kTitleSuffix;
    });
    // The workspace has to exist before its events are sunk, since sinking adds an observer to it.
    // If Create throws, the other two lines are skipped with it, but the steps below still run.
    TrapStep("CHXDwgApp::Class_Initialize", [&] {
        workspace_ = CHXDwgWorkspace::Create();
        workspace_->SetApplication(HXNames::ApplicationName);
        workspaceHandler_.SinkWorkspaceEvents();
    });
    SetLastTransactionAbort(Variant::Null(), "");
    TrapStep("CHXDwgApp::Class_Initialize", [&] { XML_IO::Initialise(shared_from_this()); });
    TrapStep("CHXDwgApp::Class_Initialize", [&] { options_->LoadOptions(); });
}

// Swaps the engine. The old one is unadvised before it is replaced, or it would go on sending
// events to this object. A null application only detaches: the sink is dropped and event handling
// is switched off. A new engine gets a sink of its own, and events count as enabled only after
// Advise has returned.
void CHXDwgApp::SetRUZApplication(const std::shared_ptr<IRuzApplication>& application) {
    TrapWith(
        false,
        [&] {
            if (engine_ && engineEvents_) engine_->Unadvise(engineEvents_);
            engine_ = application;
            if (!engine_) {
                engineEvents_.reset();
                eventsEnabled_ = false;
                return true;
            }
            engineEvents_ = std::make_shared<EngineEvents>(weak_from_this());
            engine_->Advise(engineEvents_);
            eventsEnabled_ = true;
            engine_->SetText117("");
            workspaceHandler_.UpdateStatusPanes(true, "", "");
            return true;
        },
        [&](const AutomationError& error) {
            // Showing the box can fail too, for instance without a user interface port, so it has
            // its own trap.
            TrapStep("CHXDwgApp::RUZApplication", [&] {
                UserInterfacePort().MsgBox("Error in CHXDwgApp::RUZApplication - " + error.Description() + " " +
                                               std::to_string(error.Number()),
                                           MessageBox::OkOnly, title_);
            });
        });
}

// Asks again until the user gives up or the workspace is open. If the first Connect throws, the
// error is reported, the status is not Open and the dialog returns; if the second one opens the
// workspace, the method ends. The status decides, not the absence of an error: a Connect that
// returns quietly without opening also leads back to the dialog.
void CHXDwgApp::ShowLoginDialog() {
    TrapStep("CHXDwgApp::IHXDwgApp_ShowLoginDialog", [&] {
        CHXDwgWorkspace& workspace = RequireObject(workspace_, "CHXDwgApp");
        const int64_t owner = engine_ ? engine_->hwnd() : 0;
        while (workspace.ShowLoginDialog(owner)) {
            TrapWith(
                false, [&] { workspace.Connect(); return true; },
                [&](const AutomationError& error) {
                    ClientLibraryPort().CreateGlobals()->Report(error.Description(), "Could not connect to workspace",
                                                                title_, owner);
                });
            if (workspace.Status() == WorkspaceStatus::Open) return;
        }
    });
}

// The order matters. The exiting flag is set first because the handlers of the workspace's closing
// events test it to leave the editor's display alone. The workspace quits while the engine is
// still held, since those handlers need the engine. Temporary folders go after that, as each
// drawing closed on the way may add its folder to the list. The engine is let go last.
void CHXDwgApp::OnApplicationExit() {
    TrapStep("CHXDwgApp::m_objApplicationEvents_ApplicationExit", [&] {
        exiting_ = true;
        if (workspace_) workspace_->Quit();
        workspace_.reset();
        documentHandler_->DeleteTemporaryFolders();
        if (engine_ && engineEvents_) engine_->Unadvise(engineEvents_);
        engineEvents_.reset();
        engine_.reset();
    });
}
