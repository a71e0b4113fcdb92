// The host's main road: the editor starts the library, then the user's session plays its scenes in
// order (each in its own *Road.cpp file, listed in HostRoadSteps.h), and the editor exits. Below the
// road, what the scenes share: ending an edit, checking the request it sent, delivering the
// server's replies, and finding the drawn items of the server.

#include "host/HostRoad.h"
#include "host/HostRoadSteps.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string_view>
#include <utility>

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
#include "platform/os/ThrownExceptions.h"
#include "workspace/SvrAbort.h"

namespace {

constexpr char kTransactionMethod[] = "DwgAppDiagram::Modify";

}  // namespace

int HostRoad::Run() {
    const int64_t throwsBefore = ThrownExceptions::Count();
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
    // The library throws only for a failure: a count above the failures the road provokes is a
    // lookup or cast that should have asked first.
    out_ << "C++ exceptions thrown: " << ThrownExceptions::Count() - throwsBefore << "\n";
    // Per item, the process's memory only says something of a drawing large enough to outweigh the
    // program itself: a generated one.
    if (options_.ServesGenerated() && itemsOpened_ > 0)
        out_ << "resident memory: " << AllocatorSettings::ResidentBytes() / itemsOpened_ << " bytes per item opened (" << AllocatorSettings::ResidentBytes() / 1024
             << " KB)\n";
    if (platform_.ReportedErrors() > 0) Fail(std::to_string(platform_.ReportedErrors()) + " errors were reported");
    return scriptRefused_ ? 2 : failed_ ? 1 : 0;
}

bool HostRoad::Work() {
    if (!LogOn()) return false;
    const size_t messagesBefore = platform_.MessagesShown();
    auto document = OpenDrawing();
    // A drawing that did not arrive whole is not edited: each edit would only repeat its faults.
    if (!document || !CheckLines(document)) return true;
    CheckSymbols(document, platform_.MessagesShown() - messagesBefore);
    CheckNothingPending(document);
    const RoadItems items = CheckDrawing(document);
    // What the open sent back (a connect point completed, for one) is in the server's copy once.
    CheckServerCopy();
    if (script_) {
        PlayScript();
        CheckSwitchesBackOn();
        return true;
    }
    DrawLine(document->ActiveSheet());
    if (const auto line = Edited(items.MovedLine, "line")) MoveLine(line);
    MoveHungItem("label", items.LineLabel);
    if (const auto hung = Edited(items.Annotation, "annotation")) MoveAnnotation(hung);
    EditConnectors(document->ActiveSheet(), items);
    if (const auto label = Edited(items.Label, "label")) EditLabel(label);
    const auto arrow = Edited(items.Arrow, "arrow");
    if (arrow) MoveArrowOnServer(arrow);
    if (const auto pipe = arrow ? PipeOfArrow(arrow) : nullptr) MakeFlowBothWays(pipe);
    if (const auto line = Edited(items.RefusedLine, "line")) document = RefusedMove(line);
    if (document) {
        if (const auto line = Edited(items.DeletedLine, "line")) DeleteItem(line, "line");
        if (const auto pump = Edited(items.Pump, "equipment")) MoveEquipment(pump);
        MoveHungItem("note", items.PumpNote);
        SwapSymbols(document, items.Pump);
        // What hung on the pump hangs on its new symbol.
        MoveHungItem("note", items.PumpNote, true);
        // Split after the swap, which finds the pipe by the reference the server's connect point keeps.
        if (const auto pipe = Edited(items.SplitPipe, "pipe")) SplitLoadedConnector(pipe);
        if (const auto dragged = Edited(items.Arrow, "arrow")) DragArrow(dragged);
        if (const auto pump = Edited(items.Pump, "equipment")) DeleteEquipment(pump);
        CheckServerCopy();
        // A generated drawing is there to time its open: a second open would count twice.
        if (!options_.ServesGenerated())
            if (const auto reloaded = Reload(document)) CheckAgainstServer(reloaded);
    }
    CheckSwitchesBackOn();
    return true;
}

RoadItems HostRoad::CheckDrawing(const std::shared_ptr<IRuzDocument>& document) {
    const auto at = [](const std::vector<std::string>& references, size_t index) {
        return index < references.size() ? references[index] : std::string();
    };
    RoadItems items;
    danglingAtOpen_ = DanglingReferences();
    items.Pump = at(CheckEquipment(document), 0);
    CheckAttachRecord(Edited(items.Pump, "equipment"));
    const auto annotations = CheckAnnotations(document);
    items.Annotation = at(annotations, 0);
    items.Arrow = at(CheckArrows(document), 0);
    const auto pipes = CheckConnectors(document);
    items.BentPipe = at(pipes, 0);
    if (const auto arrow = DrawnItem(items.Arrow))
        if (const auto pipe = PipeOfArrow(arrow)) items.SplitPipe = ServerIdOf(pipe);
    // The bare pipe is neither the bent one nor the arrow's, which is split after it.
    for (const std::string& pipe : pipes)
        if (items.BarePipe.empty() && pipe != items.BentPipe && pipe != items.SplitPipe) items.BarePipe = pipe;
    CheckConnectPoints(document);
    const auto labels = CheckLabels(document);
    items.Label = at(labels, 0);
    const auto lines = References(Lines(*document->ActiveSheet()));
    items.MovedLine = at(lines, 0);
    items.LineLabel = HungOn(labels, items.MovedLine);
    items.PumpNote = HungOn(annotations, items.Pump);
    items.RefusedLine = at(lines, 1);
    if (lines.size() > 1) items.DeletedLine = lines.back();
    return items;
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
    // What the edit carried along (a pipe ending on a moved item, a label hung on it) follows as
    // changes of their own.
    bool carried = true;
    for (pugi::xml_node other = change.next_sibling(); other; other = other.next_sibling())
        carried = carried && std::string_view(other.name()) == "Modify";
    const bool sent = change && carried && std::string_view(change.name()) == operation &&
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
    if (transactionsBack != kAnyTransactionsBack && sentBack != transactionsBack)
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

std::shared_ptr<IRuzDocument> HostRoad::OpenDocument() {
    const auto map = DrawingMap();
    return map ? InterfaceCast<IRuzDocument>(ProxyUtilities::FindRUZObject(engine_, map->ClientId())) : nullptr;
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

std::shared_ptr<IRuzObject> HostRoad::Edited(const std::string& serverReference, const char* what) {
    if (serverReference.empty()) return nullptr;
    const auto object = DrawnItem(serverReference);
    if (!object) Fail(std::string(what) + " " + serverReference + " is not drawn");
    return object;
}

std::vector<std::string> HostRoad::References(const std::vector<std::shared_ptr<IRuzObject>>& objects) {
    std::vector<std::string> references;
    references.reserve(objects.size());
    for (const auto& object : objects)
        if (std::string reference = ServerIdOf(object); !reference.empty()) references.push_back(std::move(reference));
    return references;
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

// The engine applies a transform before the object's placement, in the object's own axes: a drag
// across the sheet goes there through the placement and back (a turned arrow would go the other way).
void HostRoad::Shift(const std::shared_ptr<IRuzObject>& object, double dx, double dy) {
    const auto shift = RequireObject(engine_->GeometryServices()).CreateTransform();
    shift->SetTranslation(dx, dy);
    const auto graphic = RuzAs<IRuzGraphic>(object);
    const auto placement = graphic->GetTransform();
    graphic->Transform(placement->Product(shift)->Product(placement->Inverse()));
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
    // By length, then text: references that are numbers in numeric order. Each asked once.
    std::vector<std::pair<std::string, std::shared_ptr<IRuzObject>>> keyed;
    keyed.reserve(drawn.size());
    for (auto& object : drawn) keyed.emplace_back(ServerIdOf(object), std::move(object));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& left, const auto& right) {
        return std::pair(left.first.size(), std::string_view(left.first)) <
               std::pair(right.first.size(), std::string_view(right.first));
    });
    for (size_t index = 0; index < keyed.size(); ++index) drawn[index] = std::move(keyed[index].second);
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
    if (options.ScriptFile.empty()) return RunHostRoad(options, out, nullptr);
    std::unique_ptr<FileScript> script;
    try {
        script = FileScript::Read(options.ScriptFile);
    } catch (const std::runtime_error& error) {
        out << error.what() << '\n';
        return 2;
    }
    return RunHostRoad(options, out, script.get());
}

int RunHostRoad(const HostOptions& options, std::ostream& out, ScriptSource* script) {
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
    return HostRoad(options, out, platform, *server, script).Run();
}
