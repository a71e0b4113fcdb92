#include "bench/support/BenchPlatform.h"

#include <fstream>
#include <string_view>
#include <unistd.h>

#include "UserServiceInclude/library/HXNames.h"
#include "UserServiceInclude/ports/PlatformPorts.h"
#include "bench/support/DrawingGenerator.h"
#include "host/EmbeddedServer.h"
#include "platform/components/OutsideComponents.h"
#include "platform/os/DiskFileSystem.h"
#include "platform/os/RandomGuidSource.h"
#include "platform/os/SystemLocale.h"
#include "platform/registry/InMemoryRegistry.h"
#include "platform/ui/ScriptedUserInterface.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kConfiguration = R"(<Configuration ProjectStatus="Project"><Privileges>
<Privilege Name="DRAWING_APPLICATION_AUTHOR"/><Privilege Name="DRAWING_APPLICATION_READER"/></Privileges>
<SymbolLibrary Path="C:\Symbols"/></Configuration>)";

}  // namespace

BenchPlatform::BenchPlatform(const GeneratedDrawing& drawing)
    : scratch_(fs::temp_directory_path() / ("hxbench-" + std::to_string(::getpid()))) {
    const fs::path symbols = scratch_ / "drives" / "C" / "Symbols";
    fs::create_directories(symbols / "StyleResource");
    for (const auto& file : fs::directory_iterator(fs::path(HX_HOST_DATA) / "Symbols"))
        if (file.path().extension() == ".sym") fs::copy_file(file.path(), symbols / file.path().filename());
    const fs::path configuration = scratch_ / "configuration.xml";
    std::ofstream(configuration, std::ios::binary) << kConfiguration;
    Ports().FileSystem = std::make_shared<DiskFileSystem>(
        DiskFileSystem::Options{scratch_ / "drives", scratch_ / "temp", scratch_ / "library"});
    fs::create_directories(scratch_ / "temp");
    Ports().Guids = std::make_shared<RandomGuidSource>();
    Ports().UserInterface = std::make_shared<ScriptedUserInterface>();
    Ports().Registry = std::make_shared<InMemoryRegistry>();
    auto components = std::make_shared<OutsideComponents>();
    components->KeepFieldCalls(false);  // the log would hold every text box of every drawing opened
    Ports().Components = components;
    Ports().Locale = std::make_shared<ConfiguredSystemLocale>();
    Ports().Clock = clock_;
    server_ = EmbeddedServer(configuration.string(), drawing.Served(), nullptr).Double();
    // The server echoes a transaction in its own process while the editor goes on; the double would
    // parse and write it again inside the library's commit and have it timed as the commit's. An
    // empty change of the drawing answers instead.
    // The request is only kept here; its elements are counted outside the timed commit.
    const ServerAnswer emptyChange{.ResponseText = R"(<ModifyDoc DocumentId=")" + GeneratedDrawing::Reference() +
                                                   R"(" Status=")" + GeneratedDrawing::Status() + R"("/>)"};
    server_->Answer(HXNames::ServerComponent, "DwgAppDiagram::Modify", [this, emptyChange](const ReceivedRequest& request) {
        transactions_.push_back(request.RequestText);
        return emptyChange;
    });
    server_->KeepRequestTexts(false);  // the commits send whole drawings, run after run
    library_ = ClientLibrary::Create(server_);
    Ports().ClientLibrary = library_;
    TraceLog::Instance().SetSink(trace_);
}

BenchPlatform::~BenchPlatform() {
    TraceLog::Instance().SetSink(nullptr);
    Ports() = PlatformPorts{};
    std::error_code ignored;
    fs::remove_all(scratch_, ignored);
}

BenchEditor::BenchEditor(BenchPlatform& platform) : platform_(platform), application_(CHXDwgApp::Create()) {
    engine_->KeepCommandStateLog(false);  // menus are set again all through a run
    engine_->SetDbserver(application_);
    application_->SetRUZApplication(engine_);
    application_->Workspace()->Connect();
    Idle();
}

BenchEditor::~BenchEditor() { engine_->Quit(); }

int32_t BenchEditor::Idle() {
    const int32_t delivered = platform_.Library().DeliverPendingCompletions();
    engine_->RaiseIdle();
    return delivered;
}

std::shared_ptr<IRuzSheet> BenchEditor::DrawingSheet() {
    const auto document = InterfaceCast<IRuzDocument>(
        application_->Find(Variant(GeneratedDrawing::Reference() + " " + GeneratedDrawing::Status())));
    return document ? document->ActiveSheet() : nullptr;
}

// Complete once the drawing's map names every item the server has, connect points included.
bool BenchEditor::OpenInBatches(const GeneratedDrawing& drawing) {
    application_->OpenDrawing(Variant(GeneratedDrawing::BatchedOpenReference()));
    const auto served = static_cast<int32_t>(drawing.Served()->ItemCountWithParts());
    int32_t mapped = 0;
    while (true) {
        const int32_t delivered = Idle();
        const auto map = application_->GetDocumentAnnotationMap(GeneratedDrawing::Reference(), GeneratedDrawing::Status());
        const int32_t before = mapped;
        mapped = map ? map->Count() : 0;
        if (mapped >= served) return true;
        if (delivered == 0 && mapped == before) return false;
    }
}

int64_t BenchPlatform::TakeElementsSent() {
    constexpr std::string_view kElement = "<AnnotationElement";
    int64_t elements = 0;
    for (const std::string& text : transactions_)
        for (size_t at = text.find(kElement); at != std::string::npos; at = text.find(kElement, at + kElement.size())) ++elements;
    transactions_.clear();
    return elements;
}
