// The host's main road: the editor starts the library, then the user's session plays its scenes in
// order (each in its own *Road.cpp file, listed in HostRoadSteps.h), and the editor exits. Below the
// road, what the scenes share: ending an edit, checking the request it sent, delivering the
// server's replies, and finding the drawn items of the server.

#include "host/HostRoad.h"
#include "host/HostRoadSteps.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include <pugixml.hpp>

#include "UserServiceInclude/engine/IRuzGraphics.h"
#include "core/HXAnnotationMaps.h"
#include "core/ProxyUtilities.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/TextCase.h"
#include "host/HostFiles.h"
#include "host/ServedDrawing.h"
#include "host/ServerTranscript.h"
#include "layers/CLayerSvcs.h"
#include "platform/clienttools/ClientLibrary.h"
#include "platform/os/AllocatorSettings.h"
#include "workspace/SvrAbort.h"

namespace {

constexpr char kTransactionMethod[] = "DwgAppDiagram::Modify";

}  // namespace

int HostRoad::Run() {
    bool loggedOn = true;
    try {
        Start();
        loggedOn = Work();
    } catch (const AutomationError& error) {
        Fail("error " + std::to_string(error.Number()) + " from " + error.Source() + ": " + error.Description());
    }
    if (engine_) engine_->Quit();  // the editor's exit: the library closes the session and lets the engine go
    if (!loggedOn || !engine_) return 1;
    ShowEngineChanges();
    out_ << "logged off\n";
    // Per item, the process's memory only says something of a drawing large enough to outweigh the
    // program itself: a generated one.
    if (options_.ServesGenerated() && itemsOpened_ > 0)
        out_ << "resident memory: " << AllocatorSettings::ResidentBytes() / itemsOpened_ << " bytes per item opened (" << AllocatorSettings::ResidentBytes() / 1024
             << " KB)\n";
    if (platform_.ReportedErrors() > 0) Fail(std::to_string(platform_.ReportedErrors()) + " errors were reported");
    return failed_ ? 1 : 0;
}

bool HostRoad::Work() {
    if (!LogOn()) return false;
    const size_t messagesBefore = platform_.MessagesShown();
    auto document = OpenDrawing();
    // A drawing that did not arrive whole is not edited: each edit would only repeat its faults.
    if (!document || !CheckLines(document)) return true;
    CheckSymbols(document, platform_.MessagesShown() - messagesBefore);
    const auto pump = CheckEquipment(document);
    const std::string pumpReference = pump ? ServerIdOf(pump) : "";
    CheckAttachRecord(pump);
    const auto hung = CheckAnnotations(document);
    const auto arrow = CheckArrows(document);
    CheckConnectors(document);
    CheckConnectPoints(document);
    const auto label = CheckLabels(document);
    const auto lines = Lines(*document->ActiveSheet());
    const auto connectors = Connectors(*document->ActiveSheet());
    // The references stay the same when the drawing is re-loaded; the engine objects do not.
    std::vector<std::string> references;
    for (const auto& line : lines) references.push_back(ServerIdOf(line));
    DrawLine(document->ActiveSheet());
    if (!lines.empty()) MoveLine(lines.front());
    MoveHungItem("label", "1019");  // hung on line 1001
    if (hung) MoveAnnotation(hung);
    EditConnectors(document->ActiveSheet(), connectors);
    if (label) EditLabel(label);
    if (arrow) MoveArrowOnServer(arrow);
    if (const auto pipe = arrow ? PipeOfArrow(arrow) : nullptr) MakeFlowBothWays(pipe);
    if (lines.size() > 1) document = RefusedMove(lines[1]);
    if (document && lines.size() > 1) {
        const auto last = DrawnItem(references.back());
        if (last) DeleteItem(last, "line");
        else Fail("line " + references.back() + " is not drawn after the re-load");
    }
    if (const auto equipment = document ? DrawnItem(pumpReference) : nullptr) MoveEquipment(equipment);
    if (document) MoveHungItem("note", "1009");  // hung on pump 1006
    if (document) SwapSymbols(document, DrawnItem(pumpReference));
    CheckSwitchesBackOn();
    return true;
}

// The editor starts the library and hands it the engine; proxies find it through "dbserver".
void HostRoad::Start() {
    engine_ = EngineApplication::Create();
    engine_->KeepCommandStateLog(false);  // menus are set again all through a run
    // The editor runs the library's command classes by number; the transaction-abort command is the
    // one the library asks for.
    engine_->RegisterCommand(SvrAbort::kCommand, SvrAbort::ForCommand);
    application_ = CHXDwgApp::Create();
    engine_->SetDbserver(application_);
    application_->SetRUZApplication(engine_);
    out_ << "title: " << application_->Title() << '\n';
    out_ << "panes: " << engine_->StatusBarPane(4).Text << " | " << engine_->StatusBarPane(5).Text << '\n';
    engine_->RaiseIdle();  // the editor is up and waits for the user: it takes its caption
    ShowEngineChanges();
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

// What the scenes share.

std::string PointText(double x, double y) {
    char text[64];
    std::snprintf(text, sizeof text, "(%g, %g)", x, y);
    return text;
}

std::string LineText(double x1, double y1, double x2, double y2) {
    return PointText(x1, y1) + " to " + PointText(x2, y2);
}

void HostRoad::DeleteItem(const std::shared_ptr<IRuzObject>& object, const char* what) {
    const std::string reference = ServerIdOf(object);
    out_ << "edit: delete " << what << ' ' << reference << '\n';
    object->Delete();
    EndEdit();
    pugi::xml_document request;
    CheckRequest(request, "Delete", "ServerReference", what);
    DeliverAndIdle();
    const auto map = DrawingMap();
    const bool mapped = map && map->Item(reference);
    out_ << "deleted " << what << " is " << (mapped ? "still" : "no longer") << " in the drawing's map\n";
    if (mapped) Fail(std::string("the deleted ") + what + " is still in the drawing's map");
}

void HostRoad::EndEdit() {
    engine_->Raise([](IRuzApplicationEvents& events) { events.SelectToolModifiedElements(Variant()); });
    ShowEngineChanges();
}

pugi::xml_node HostRoad::LastTransaction(pugi::xml_document& request) {
    const auto& requests = platform_.Library().Server().Requests();
    if (!requests.empty() && requests.back().Method == kTransactionMethod)
        request.load_string(requests.back().RequestText.c_str());
    return request.child("ModifyDoc");
}

pugi::xml_node HostRoad::CheckRequest(pugi::xml_document& request, const char* operation, const char* naming,
                                     const char* what) {
    const pugi::xml_node transaction = LastTransaction(request);
    const pugi::xml_node change = transaction.first_child();
    const bool sent = change && !change.next_sibling() && std::string_view(change.name()) == operation &&
                      change.first_child().attribute(naming);
    out_ << "the request holds " << (sent ? "one " : "not one ") << operation << " naming the " << what << " by "
         << naming << '\n';
    if (!sent) Fail(std::string("the edit was not sent as one ") + operation);
    return change.first_child();
}

void HostRoad::DeliverAndIdle(bool showProgress, size_t transactionsBack) {
    size_t shown = 0, sentBack = 0;
    ClientLibrary& library = platform_.Library();
    while (library.DeliverNextCompletion()) {
        // The server's changes are the drawing's new state, not the user's edits to send back.
        const auto& requests = library.Server().Requests();
        const size_t before = requests.size();
        engine_->RaiseIdle();
        ShowEngineChanges();
        for (size_t request = before; request < requests.size(); ++request)
            sentBack += requests[request].Method == kTransactionMethod ? 1 : 0;
        if (!showProgress) continue;
        const auto map = DrawingMap();
        const size_t loaded = map ? static_cast<size_t>(map->Count()) : 0;
        if (loaded == shown) continue;
        shown = loaded;
        out_ << "progress: " << loaded << " of " << drawing_.ItemCountWithParts() << " items\n";
    }
    engine_->RaiseIdle();
    ShowEngineChanges();
    if (sentBack != transactionsBack)
        Fail("applying the server's messages sent " + std::to_string(sentBack) + " transactions back, not " +
             std::to_string(transactionsBack));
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

std::string HostRoad::ServerIdOf(const std::shared_ptr<IRuzObject>& object) {
    const auto item = ItemOf(object);
    return item ? item->ServerId() : "";
}

std::shared_ptr<IRuzObject> HostRoad::DrawnItem(const std::string& serverReference) {
    const auto map = DrawingMap();
    const auto entry = map && !serverReference.empty() ? map->Item(serverReference) : nullptr;
    return entry ? ProxyUtilities::FindRUZObject(engine_, entry->ClientId()) : nullptr;
}

std::shared_ptr<HXAnnotationMap> HostRoad::DrawingMap() {
    return application_->GetDocumentAnnotationMap(drawing_.Reference(), drawing_.Status());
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

std::vector<std::shared_ptr<IRuzObject>> HostRoad::Lines(IRuzSheet& sheet) { return Drawn(sheet, ruzLine2d); }

std::vector<std::shared_ptr<IRuzObject>> HostRoad::Connectors(IRuzSheet& sheet) { return Drawn(sheet, ruzConnector2d); }

std::vector<std::shared_ptr<IRuzObject>> HostRoad::Labels(IRuzSheet& sheet) {
    std::vector<std::shared_ptr<IRuzObject>> labels;
    for (const auto& object : Drawn(sheet, ruzSmartLabel2d))
        if (IsLabelItem(object)) labels.push_back(object);
    return labels;
}

void HostRoad::Shift(const std::shared_ptr<IRuzObject>& object, double dx, double dy) {
    const auto shift = RequireObject(engine_->GeometryServices()).CreateTransform();
    shift->SetTranslation(dx, dy);
    RuzAs<IRuzGraphic>(object)->Transform(shift);
}

bool HostRoad::IsLabelItem(const std::shared_ptr<IRuzObject>& object) {
    const auto item = ItemOf(object);
    return item && item->ProxyType() == ProxyTypes::Label;
}

std::vector<std::shared_ptr<IRuzObject>> HostRoad::Drawn(IRuzSheet& sheet, int32_t kind) {
    std::vector<std::shared_ptr<IRuzObject>> drawn;
    const auto take = [&](IRuzObjects& objects) {
        for (int32_t position = 1; position <= objects.Count(); ++position)
            if (const auto object = objects.Item(position); object->Type() == kind) drawn.push_back(object);
    };
    const auto objects = sheet.DrawingObjects();
    take(*objects);
    // What a label item shows (its label symbol) is the label's, not a drawn item of its own.
    for (int32_t position = 1; position <= objects->Count(); ++position)
        if (const auto object = objects->Item(position); object->Type() == ruzSmartLabel2d && !IsLabelItem(object))
            take(*RuzAs<IRuzSmartLabel>(object)->DrawingObjects());
    return drawn;
}

std::string HostRoad::Geometry(const std::shared_ptr<IRuzObject>& line) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    RuzAs<IRuzLine>(line)->GetStartPoint(x1, y1);
    RuzAs<IRuzLine>(line)->GetEndPoint(x2, y2);
    return LineText(x1, y1, x2, y2);
}

namespace {

// A generated drawing draws its equipment from the symbol library the server's configuration names.
bool ConfiguresSymbolLibrary(const std::string& configurationFile) {
    pugi::xml_document configuration;
    configuration.load_string(ReadHostFile(configurationFile).c_str());
    return static_cast<bool>(configuration.document_element().child("SymbolLibrary"));
}

// What the server serves: read before anything starts, so a file that cannot be read ends the run
// before the logon.
std::shared_ptr<ServedDrawing> DrawingToServe(const HostOptions& options) {
    if (options.GeneratedItems > 0) return std::make_shared<ServedDrawing>(ServedDrawing::GeneratedPlant(options.GeneratedItems));
    if (options.GeneratedLines > 0)
        return std::make_shared<ServedDrawing>(
            ServedDrawing::Generated(options.GeneratedLines, ConfiguresSymbolLibrary(options.ConfigurationFile)));
    const std::string file = options.DrawingFile.empty() ? options.DataFolder + "/drawing.xml" : options.DrawingFile;
    return std::make_shared<ServedDrawing>(ServedDrawing::FromFile(file));
}

}  // namespace

int RunHostRoad(const HostOptions& options, std::ostream& out) {
    std::unique_ptr<EmbeddedServer> server;
    try {
        const auto transcript = std::make_shared<ServerTranscript>(out, options.TranscriptFile);
        server = std::make_unique<EmbeddedServer>(options.ConfigurationFile, DrawingToServe(options), transcript);
    } catch (const std::runtime_error& error) {
        out << error.what() << '\n';
        return 2;
    }
    std::ofstream traceFile;
    if (!options.TraceFile.empty()) traceFile.open(options.TraceFile);
    HostPlatform platform(options, out, options.TraceFile.empty() ? std::cerr : traceFile,
                          ClientLibrary::Create(server->Double()));
    return HostRoad(options, out, platform, *server).Run();
}
