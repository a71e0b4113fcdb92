#include "host/HostRoad.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <unistd.h>

#include <pugixml.hpp>

#include "UserServiceInclude/HXNames.h"
#include "UserServiceInclude/PlatformPorts.h"
#include "app/CHXDwgApp.h"
#include "core/DocumentUtilities.h"
#include "core/HXAnnotationMaps.h"
#include "core/ProxyUtilities.h"
#include "documents/CLayerSvcs.h"
#include "host/EmbeddedServer.h"
#include "host/HostUserInterface.h"
#include "host/ServedDrawing.h"
#include "host/ServerTranscript.h"
#include "platform/automation/TextCase.h"
#include "platform/clienttools/ClientLibrary.h"
#include "platform/components/OutsideComponents.h"
#include "platform/engine/EngineApplication.h"
#include "platform/engine/EngineDocument.h"
#include "platform/os/DiskFileSystem.h"
#include "platform/os/RandomGuidSource.h"
#include "platform/os/SystemClock.h"
#include "platform/os/SystemLocale.h"
#include "platform/registry/InMemoryRegistry.h"
#include "platform/trace/TraceLog.h"
#include "platform/ui/WindowSystem.h"
#include "workspace/CHXDwgWorkspace.h"

namespace fs = std::filesystem;

namespace {

const char* const kPrivileges[] = {"DRAWING_APPLICATION_AUTHOR", "DRAWING_APPLICATION_READER"};
// The document reference's fields are separated by character 4: reference, status, load mode.
constexpr char kFieldSeparator = '\x04';
constexpr char kBatchedLoadMode[] = "1";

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

// The trace as the host prints it, counting the errors reported: a run that reported one did not
// apply everything the server sent.
class CountingTraceSink : public TraceSink {
public:
    explicit CountingTraceSink(std::ostream& out) : printing_(out) {}
    void Write(const TraceRecord& record) override {
        if (record.RecordKind == TraceRecord::Kind::Error) ++errors_;
        printing_.Write(record);
    }
    int32_t Errors() const { return errors_; }

private:
    PrintingTraceSink printing_;
    int32_t errors_ = 0;
};

// The machine the library runs on: ports installed for the whole run, put back at the end.
class HostPlatform {
public:
    HostPlatform(const HostOptions& options, std::ostream& out, std::ostream& trace,
                 std::shared_ptr<ClientLibrary> library)
        : temporary_(fs::temp_directory_path() / ("hxhost-" + std::to_string(::getpid()))),
          library_(std::move(library)),
          trace_(std::make_shared<CountingTraceSink>(trace)) {
        fs::create_directories(temporary_);
        Ports().FileSystem = std::make_shared<DiskFileSystem>(
            DiskFileSystem::Options{temporary_ / "drives", temporary_, fs::absolute(options.DataFolder)});
        Ports().Guids = std::make_shared<RandomGuidSource>();
        Ports().UserInterface = std::make_shared<HostUserInterface>(out, options);
        Ports().WindowSystem = std::make_shared<ConsoleWindowSystem>();
        Ports().Registry = std::make_shared<InMemoryRegistry>();
        Ports().Components = std::make_shared<OutsideComponents>();
        Ports().Locale = std::make_shared<ConfiguredSystemLocale>();
        Ports().Clock = std::make_shared<LocalSystemClock>();
        Ports().ClientLibrary = library_;
        TraceLog::Instance().SetSink(trace_);
    }
    ~HostPlatform() {
        TraceLog::Instance().SetSink(nullptr);
        Ports() = PlatformPorts{};
        std::error_code ignored;
        fs::remove_all(temporary_, ignored);
    }
    ClientLibrary& Library() { return *library_; }
    int32_t ReportedErrors() const { return trace_->Errors(); }

private:
    fs::path temporary_;
    std::shared_ptr<ClientLibrary> library_;
    std::shared_ptr<CountingTraceSink> trace_;
};

// The editor's session with the library, step by step, printing what its user would see.
class HostRoad {
public:
    HostRoad(const HostOptions& options, std::ostream& out, HostPlatform& platform,
             std::shared_ptr<const ServedDrawing> drawing)
        : options_(options), out_(out), platform_(platform), drawing_(std::move(drawing)) {}

    int Run();

private:
    void Start();
    bool LogOn();
    void PrintConfiguration();
    std::shared_ptr<IRuzDocument> OpenDrawing();
    void CheckLines(const std::shared_ptr<IRuzDocument>& document);
    void DrawLine(const std::shared_ptr<IRuzSheet>& sheet);
    void MoveLine(const std::shared_ptr<IRuzObject>& line);
    void DeleteLine(const std::shared_ptr<IRuzObject>& line);
    void CheckSwitchesBackOn();

    /// The editor ends a select-tool edit.
    void EndEdit();
    /// The edit went to the server as one transaction holding one operation, which names the item
    /// by `naming`.
    void CheckRequest(const char* operation, const char* naming);
    /// Delivers each completion on its own and lets the editor go idle after it, so that every
    /// server message is applied before the next arrives.
    void DeliverAndIdle(bool showProgress = false);
    /// Prints the status-bar texts and captions the engine was given since the last call.
    void ShowEngineChanges();
    void Fail(const std::string& what);

    std::shared_ptr<IHXAnnotationItem> ItemOf(const std::shared_ptr<IRuzObject>& object);
    std::shared_ptr<HXAnnotationMap> DrawingMap();
    bool IsMapped(const std::string& serverReference, const std::shared_ptr<IRuzObject>& object);
    bool OnCategoryLayer(const std::shared_ptr<IRuzObject>& object);
    std::vector<std::shared_ptr<IRuzObject>> Lines(IRuzSheet& sheet);
    std::string Geometry(const std::shared_ptr<IRuzObject>& line);

    const HostOptions& options_;
    std::ostream& out_;
    HostPlatform& platform_;
    std::shared_ptr<const ServedDrawing> drawing_;
    std::shared_ptr<EngineApplication> engine_;
    std::shared_ptr<CHXDwgApp> application_;
    std::shared_ptr<HostListener> listener_;
    size_t statusShown_ = 0;
    size_t captionsShown_ = 0;
    bool failed_ = false;
};

int HostRoad::Run() {
    Start();
    if (!LogOn()) {
        engine_->Quit();
        return 1;
    }
    const auto document = OpenDrawing();
    if (document) {
        CheckLines(document);
        const auto sheet = document->ActiveSheet();
        const auto lines = Lines(*sheet);
        DrawLine(sheet);
        if (!lines.empty()) MoveLine(lines.front());
        if (lines.size() > 1) DeleteLine(lines.back());
        CheckSwitchesBackOn();
    }
    engine_->Quit();  // the editor's exit: the library closes the session and lets the engine go
    ShowEngineChanges();
    out_ << "logged off\n";
    if (platform_.ReportedErrors() > 0) Fail(std::to_string(platform_.ReportedErrors()) + " errors were reported");
    return failed_ ? 1 : 0;
}

// The editor starts the library and hands it the engine; proxies find it through "dbserver".
void HostRoad::Start() {
    engine_ = EngineApplication::Create();
    application_ = CHXDwgApp::Create();
    engine_->SetDbserver(application_);
    application_->SetRUZApplication(engine_);
    out_ << "title: " << application_->Title() << '\n';
    out_ << "panes: " << engine_->StatusBarPane(4).Text << " | " << engine_->StatusBarPane(5).Text << '\n';
    engine_->RaiseIdle();  // the editor is up and waits for the user: it takes its caption
    ShowEngineChanges();
}

bool HostRoad::LogOn() {
    const auto workspace = application_->Workspace();
    listener_ = std::make_shared<HostListener>(out_);
    workspace->AddObserver(listener_);
    workspace->Subscribe(listener_);
    application_->ShowLoginDialog();
    if (workspace->Status() != WorkspaceStatus::Open) {
        out_ << "logon cancelled\n";
        return false;
    }
    PrintConfiguration();
    DeliverAndIdle();  // the library applies what the server sent at logon
    return true;
}

void HostRoad::PrintConfiguration() {
    CHXDwgWorkspace& workspace = *application_->Workspace();
    out_ << "user: " << workspace.UserName() << ", session " << workspace.SessionID() << '\n';
    for (const char* privilege : kPrivileges)
        out_ << "privilege " << privilege << ": " << (workspace.HasPrivilege(privilege) ? "yes" : "no") << '\n';
    out_ << "symbol library: " << (workspace.Path().empty() ? "(none)" : workspace.Path()) << '\n';
    out_ << "project status: " << ProjectName(workspace.ProjectStatus()) << '\n';
}

// The user opens the server's drawing by its reference: a generated drawing in batches, whose
// replies the editor applies as it goes idle, any other with one call, loaded as it returns.
std::shared_ptr<IRuzDocument> HostRoad::OpenDrawing() {
    std::string reference = drawing_->Reference() + kFieldSeparator + drawing_->Status();
    const bool batched = options_.GeneratedLines > 0;
    if (batched) reference += std::string(1, kFieldSeparator) + kBatchedLoadMode;
    out_ << "opening drawing " << drawing_->Reference() << (batched ? " in batches" : "") << '\n';
    const auto started = std::chrono::steady_clock::now();
    application_->OpenDrawing(Variant(reference));
    if (batched) DeliverAndIdle(true);
    ShowEngineChanges();
    const auto map = DrawingMap();
    const auto document = map ? std::dynamic_pointer_cast<IRuzDocument>(
                                    ProxyUtilities::FindRUZObject(engine_, map->ClientId()))
                              : nullptr;
    if (!document) {
        Fail("drawing " + drawing_->Reference() + " not opened");
        return nullptr;
    }
    const auto proxy = std::dynamic_pointer_cast<IHXDocument>(application_->NewProxyFromObject(document));
    out_ << "opened drawing " << proxy->DiagramId() << " ("
         << DocumentUtilities::RevisionStatusName(Variant(proxy->Status()).ToInt32()) << "): " << proxy->DiagramName()
         << '\n';
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const size_t items = Lines(*document->ActiveSheet()).size();
    char rate[160];
    std::snprintf(rate, sizeof rate, "loaded %zu lines in %.3f s (%.0f items per second)\n", items, seconds,
                  seconds > 0 ? static_cast<double>(items) / seconds : 0.0);
    out_ << rate;
    return document;
}

// Every line must be a tagged item of the server, in the drawing's map and on its category layer.
void HostRoad::CheckLines(const std::shared_ptr<IRuzDocument>& document) {
    size_t good = 0;
    const auto lines = Lines(*document->ActiveSheet());
    for (const auto& line : lines) {
        const auto item = ItemOf(line);
        if (item && QueryInterface<IHXObject>(item)->ProxyType() == ProxyTypes::AnnotationItem &&
            !item->ServerId().empty() && IsMapped(item->ServerId(), line) && OnCategoryLayer(line))
            ++good;
        else
            Fail("line " + ProxyUtilities::RUZPath(line) + " is not a drawn item of the server");
    }
    out_ << "lines tagged as items of the server, mapped and on their category layers: " << good << " of "
         << lines.size() << '\n';
}

void HostRoad::DrawLine(const std::shared_ptr<IRuzSheet>& sheet) {
    out_ << "edit: draw a line\n";
    const auto line = RuzAs<IRuzLine>(RequireObject(std::dynamic_pointer_cast<EngineObject>(sheet)).Add(ruzLine2d));
    line->SetStartPoint(0, -10);
    line->SetEndPoint(30, -10);
    EndEdit();
    CheckRequest("Construct", "ClientId");
    out_ << "new line waits on layer " << line->Layer() << '\n';
    if (line->Layer() != HXNames::PendingLayer) Fail("the new line is not on " + std::string(HXNames::PendingLayer));
    DeliverAndIdle();
    const auto item = ItemOf(line);
    const std::string reference = item ? item->ServerId() : "";
    out_ << "new line has server reference " << (reference.empty() ? "(none)" : reference) << ", is "
         << (IsMapped(reference, line) ? "" : "not ") << "in the drawing's map and lies on layer " << line->Layer() << '\n';
    if (reference.empty() || !IsMapped(reference, line) || !OnCategoryLayer(line))
        Fail("the new line did not take the server's reply");
}

void HostRoad::MoveLine(const std::shared_ptr<IRuzObject>& line) {
    out_ << "edit: move line " << ItemOf(line)->ServerId() << '\n';
    const auto shift = RequireObject(engine_->GeometryServices()).CreateTransform();
    shift->SetTranslation(5, 5);
    RuzAs<IRuzGraphic>(line)->Transform(shift);
    const std::string moved = Geometry(line);
    EndEdit();
    CheckRequest("Modify", "ServerReference");
    DeliverAndIdle();
    out_ << "moved line lies at " << Geometry(line) << '\n';
    if (Geometry(line) != moved) Fail("the moved line does not lie where the reply puts it");
}

void HostRoad::DeleteLine(const std::shared_ptr<IRuzObject>& line) {
    const std::string reference = ItemOf(line)->ServerId();
    out_ << "edit: delete line " << reference << '\n';
    line->Delete();
    EndEdit();
    CheckRequest("Delete", "ServerReference");
    DeliverAndIdle();
    const auto map = DrawingMap();
    const bool mapped = map && map->Item(reference);
    out_ << "deleted line is " << (mapped ? "still" : "no longer") << " in the drawing's map\n";
    if (mapped) Fail("the deleted line is still in the drawing's map");
}

// Whatever the library switched off while it worked is on again once the editor is idle.
void HostRoad::CheckSwitchesBackOn() {
    bool calculating = true;
    const auto documents = engine_->Documents();
    for (int32_t position = 1; position <= documents->Count(); ++position)
        calculating = calculating && RuzAs<IRuzDocument>(documents->Item(position))->ConstraintCalculation();
    out_ << "event handling " << (application_->EventsEnabled() ? "on" : "off") << ", screen updating "
         << (engine_->ScreenUpdating() ? "on" : "off") << ", constraint calculation " << (calculating ? "on" : "off")
         << '\n';
    if (!application_->EventsEnabled() || !engine_->ScreenUpdating() || !calculating)
        Fail("the library left a switch off");
}

void HostRoad::EndEdit() {
    engine_->Raise([](IRuzApplicationEvents& events) { events.SelectToolModifiedElements(Variant()); });
    ShowEngineChanges();
}

void HostRoad::CheckRequest(const char* operation, const char* naming) {
    const auto& requests = platform_.Library().Server().Requests();
    pugi::xml_document request;
    if (!requests.empty() && requests.back().Method == "DwgAppDiagram::Modify")
        request.load_string(requests.back().RequestText.c_str());
    const pugi::xml_node transaction = request.child("ModifyDoc");
    const pugi::xml_node change = transaction.first_child();
    const bool sent = change && !change.next_sibling() && std::string_view(change.name()) == operation &&
                      change.first_child().attribute(naming);
    out_ << "the request holds " << (sent ? "one " : "not one ") << operation << " naming the line by " << naming
         << '\n';
    if (!sent) Fail(std::string("the edit was not sent as one ") + operation);
}

void HostRoad::DeliverAndIdle(bool showProgress) {
    size_t shown = 0;
    ClientLibrary& library = platform_.Library();
    while (library.DeliverNextCompletion()) {
        // The server's changes are the drawing's new state, not the user's edits to send back.
        const int32_t requests = library.Server().CallCount();
        engine_->RaiseIdle();
        ShowEngineChanges();
        if (library.Server().CallCount() != requests) Fail("applying a reply sent a request back");
        if (!showProgress) continue;
        const auto map = DrawingMap();
        const size_t loaded = map ? static_cast<size_t>(map->Count()) : 0;
        if (loaded == shown) continue;
        shown = loaded;
        out_ << "progress: " << loaded << " of " << drawing_->ItemCount() << " items\n";
    }
    engine_->RaiseIdle();
    ShowEngineChanges();
}

void HostRoad::ShowEngineChanges() {
    const auto& texts = engine_->StatusBarHistory();
    for (; statusShown_ < texts.size(); ++statusShown_) out_ << "status bar: " << texts[statusShown_] << '\n';
    const auto& captions = engine_->CaptionHistory();
    for (; captionsShown_ < captions.size(); ++captionsShown_) out_ << "caption: " << captions[captionsShown_] << '\n';
}

void HostRoad::Fail(const std::string& what) {
    out_ << "FAILED: " << what << '\n';
    failed_ = true;
}

std::shared_ptr<IHXAnnotationItem> HostRoad::ItemOf(const std::shared_ptr<IRuzObject>& object) {
    return QueryInterface<IHXAnnotationItem>(application_->NewProxyFromObject(object));
}

std::shared_ptr<HXAnnotationMap> HostRoad::DrawingMap() {
    return application_->GetDocumentAnnotationMap(drawing_->Reference(), drawing_->Status());
}

bool HostRoad::IsMapped(const std::string& serverReference, const std::shared_ptr<IRuzObject>& object) {
    const auto map = DrawingMap();
    const auto entry = map && !serverReference.empty() ? map->Item(serverReference) : nullptr;
    return entry && entry->ClientId() == ProxyUtilities::RUZPath(object);
}

bool HostRoad::OnCategoryLayer(const std::shared_ptr<IRuzObject>& object) {
    const auto item = ItemOf(object);
    return item && EqualsIgnoringCase(object->Layer(), CLayerSvcs::LayerNameFromCategory(item->Category(), true));
}

std::vector<std::shared_ptr<IRuzObject>> HostRoad::Lines(IRuzSheet& sheet) {
    std::vector<std::shared_ptr<IRuzObject>> lines;
    const auto objects = sheet.DrawingObjects();
    for (int32_t position = 1; position <= objects->Count(); ++position)
        if (const auto object = objects->Item(position); object->Type() == ruzLine2d) lines.push_back(object);
    return lines;
}

std::string HostRoad::Geometry(const std::shared_ptr<IRuzObject>& line) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    RuzAs<IRuzLine>(line)->GetStartPoint(x1, y1);
    RuzAs<IRuzLine>(line)->GetEndPoint(x2, y2);
    char text[128];
    std::snprintf(text, sizeof text, "(%g, %g) to (%g, %g)", x1, y1, x2, y2);
    return text;
}

// What the server serves: read before anything starts, so a file that cannot be read ends the run
// before the logon.
std::shared_ptr<const ServedDrawing> DrawingToServe(const HostOptions& options) {
    if (options.GeneratedLines > 0) return std::make_shared<ServedDrawing>(ServedDrawing::Generated(options.GeneratedLines));
    const std::string file = options.DrawingFile.empty() ? options.DataFolder + "/drawing.xml" : options.DrawingFile;
    return std::make_shared<ServedDrawing>(ServedDrawing::FromFile(file));
}

}  // namespace

int RunHostRoad(const HostOptions& options, std::ostream& out) {
    std::shared_ptr<const ServedDrawing> drawing;
    std::shared_ptr<ServerTranscript> transcript;
    std::shared_ptr<ServerDouble> server;
    try {
        drawing = DrawingToServe(options);
        transcript = std::make_shared<ServerTranscript>(out, options.TranscriptFile);
        server = EmbeddedServer::Create(options.ConfigurationFile, drawing, transcript);
    } catch (const std::runtime_error& error) {
        out << error.what() << '\n';
        return 2;
    }
    std::ofstream traceFile;
    if (!options.TraceFile.empty()) traceFile.open(options.TraceFile);
    HostPlatform platform(options, out, options.TraceFile.empty() ? std::cerr : traceFile,
                          ClientLibrary::Create(server));
    return HostRoad(options, out, platform, drawing).Run();
}
