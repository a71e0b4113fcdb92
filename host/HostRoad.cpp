#include "host/HostRoad.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <unistd.h>

#include "UserServiceInclude/PlatformPorts.h"
#include "host/EmbeddedServer.h"
#include "host/HostUserInterface.h"
#include "platform/clienttools/ClientLibrary.h"
#include "platform/components/OutsideComponents.h"
#include "platform/engine/EngineApplication.h"
#include "platform/os/DiskFileSystem.h"
#include "platform/os/RandomGuidSource.h"
#include "platform/os/SystemClock.h"
#include "platform/os/SystemLocale.h"
#include "platform/registry/InMemoryRegistry.h"
#include "platform/trace/TraceLog.h"
#include "app/CHXDwgApp.h"
#include "core/DocumentUtilities.h"
#include "workspace/CHXDwgWorkspace.h"

namespace fs = std::filesystem;

namespace {

const char* const kPrivileges[] = {"DRAWING_APPLICATION_AUTHOR", "DRAWING_APPLICATION_READER"};

const char* StatusName(WorkspaceStatus status) {
    switch (status) {
    case WorkspaceStatus::Closed: return "Workspace closed";
    case WorkspaceStatus::Connecting: return "Connecting...";
    case WorkspaceStatus::Open: return "Connected";
    }
    return "?";
}

const char* ProjectName(eProjectState state) {
    switch (state) {
    case eProject: return "Project";
    case eSubProject: return "SubProject";
    case eAsBuilt: return "AsBuilt";
    }
    return "?";
}

// Prints what the editor's status bar and event sinks would show.
class HostListener : public IHXDwgWorkspaceEvents, public IHXEventSink {
public:
    explicit HostListener(std::ostream& out) : out_(out) {}
    void OnChangeStatus(WorkspaceStatus status) override { out_ << "status: " << StatusName(status) << '\n'; }
    void OnEvent(int32_t& code, EventArguments& args) override {
        out_ << "event " << code << ": " << (args.empty() ? "" : args[0].ToText()) << '\n';
    }

private:
    std::ostream& out_;
};

// The machine the library runs on: ports installed for the whole run, put back at the end.
class HostPlatform {
public:
    HostPlatform(const HostOptions& options, std::ostream& out, std::ostream& trace)
        : temporary_(fs::temp_directory_path() / ("hxhost-" + std::to_string(::getpid()))) {
        fs::create_directories(temporary_);
        Ports().FileSystem = std::make_shared<DiskFileSystem>(
            DiskFileSystem::Options{temporary_ / "drives", temporary_, fs::absolute(options.DataFolder)});
        Ports().Guids = std::make_shared<RandomGuidSource>();
        Ports().UserInterface = std::make_shared<HostUserInterface>(out, options);
        Ports().Registry = std::make_shared<InMemoryRegistry>();
        Ports().Components = std::make_shared<OutsideComponents>();
        Ports().Locale = std::make_shared<ConfiguredSystemLocale>();
        Ports().Clock = std::make_shared<LocalSystemClock>();
        library_ = ClientLibrary::Create(EmbeddedServer::Create(options.ConfigurationFile, options.DataFolder));
        Ports().ClientLibrary = library_;
        TraceLog::Instance().SetSink(std::make_shared<PrintingTraceSink>(trace));
    }
    ~HostPlatform() {
        TraceLog::Instance().SetSink(nullptr);
        Ports() = PlatformPorts{};
        std::error_code ignored;
        fs::remove_all(temporary_, ignored);
    }
    ClientLibrary& Library() { return *library_; }

private:
    fs::path temporary_;
    std::shared_ptr<ClientLibrary> library_;
};

void PrintConfiguration(CHXDwgWorkspace& workspace, std::ostream& out) {
    out << "user: " << workspace.UserName() << ", session " << workspace.SessionID() << '\n';
    for (const char* privilege : kPrivileges)
        out << "privilege " << privilege << ": " << (workspace.HasPrivilege(privilege) ? "yes" : "no") << '\n';
    out << "symbol library: " << (workspace.Path().empty() ? "(none)" : workspace.Path()) << '\n';
    out << "project status: " << ProjectName(workspace.ProjectStatus()) << '\n';
}

// The user opens a drawing of the server by its reference; it is loaded in the same call.
void OpenOneDrawing(CHXDwgApp& application, std::ostream& out) {
    const auto drawing = application.OpenDrawing(Variant(std::string("100\x04" "1")));
    if (!drawing) {
        out << "drawing 100 not opened\n";
        return;
    }
    out << "opened drawing " << drawing->DiagramId() << " ("
        << DocumentUtilities::RevisionStatusName(Variant(drawing->Status()).ToInt32()) << "): " << drawing->DiagramName()
        << '\n';
    const auto document = std::dynamic_pointer_cast<IRuzDocument>(drawing->RUZobject());
    if (document && document->ActiveSheet())
        out << "objects on its sheet: " << document->ActiveSheet()->DrawingObjects()->Count() << '\n';
}

}  // namespace

int RunHostRoad(const HostOptions& options, std::ostream& out) {
    std::ofstream traceFile;
    if (!options.TraceFile.empty()) traceFile.open(options.TraceFile);
    HostPlatform platform(options, out, options.TraceFile.empty() ? std::cerr : traceFile);

    // The editor starts the library and hands it the engine; proxies find it through "dbserver".
    auto engine = EngineApplication::Create();
    auto application = CHXDwgApp::Create();
    engine->SetDbserver(application);
    application->SetRUZApplication(engine);
    out << "title: " << application->Title() << '\n';
    out << "panes: " << engine->StatusBarPane(4).Text << " | " << engine->StatusBarPane(5).Text << '\n';
    engine->RaiseIdle();  // the editor is up and waits for the user: it takes its caption

    auto workspace = application->Workspace();
    auto listener = std::make_shared<HostListener>(out);
    workspace->AddObserver(listener);
    workspace->Subscribe(listener);

    application->ShowLoginDialog();
    if (workspace->Status() != WorkspaceStatus::Open) {
        out << "logon cancelled\n";
        engine->Quit();
        return 1;
    }
    PrintConfiguration(*workspace, out);
    platform.Library().DeliverPendingCompletions();
    engine->RaiseIdle();  // the editor waits for the user: the library applies what the server sent
    out << "caption: " << engine->Caption() << '\n';
    OpenOneDrawing(*application, out);
    engine->Quit();  // the editor's exit: the library closes the session and lets the engine go
    out << "logged off\n";
    return 0;
}
