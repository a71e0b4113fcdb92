#include "workspace/pipebrowser/PipeHighlighter.h"

#include <optional>
#include <string_view>

#include "UserServiceInclude/library/HXNames.h"
#include "UserServiceInclude/library/IHXPipeBrowser.h"
#include "core/EventHandlerSuspension.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/ScopeGuard.h"
#include "workspace/ServerCallBuilder.h"
#include "workspace/pipebrowser/PipeBrowserProtocol.h"
#include "xml/Kelvantor_XML_DTD.h"
#include "xml/XML_IO.h"

namespace {

constexpr char kClass[] = "HXPipe";

// Names and values of the highlight replies that the vocabulary does not hold. They are the server
// protocol and are compared exactly: do not change them.
constexpr char kOid[] = "OID";
constexpr char kX[] = "X";
constexpr char kY[] = "Y";
constexpr char kColour[] = "Color";
constexpr char kPipeline[] = "Pipeline";
constexpr std::string_view kPipeMaking = "PipeMaking";
constexpr std::string_view kRed = "Red";
constexpr std::string_view kGreen = "Green";
constexpr std::string_view kLabelOn = "on";
constexpr std::string_view kBranch = "Branch";

// Layers the editor keeps for items not yet on the server and for markup; their objects never move.
constexpr std::string_view kPendingLayer = HXNames::PendingLayer;
constexpr std::string_view kMarkupLayer = "_Markup";

// Highlight layers are stored with the drawings, named "_Highlight" and a colour name or number:
// the names and colours must not change.
struct LayerColour {
    std::string_view Name;
    int32_t Colour;  // red in the low byte
};
constexpr LayerColour kLayerColours[] = {
    {"GREEN", 65280}, {"YELLOW", 65535}, {"BROWN", 32896}, {"BLUE", 16711680}};
constexpr int32_t kOtherLayerColour = 255;
constexpr char kGreenLayer[] = "GREEN";
constexpr char kBrownLayer[] = "BROWN";

std::string PipeHighlightLayerName(std::string_view colour) { return "_Highlight" + std::string(colour); }

// The editor's command that settles the drawings the highlight has just opened: the editor's number.
constexpr int32_t kDrawingsOpenedCommand = 57652;
// The editor's zoom option for fitting the view to the selection.
constexpr int16_t kZoomMode = 10;

// How an item's name is written in pipe-making mode: the editor's font, size and placement codes.
constexpr char kLabelFont[] = "arial";
constexpr double kLabelSize = 10.0;
constexpr int32_t kRedLabel = 255;
constexpr int32_t kGreenLabel = 32768;
constexpr int32_t kLabelAlignment = 4;
constexpr int32_t kLabelPlacement = 9;

struct Point {
    double X = 0;
    double Y = 0;
};

struct Area {
    double XMin = 0, YMin = 0, XMax = 0, YMax = 0;
};

std::string Attribute(const pugi::xml_node& node, const char* name) { return node.attribute(name).value(); }

Point ReadPoint(const pugi::xml_node& node) {
    return {XML_IO::XMLReadDbl(Attribute(node, kX)), XML_IO::XMLReadDbl(Attribute(node, kY))};
}

std::shared_ptr<IRuzWindow> FirstWindow(IRuzDocument& document) { return RuzRequire(document.Windows()).Item(1); }

// The layer of that name on the document's active sheet, made with the colour when missing; a layer
// found keeps its colour. Failures are silent: the layer found or made so far, or nothing, which
// fails where it is used.
std::shared_ptr<IRuzLayer> FindOrAddLayer(IRuzDocument& document, const std::string& name, int32_t colour) {
    std::shared_ptr<IRuzLayer> layer;
    TryOr(false, [&] {
        const auto layers = RuzRequire(document.ActiveSheet()).Layers();
        layer = TryOr(std::shared_ptr<IRuzLayer>(), [&] { return RuzRequire(layers).Item(name); });
        if (layer) return true;
        layer = RuzRequire(layers).Add(name);
        layer->SetColor(colour);
        return true;
    });
    return layer;
}

std::shared_ptr<IRuzLayer> GetColourLayer(IRuzDocument& document, std::string_view colourName) {
    int32_t colour = kOtherLayerColour;
    for (const LayerColour& known : kLayerColours)
        if (known.Name == colourName) colour = known.Colour;
    return FindOrAddLayer(document, PipeHighlightLayerName(colourName), colour);
}

// The layer of the editor's own highlight colour.
std::shared_ptr<IRuzLayer> GetHighlightLayer(IRuzApplication& engine, IRuzDocument& document) {
    return TryOr(std::shared_ptr<IRuzLayer>(), [&] {
        const int32_t colour = engine.HighlightColor();
        return FindOrAddLayer(document, PipeHighlightLayerName(std::to_string(colour)), colour);
    });
}

bool OnKeptLayer(IRuzObject& object) {
    const std::string layer = object.Layer();
    return layer == kPendingLayer || layer == kMarkupLayer;
}

void ExpandRectToInclude(const std::shared_ptr<IRuzObject>& object, Area& area) {
    TrapStep("ExpandRectToInclude", [&] {
        Area range;
        RuzAs<IRuzGraphic>(object)->Range(range.XMin, range.YMin, range.XMax, range.YMax);
        if (range.XMin < area.XMin) area.XMin = range.XMin;
        if (range.YMin < area.YMin) area.YMin = range.YMin;
        if (range.XMax > area.XMax) area.XMax = range.XMax;
        if (range.YMax > area.YMax) area.YMax = range.YMax;
    });
}

// The box round the selection, a little larger so that nothing touches the window's edge; the
// area as it came in, widened, for an empty selection.
void SelectSetRange(IRuzSelectSet& selection, Area& area) {
    TrapStep("HXPipe::SelectSetRange", [&] {
        const int32_t count = selection.Count();
        for (int32_t position = 1; position <= count; ++position) {
            const auto object = selection.Item(position);
            if (position == 1)
                RuzAs<IRuzGraphic>(object)->Range(area.XMin, area.YMin, area.XMax, area.YMax);
            else
                ExpandRectToInclude(object, area);
        }
        area.XMin -= 0.01;
        area.YMin -= 0.01;
        area.XMax += 0.01;
        area.YMax += 0.01;
    });
}

// Fits the window to the selection unless it shows the whole of it already; true when it zoomed.
bool ViewSelectSet(IRuzWindow& window, IRuzSelectSet& selection) {
    return Trap("ViewSelectSet", false, [&] {
        Area area;
        SelectSetRange(selection, area);
        int32_t left = 0, bottom = 0, right = 0, top = 0;
        window.PointToPixel(area.XMin, area.YMin, left, bottom);
        window.PointToPixel(area.XMax, area.YMax, right, top);
        const int32_t height = window.Height();
        const int32_t width = window.Width();
        if (bottom <= height && right <= width && top >= 0 && left >= 0) return false;
        window.ZoomArea(area.XMin, area.YMin, area.XMax, area.YMax, kZoomMode);
        return true;
    });
}

// A new waited call of the method for the object with that server reference; nothing, and no call,
// while the session is not open.
std::shared_ptr<IHXDataServiceCall> Ask(const std::weak_ptr<CHXDwgWorkspace>& workspace, const char* method,
                                        const Variant& reference) {
    auto call = PipeBrowserProtocol::NewCall(workspace, method);
    if (!call) return nullptr;
    PipeBrowserProtocol::WriteObjectRequest(*call, reference);
    ServerCallBuilder::Execute(*call, ServerCallBuilder::Execution::Waited);
    return call;
}

// The open engine document of the drawing with that diagram id; nothing when none is open. A
// document without a document proxy (one not from the server) is no drawing of the server's.
std::shared_ptr<IRuzDocument> FindOpenDocument(IHXDwgApp& app, IRuzApplication& engine, const std::string& oid) {
    const auto documents = engine.Documents();
    IHXDwgProxyFactory& factory = RequireObject(app.ProxyFactory(), kClass);
    const int32_t count = RuzRequire(documents).Count();
    for (int32_t position = 1; position <= count; ++position) {
        const auto document = RuzAs<IRuzDocument>(documents->Item(position));
        const auto proxy = QueryInterface<IHXDocument>(factory.NewProxyFromObject(document));
        if (proxy && proxy->DiagramId() == oid) return document;
    }
    return nullptr;
}

// Opens the drawings of the reply's "Document" children that are not open, and lets the editor
// settle them. Gives the last diagram id read, "" when there is none.
std::string OpenMissingDrawings(IHXDwgApp& app, IRuzApplication& engine, const pugi::xml_node& root) {
    std::string oid;
    bool opened = false;
    for (const pugi::xml_node& child : root.children(XML_DTD.sDocument)) {
        oid = Attribute(child, kOid);
        if (FindOpenDocument(app, engine, oid)) continue;
        RequireObject(app.Drawings(), kClass).OpenDrawing(Variant(oid + " 1"));
        opened = true;
    }
    if (opened) engine.RunCommand(kDrawingsOpenedCommand);
    return oid;
}

// What the items of the reply are highlighted with on one drawing.
struct DrawingPass {
    IHXDwgApp& App;
    IHXDocument& Drawing;
    IRuzSelectSet& Selection;
    int32_t DocumentId;
    std::string Oid;  // the drawing's diagram id as the reply names it
    bool PipeMaking;
    std::shared_ptr<IRuzLayer> First;
    std::shared_ptr<IRuzLayer> Second;
    IRuzDynamicsDisplay* Display;  // pipe-making only
};

// The layer an item's object moves to; nothing when it stays where it is.
const std::shared_ptr<IRuzLayer>* TargetLayer(const DrawingPass& on, std::string_view colour,
                                              std::string_view pipeline) {
    if (!on.PipeMaking) return pipeline == kBranch ? &on.Second : &on.First;
    if (colour == kRed) return &on.Second;
    if (colour == kGreen) return &on.First;
    return nullptr;
}

Point OriginOf(const std::shared_ptr<IRuzObject>& object) {
    Point origin;
    RuzAs<IRuzSymbol>(object)->GetOrigin(origin.X, origin.Y);
    return origin;
}

void HighlightReplyItem(const DrawingPass& on, const pugi::xml_node& item) {
    if (on.PipeMaking) {
        const std::string drawing = Attribute(item, XML_DTD.sDocument);
        if (!drawing.empty() && drawing != on.Oid) return;
    }
    const std::string element = item.name();
    const std::string name = Attribute(item, XML_DTD.sName);
    const std::string reference = Attribute(item, XML_DTD.sServerId);
    const std::string colour = on.PipeMaking ? Attribute(item, kColour) : "";
    const bool labelled = on.PipeMaking && Attribute(item, XML_DTD.sLabel) == kLabelOn;
    const std::string pipeline = on.PipeMaking ? "" : Attribute(item, kPipeline);

    // Only a label needs the position; an item whose object is not drawn here has none.
    std::optional<Point> at;
    if (reference.empty()) {
        if (labelled) at = ReadPoint(item);
    } else if (const auto object = on.Drawing.FindDrawingObject(reference)) {
        on.Selection.Add(object);
        if (element == PipeBrowserProtocol::kItemElements[PipeItemKind::Connection - 1])
            on.App.AddHighlightedItem(on.DocumentId, Variant(reference).ToInt32());
        if (!OnKeptLayer(*object)) {
            if (const auto* layer = TargetLayer(on, colour, pipeline))
                object->SetLayer(RequireObject(*layer, kClass).Name());
        }
        if (labelled) at = element == XML_DTD.sConnector ? ReadPoint(item) : OriginOf(object);
    }
    if (!labelled || !at) return;
    on.Display->AddText(at->X, at->Y, 0.0, name, kLabelFont, kLabelSize, true, false, false,
                        colour == kRed ? kRedLabel : kGreenLabel, kLabelAlignment, kLabelPlacement);
}

// Switches the document's constraint calculation back on where a failure left it off; that
// failure is the one reported, so a failure here is not.
void CalculateOnQuietly(IRuzDocument& document) {
    TryOr(false, [&] {
        document.SetConstraintCalculation(true);
        return true;
    });
}

}  // namespace

// One pipe highlight: the application and engine it works with and the server's reply.
struct PipeHighlighter::Pass {
    IHXDwgApp& App;
    IRuzApplication& Engine;
    pugi::xml_node Root;
    bool PipeMaking;
};

void PipeHighlighter::HighlightPipe(const std::shared_ptr<IHXDwgApp>& app,
                                    const std::weak_ptr<CHXDwgWorkspace>& workspace, const std::string& reference) {
    TrapStep("HXPipe::HighlightPipe", [&] {
        const ScopeGuard releaseRequest([&] { highlightRequest_.reset(); });
        highlightRequest_ = Ask(workspace, PipeBrowserProtocol::kHighlightPipe, Variant(reference));
        if (!highlightRequest_) return;

        IHXDwgApp& application = RequireObject(app, kClass);
        const auto engine = application.RUZApplication();
        const auto events = application.EventManager();
        const EventHandlerSuspension quiet(RequireObject(events, kClass));

        const XmlDocumentPtr reply = ParseXml(highlightRequest_->ResponseText());
        const pugi::xml_node root = reply ? reply->document_element() : pugi::xml_node();
        if (!root) return;  // nothing to show

        const Pass pass{application, RuzRequire(engine), root, Attribute(root, XML_DTD.sMode) == kPipeMaking};
        const bool activeOnly = std::string_view(root.first_child().name()) != XML_DTD.sDocument;
        const std::string lastOid = OpenMissingDrawings(application, pass.Engine, root);
        if (activeOnly) {
            // A reply that does not start with its drawings is about the active drawing alone.
            if (!root.first_child()) return;
            if (const auto document = pass.Engine.ActiveDocument()) HighlightDocument(pass, document, lastOid);
            return;
        }
        for (const pugi::xml_node& child : root.children(XML_DTD.sDocument)) {
            const std::string oid = Attribute(child, kOid);
            if (const auto document = FindOpenDocument(application, pass.Engine, oid))
                HighlightDocument(pass, document, oid);
        }
    });
}

void PipeHighlighter::HighlightDocument(const Pass& pass, const std::shared_ptr<IRuzDocument>& document,
                                        const std::string& oid) {
    pass.App.ClearHighlight(Variant(document));
    const auto display = pass.PipeMaking ? AddDisplay(pass.Engine, *document) : nullptr;

    std::shared_ptr<IRuzLayer> first, second;
    if (pass.PipeMaking) {
        first = GetColourLayer(*document, kGreenLayer);
        second = GetHighlightLayer(pass.Engine, *document);
    } else {
        first = GetHighlightLayer(pass.Engine, *document);
        second = GetColourLayer(*document, kBrownLayer);
    }

    document->SetConstraintCalculation(false);
    ScopeGuard calculation([&] { CalculateOnQuietly(*document); });
    const auto selection = document->SelectSet();
    RuzRequire(selection).RemoveAll();
    const auto proxy =
        QueryInterface<IHXDocument>(RequireObject(pass.App.ProxyFactory(), kClass).NewProxyFromObject(document));
    IHXDocument& drawing = RequireObject(proxy, kClass);

    const int32_t documentId = Variant(drawing.DiagramId()).ToInt32();
    const DrawingPass on{pass.App, drawing, *selection, documentId, oid, pass.PipeMaking, first, second, display.get()};
    for (const pugi::xml_node& item : pass.Root.children()) {
        if (std::string_view(item.name()) != XML_DTD.sDocument) HighlightReplyItem(on, item);
    }

    if (display) display->Show();
    ViewSelectSet(RuzRequire(FirstWindow(*document)), *selection);
    selection->RemoveAll();
    document->SetConstraintCalculation(true);
    calculation.Dismiss();
}

std::shared_ptr<IRuzDynamicsDisplay> PipeHighlighter::AddDisplay(IRuzApplication& engine, IRuzDocument& document) {
    if (displayCount_ >= kMaxDisplays)
        throw AutomationError(AutomationErrors::SubscriptOutOfRange, kClass, "Subscript out of range");
    const auto display = engine.AddDynamicsDisplay2d();
    RuzRequire(display);
    displays_[static_cast<size_t>(++displayCount_)] = display;
    display->BindWindow(FirstWindow(document));
    return display;
}

void PipeHighlighter::HighlightPipeItem(const std::shared_ptr<IHXDwgApp>& app,
                                        const std::weak_ptr<CHXDwgWorkspace>& workspace, int32_t id) {
    TrapStep("HXPipe::HighlightPipeItem", [&] {
        const ScopeGuard releaseRequest([&] { highlightRequest_.reset(); });
        highlightRequest_ = Ask(workspace, PipeBrowserProtocol::kHighlightPipeItem, Variant(id));
        if (!highlightRequest_) return;

        IHXDwgApp& application = RequireObject(app, kClass);
        const auto document = RuzRequire(application.RUZApplication()).ActiveDocument();
        if (!document) return;
        application.ClearHighlight(Variant(document));
        const auto layer = GetColourLayer(*document, kGreenLayer);

        // The highlight is the library's own change, not the user's: it must not be queued for the
        // server as modifications of the highlighted items.
        const auto events = application.EventManager();
        const EventHandlerSuspension quiet(RequireObject(events, kClass));
        document->SetConstraintCalculation(false);
        ScopeGuard calculation([&] { CalculateOnQuietly(*document); });
        const auto proxy =
            QueryInterface<IHXDocument>(RequireObject(application.ProxyFactory(), kClass).NewProxyFromObject(document));
        IHXDocument& drawing = RequireObject(proxy, kClass);
        const XmlDocumentPtr reply = ParseXml(highlightRequest_->ResponseText());
        const pugi::xml_node root = reply ? reply->document_element() : pugi::xml_node();
        if (!root) RaiseObjectVariableNotSet(kClass);
        for (const pugi::xml_node& item : root.children()) {
            const auto object = drawing.FindDrawingObject(Attribute(item, XML_DTD.sServerId));
            if (object && !OnKeptLayer(*object)) object->SetLayer(RequireObject(layer, kClass).Name());
        }
        document->SetConstraintCalculation(true);
        calculation.Dismiss();
    });
}

std::shared_ptr<IRuzLayer> PipeHighlighter::EditorHighlightLayer(IRuzApplication& engine, IRuzDocument& document) {
    return GetHighlightLayer(engine, document);
}

void PipeHighlighter::Clear() {
    for (int32_t position = 1; position <= displayCount_; ++position)
        displays_[static_cast<size_t>(position)]->Clear();
    displays_.fill(nullptr);
    displayCount_ = 0;
}
