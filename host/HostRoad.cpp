#include "host/HostRoad.h"
#include "host/HostRoadSteps.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <unistd.h>

#include <pugixml.hpp>

#include "UserServiceInclude/library/HXNames.h"
#include "UserServiceInclude/ports/PlatformPorts.h"
#include "annotations/MHXAttachData.h"
#include "app/CHXDwgApp.h"
#include "core/DocumentUtilities.h"
#include "core/HXAnnotationMaps.h"
#include "core/ProxyUtilities.h"
#include "core/SymbolUtilities.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/TextCase.h"
#include "foundation/trace/TraceLog.h"
#include "host/EmbeddedServer.h"
#include "host/EquipmentContract.h"
#include "host/GluedAnnotation.h"
#include "host/HostFiles.h"
#include "host/HostPlatform.h"
#include "host/HostUserInterface.h"
#include "host/ItemContract.h"
#include "host/ServedDrawing.h"
#include "host/ServerTranscript.h"
#include "layers/CLayerSvcs.h"
#include "platform/clienttools/ClientLibrary.h"
#include "platform/components/OutsideComponents.h"
#include "platform/engine/EngineApplication.h"
#include "platform/engine/EngineDocument.h"
#include "platform/os/AllocatorSettings.h"
#include "workspace/CHXDwgWorkspace.h"
#include "workspace/SvrAbort.h"

namespace fs = std::filesystem;

namespace {

const char* const kPrivileges[] = {"DRAWING_APPLICATION_AUTHOR", "DRAWING_APPLICATION_READER"};
// The document reference's fields are separated by character 4: reference, status, load mode.
constexpr char kFieldSeparator = '\x04';
constexpr char kBatchedLoadMode[] = "1";
// The error the embedded server ends a refused transaction with.
constexpr int32_t kTransactionAborted = 1;
constexpr char kTransactionMethod[] = "DwgAppDiagram::Modify";

std::string LineText(double x1, double y1, double x2, double y2) {
    char text[128];
    std::snprintf(text, sizeof text, "(%g, %g) to (%g, %g)", x1, y1, x2, y2);
    return text;
}

// A served line's geometry as the host prints a drawn one.
std::string ServedGeometry(const std::string& item) {
    pugi::xml_document document;
    document.load_string(item.c_str());
    const pugi::xml_node line = document.document_element().child("Primitive").child("Line2d");
    return LineText(line.attribute("x1").as_double(), line.attribute("y1").as_double(), line.attribute("x2").as_double(),
                    line.attribute("y2").as_double());
}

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

}  // namespace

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
    std::string reference = drawing_.Reference() + kFieldSeparator + drawing_.Status();
    const bool batched = options_.ServesGenerated();
    if (batched) reference += std::string(1, kFieldSeparator) + kBatchedLoadMode;
    out_ << "opening drawing " << drawing_.Reference() << (batched ? " in batches" : "") << '\n';
    const auto started = std::chrono::steady_clock::now();
    application_->OpenDrawing(Variant(reference));
    if (batched) DeliverAndIdle(true);
    ShowEngineChanges();
    const auto map = DrawingMap();
    const auto document = map ? InterfaceCast<IRuzDocument>(
                                    ProxyUtilities::FindRUZObject(engine_, map->ClientId()))
                              : nullptr;
    if (!document) {
        Fail("drawing " + drawing_.Reference() + " not opened");
        return nullptr;
    }
    const auto proxy = InterfaceCast<IHXDocument>(application_->NewProxyFromObject(document));
    // A status that is no number was reported by the library as it loaded the drawing; it is shown as it is.
    const std::string status = proxy->Status();
    const std::string statusName =
        TryOr(status, [&] { return DocumentUtilities::RevisionStatusName(Variant(status).ToInt32()); });
    out_ << "opened drawing " << proxy->DiagramId() << " (" << statusName << "): " << proxy->DiagramName() << '\n';
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const size_t lines = Lines(*document->ActiveSheet()).size();
    itemsOpened_ = drawing_.ItemCount();  // the items themselves, without the parts they bring
    char rate[200];
    std::snprintf(rate, sizeof rate, "loaded %zu lines in %.3f s (%.0f items per second)\n", lines, seconds,
                  seconds > 0 ? static_cast<double>(lines) / seconds : 0.0);
    out_ << rate;
    std::snprintf(rate, sizeof rate, "opened %zu items in %.3f s (%.0f items per second)", itemsOpened_, seconds,
                  seconds > 0 ? static_cast<double>(itemsOpened_) / seconds : 0.0);
    out_ << rate;
    if (options_.ServesGenerated() && itemsOpened_ > 0)
        out_ << "; resident memory " << AllocatorSettings::ResidentBytes() / itemsOpened_ << " bytes per item";
    out_ << '\n';
    return document;
}

// Every line must be a tagged item of the server, in the drawing's map and on its category layer.
bool HostRoad::CheckLines(const std::shared_ptr<IRuzDocument>& document) {
    size_t good = 0;
    const auto lines = Lines(*document->ActiveSheet());
    for (const auto& line : lines) {
        const auto item = ItemOf(line);
        if (item && item->ProxyType() == ProxyTypes::AnnotationItem && KeepsItemContract(item) &&
            IsMapped(item->ServerId(), line) && OnCategoryLayer(line))
            ++good;
        else
            Fail("line " + ProxyUtilities::RUZPath(line) + " is not a drawn item of the server");
    }
    out_ << "lines tagged as items of the server, mapped and on their category layers: " << good << " of "
         << lines.size() << '\n';
    return good == lines.size();
}

void HostRoad::DrawLine(const std::shared_ptr<IRuzSheet>& sheet) {
    out_ << "edit: draw a line\n";
    const auto line = RuzAs<IRuzLine>(RequireObject(InterfaceCast<EngineObject>(sheet)).Add(ruzLine2d));
    line->SetStartPoint(0, -10);
    line->SetEndPoint(30, -10);
    EndEdit();
    pugi::xml_document request;
    CheckRequest(request, "Construct", "ClientId");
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
    out_ << "edit: move line " << ServerIdOf(line) << '\n';
    Shift(line, 5, 5);
    const std::string moved = Geometry(line);
    EndEdit();
    pugi::xml_document request;
    CheckRequest(request, "Modify", "ServerReference");
    DeliverAndIdle();
    out_ << "moved line lies at " << Geometry(line) << '\n';
    if (Geometry(line) != moved) Fail("the moved line does not lie where the reply puts it");
}

std::shared_ptr<IRuzDocument> HostRoad::RefusedMove(const std::shared_ptr<IRuzObject>& line) {
    const std::string reference = ServerIdOf(line);
    out_ << "edit: move line " << reference << ", which the server refuses\n";
    server_.RefuseNextTransaction(kTransactionAborted, "Transaction aborted: line " + reference + " is locked by another user");
    Shift(line, 0, 7);
    EndEdit();
    pugi::xml_document request;
    CheckRequest(request, "Modify", "ServerReference");
    const size_t dialogs = platform_.DialogsShown();
    DeliverAndIdle();  // the refusal runs the transaction-abort command, which asks the user
    if (platform_.DialogsShown() != dialogs + 1) Fail("the refused transaction was not shown to the user once");
    const auto map = DrawingMap();
    const auto document = map ? InterfaceCast<IRuzDocument>(ProxyUtilities::FindRUZObject(engine_, map->ClientId()))
                              : nullptr;
    out_ << "after the refusal the drawing is " << (document ? "open again" : "closed") << '\n';
    if (!document) {
        if (!EqualsIgnoringCase(TrimBlanks(options_.AbortAnswer), "Close Drawing")) Fail("the drawing was not re-loaded");
        return nullptr;
    }
    CheckMatchesServer(document);
    return document;
}

// The drawing's symbols come from the host's symbol library, found under it by a
// relative path or by their file name alone, without troubling the user.
void HostRoad::CheckSymbols(const std::shared_ptr<IRuzDocument>& document, size_t messages) {
    size_t good = 0;
    const auto symbols = Drawn(*document->ActiveSheet(), ruzSymbol2d);
    for (const auto& symbol : symbols) {
        const auto item = ItemOf(symbol);
        if (item && KeepsItemContract(item) && IsMapped(item->ServerId(), symbol) &&
            !RuzAs<IRuzSymbol>(symbol)->SourceDoc().empty())
            ++good;
        else
            Fail("symbol " + ProxyUtilities::RUZPath(symbol) + " is not a drawn item of the server");
    }
    out_ << "symbols placed from the symbol library: " << good << " of " << symbols.size() << ", "
         << messages << " messages shown\n";
    if (messages > 0) Fail("a symbol of the library was not found where the drawing says");
}

std::shared_ptr<IRuzObject> HostRoad::CheckEquipment(const std::shared_ptr<IRuzDocument>& document) {
    std::shared_ptr<IRuzObject> first;
    for (const auto& symbol : Drawn(*document->ActiveSheet(), ruzSymbol2d)) {
        const auto item = ItemOf(symbol);
        if (!item || !IsEquipmentKind(item->ProxyType())) continue;
        if (!first && item->ProxyType() == ProxyTypes::EquipmentItem) first = symbol;
        bool kept = false;
        out_ << DescribeEquipment(*application_, symbol, platform_.Components().PopUp(), kept) << '\n';
        if (!kept) Fail("equipment " + item->ServerId() + " does not keep the equipment's contract");
    }
    return first;
}

void HostRoad::CheckAttachRecord(const std::shared_ptr<IRuzObject>& equipment) {
    if (!equipment) return;
    bool kept = false;
    const std::string note = application_->Workspace()->Path() + "\\Note.sym";
    out_ << GlueAndCarryRecord(application_, equipment, "Inlet", note, kept) << '\n';
    if (!kept) Fail("the attach record of a note glued to equipment did not come back whole");
}

std::shared_ptr<IRuzObject> HostRoad::CheckAnnotations(const std::shared_ptr<IRuzDocument>& document) {
    std::shared_ptr<IRuzObject> first;
    for (const auto& symbol : Drawn(*document->ActiveSheet(), ruzSymbol2d)) {
        const auto item = ItemOf(symbol);
        const auto label = SymbolUtilities::ParentSmartLabel(symbol);
        if (!item || item->ProxyType() != ProxyTypes::AnnotationItem || !label) continue;
        AttachData record;
        MHXAttachData::NewAttachData(record);
        MHXAttachData::GetAssemblyRef(symbol, record);
        out_ << "annotation " << item->ServerId() << " hangs on " << record.ServerReference << " at "
             << (record.PartName.IsNull() ? "(no definition)" : record.PartName.ToText()) << " in a smart label, leaders: "
             << label->LeaderCount() << '\n';
        if (!first) first = symbol;
    }
    return first;
}

void HostRoad::MoveAnnotation(const std::shared_ptr<IRuzObject>& annotation) {
    out_ << "edit: move annotation " << ServerIdOf(annotation) << '\n';
    Shift(annotation, 0, 5);
    EndEdit();
    pugi::xml_document request;
    const pugi::xml_node sent = CheckRequest(request, "Modify", "ServerReference", "annotation");
    const std::string owner = sent.child("AssemblyReference").attribute("ServerReference").value();
    const bool symbol = static_cast<bool>(sent.child("SubClass").child("Symbol"));
    out_ << "the annotation is sent hanging on " << (owner.empty() ? "nothing" : owner) << (symbol ? ", as a symbol" : "")
         << '\n';
    if (owner.empty() || !symbol) Fail("the moved annotation was not sent with where it hangs and what it is");
    DeliverAndIdle();
}

void HostRoad::CheckMatchesServer(const std::shared_ptr<IRuzDocument>& document) {
    size_t matching = 0;
    const auto lines = Lines(*document->ActiveSheet());
    const size_t symbols = Drawn(*document->ActiveSheet(), ruzSymbol2d).size();
    for (const auto& line : lines) {
        const std::string reference = ServerIdOf(line);
        const auto served = reference.empty() ? std::nullopt : drawing_.Item(reference);
        if (served && IsMapped(reference, line) && line->Layer() != HXNames::PendingLayer &&
            Geometry(line) == ServedGeometry(*served))
            ++matching;
        else
            Fail("line " + ProxyUtilities::RUZPath(line) + " does not match the server's " +
                 (reference.empty() ? "(no reference)" : reference));
    }
    size_t matchingPipes = 0;
    const auto connectors = Connectors(*document->ActiveSheet());
    for (const auto& connector : connectors) {
        const std::string reference = ServerIdOf(connector);
        if (IsMapped(reference, connector) && MatchesServer(connector)) ++matchingPipes;
        else Fail("pipe " + (reference.empty() ? ProxyUtilities::RUZPath(connector) : reference) + " does not match the server's");
    }
    const size_t labels = Labels(*document->ActiveSheet()).size();
    // Graphics other than lines (the server's copy of those is not compared) lie on the sheet itself;
    // a label's leaders there are no items.
    size_t graphics = 0;
    const auto objects = document->ActiveSheet()->DrawingObjects();
    for (int32_t position = 1; position <= objects->Count(); ++position) {
        const auto object = objects->Item(position);
        const int32_t kind = object->Type();
        graphics += (kind == ruzLineString2d || kind == ruzArc2d || kind == ruzTextBox) && ItemOf(object) ? 1 : 0;
    }
    out_ << "lines as the server has them: " << matching << " of " << lines.size() << ", pipes " << matchingPipes << " of "
         << connectors.size() << ", with " << symbols << " symbols, " << labels << " labels and " << graphics
         << " other graphics (the server has " << drawing_.ItemCount() << " items)\n";
    if (lines.size() + connectors.size() + symbols + labels + graphics != drawing_.ItemCount())
        Fail("the drawing does not hold every item the server has");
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