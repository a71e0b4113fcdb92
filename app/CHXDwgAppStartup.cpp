// The application object's life: start-up, the engine hand-in, logging on and the editor's exit.

#include "UserServiceInclude/library/HXNames.h"
#include "UserServiceInclude/ports/PlatformPorts.h"
#include "app/CHXDwgApp.h"
#include "core/FileSystemUtilities.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/trace/TraceLog.h"
#include "xml/XML_IO.h"

namespace {

// The status bar's pane ids and the panes the user name and the server go in. The editor's status
// bar is laid out by these numbers: do not change them.
const std::vector<int32_t> kStatusIndicators = {0, 59137, 59138, 59139, 61505, 61506};
constexpr int32_t kUserNamePane = 4;
constexpr int32_t kUserNamePaneId = 61505;
constexpr int32_t kServerPane = 5;
constexpr int32_t kServerPaneId = 61506;
constexpr int32_t kPaneWidthPerCharacter = 6;
constexpr char kTitleSuffix[] = " - Drawing Editor";

}  // namespace

// Hands the engine's application events to the application object, which it does not keep alive.
class CHXDwgApp::EngineEvents : public IRuzApplicationEvents {
public:
    explicit EngineEvents(std::weak_ptr<CHXDwgApp> application) : application_(std::move(application)) {}
    void InIdle(const ObjectPtr&) override {
        if (auto application = application_.lock()) application->OnInIdle();
    }
    void ApplicationExit() override {
        if (auto application = application_.lock()) application->OnApplicationExit();
    }
    void NotifyModify(const std::vector<RuzModifiedElement>& elements) override {
        if (auto application = application_.lock()) application->OnNotifyModify(elements);
    }
    void NotifyDelete(const std::vector<std::shared_ptr<IRuzObject>>& items) override {
        if (auto application = application_.lock()) application->OnNotifyDelete(items);
    }
    void SelectToolModifiedElements(const Variant&) override {
        if (auto application = application_.lock()) application->OnSelectToolModifiedElements();
    }
    void CommandAborted(const Variant&) override {
        if (auto application = application_.lock()) application->OnCommandAborted();
    }
    void BeforeDocumentPrinted(const std::shared_ptr<IRuzDocument>& document, const Variant&) override {
        if (auto application = application_.lock()) application->OnBeforeDocumentPrinted(document);
    }
    void AfterDocumentPrinted(const std::shared_ptr<IRuzDocument>& document) override {
        if (auto application = application_.lock()) application->OnAfterDocumentPrinted(document);
    }
    void DocumentOpened(const std::shared_ptr<IRuzDocument>& document, int32_t kind, const Variant&) override {
        if (auto application = application_.lock()) application->OnDocumentOpened(document, kind);
    }
    void DocumentActivated(const std::shared_ptr<IRuzDocument>& document) override {
        if (auto application = application_.lock()) application->DocumentActivated(document);
    }
    void BeforeDocumentClose(const std::shared_ptr<IRuzDocument>& document, bool saving, bool& cancel) override {
        if (auto application = application_.lock()) application->OnBeforeDocumentClose(document, saving, cancel);
    }
    void BeforeActiveWindowChanged(const ObjectPtr& window) override {
        if (auto application = application_.lock()) application->OnBeforeActiveWindowChanged(window);
    }
    void BeforeWindowClose(const ObjectPtr& window, const Variant&) override {
        if (auto application = application_.lock()) application->OnBeforeWindowClose(window);
    }
    void SheetCreated(const std::shared_ptr<IRuzSheet>& sheet) override {
        if (auto application = application_.lock()) application->OnSheetCreated(sheet);
    }
    void ValidateLocatedObject(int32_t kind, const std::shared_ptr<IRuzObject>& object, bool& reject) override {
        if (auto application = application_.lock()) application->OnValidateLocatedObject(kind, object, reject);
    }

private:
    std::weak_ptr<CHXDwgApp> application_;
};

// The title comes first: everything the object shows carries it. Without a client library it stays
// empty; Create reports that.
CHXDwgApp::CHXDwgApp()
    : title_(TryOr(std::string(), [] { return ClientLibraryPort().CreateGlobals()->ProductName() + kTitleSuffix; })) {}

CHXDwgApp::~CHXDwgApp() {
    ReleaseOptions();
    if (engine_ && engineEvents_) TryOr(false, [&] { engine_->Unadvise(engineEvents_); return true; });
}

std::shared_ptr<CHXDwgApp> CHXDwgApp::Create() {
    auto application = std::make_shared<CHXDwgApp>();
    application->Construct();
    return application;
}

// Each step runs on when an earlier one failed, so a missing outside object costs only its part.
void CHXDwgApp::Construct() {
    TrapStep("CHXDwgApp::Class_Initialize", [&] {
        title_ = ClientLibraryPort().CreateGlobals()->ProductName() + kTitleSuffix;
    });
    TrapStep("CHXDwgApp::Class_Initialize", [&] {
        workspace_ = CHXDwgWorkspace::Create();
        workspace_->SetApplication(HXNames::ApplicationName);
        SinkWorkspaceEvents();
    });
    ClearLastTransactionAbort();
    TrapStep("CHXDwgApp::Class_Initialize", [&] { XML_IO::Initialise(shared_from_this()); });
    tempFolders_.assign(1, "");
    TrapStep("CHXDwgApp::Class_Initialize", [&] { LoadOptions(); });
}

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
            UpdateStatusPanes(true, "", "");
            return true;
        },
        [&](const AutomationError& error) {
            TrapStep("CHXDwgApp::RUZApplication", [&] {
                UserInterfacePort().MsgBox("Error in CHXDwgApp::RUZApplication - " + error.Description() + " " +
                                               std::to_string(error.Number()),
                                           MessageBox::OkOnly, title_);
            });
        });
}

void CHXDwgApp::UpdateStatusPanes(bool create, const std::string& user, const std::string& server) {
    TrapStep("CHXDwgApp::UpdateStatusPanes", [&] {
        IRuzApplication& engine = RequireObject(engine_, "CHXDwgApp");
        if (create) engine.SetStatusBarIndicators(kStatusIndicators);
        const auto setPane = [&](int32_t pane, int32_t id, const std::string& text) {
            engine.SetStatusBarPaneInfo(pane, id, 0, kPaneWidthPerCharacter * static_cast<int32_t>(text.size()));
            engine.SetStatusBarPaneText(pane, text, true);
        };
        setPane(kUserNamePane, kUserNamePaneId, "UserName:" + user);
        setPane(kServerPane, kServerPaneId, "Server:" + server);
    });
}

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

void CHXDwgApp::OnApplicationExit() {
    TrapStep("CHXDwgApp::m_objApplicationEvents_ApplicationExit", [&] {
        exiting_ = true;
        if (workspace_) workspace_->Quit();
        workspace_.reset();
        DeleteTemporaryFolders();
        if (engine_ && engineEvents_) engine_->Unadvise(engineEvents_);
        engineEvents_.reset();
        engine_.reset();
    });
}

void CHXDwgApp::AddTemporaryFolder(const std::string& name) { tempFolders_.push_back(name); }

void CHXDwgApp::DeleteTemporaryFolders() {
    TrapStep("CHXDwgApp::DeleteTemporaryFolders", [&] {
        for (std::string name : tempFolders_) {
            // Only an existing sub-folder of that exact name is found: a name with a separator,
            // "." or ".." matches none, so nothing outside the temporary folder is touched.
            if (auto folder = FileSystemUtilities::OpenTemporaryFolder(name, false))
                FileSystemPort().DeleteFolder(folder->Path, true);
        }
    });
    tempFolders_.assign(1, "");
}
