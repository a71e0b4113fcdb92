/*
 * Applies one operation element of a server message at a time to the open drawing: the element's
 * children are walked, their tags are matched with the DTD names, and the ones that name objects
 * are looked up through the context before anything is done to them. Select, highlight and abort
 * operations trap their own failures, while compare and use-existing let theirs pass to the
 * caller. What a compare brings is written into containers of the highlighter, renewed by the
 * operation that fills them. The last aborted transaction is kept as an item, a text and an
 * answered flag; setting it opens the question, and closing the same drawing answers it.
 */
#include <functional>
#include <map>
#include <string>
#include <unordered_set>

#include "UserServiceInclude/engine/IRuzGraphics.h"
#include "UserServiceInclude/engine/IRuzViews.h"
#include "UserServiceInclude/library/IHXAnnotationItem.h"
#include "UserServiceInclude/library/IHXDocument.h"
#include "UserServiceInclude/library/IHXDwgApp.h"
#include "UserServiceInclude/library/IHXDwgDrawings.h"
#include "UserServiceInclude/library/IHXDwgEventMgmt.h"
#include "UserServiceInclude/library/IHXDwgProxyFactory.h"
#include "UserServiceInclude/ports/PlatformPorts.h"
#include "app/CollaboratorServices.h"
#include "app/DrawingHighlighter.h"
#include "app/DrawingRequests.h"
#include "app/ServerOperations.h"
#include "core/CDocConstraintExcursion.h"
#include "core/EventHandlerSuspension.h"
#include "core/HXContext.h"
#include "core/LibraryServices.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/ScopeGuard.h"
#include "foundation/automation/TextCase.h"
#include "layers/CLayerSvcs.h"
#include "workspace/ObjectSelection.h"
#include "xml/Kelvantor_XML_DTD.h"
#include "xml/XmlDom.h"

namespace {

// Handed over with the checks and errors below, so that a failure carries the application object's
// class name and not that of this helper class.
constexpr char kClass[] = "CHXDwgApp";

// Server protocol names, compared exactly.
constexpr char kCompared[] = "Compared";
constexpr char kReplaceObject[] = "ReplaceObject";
constexpr char kReplaceObjectMethod[] = "DwgAppDiagram::ReplaceObject";
constexpr char kFrom[] = "From";
constexpr char kTo[] = "To";
constexpr char kOID[] = "OID";

// A drawing reference's fields end with this character; a blank would let an empty status vanish
// and shift the drawing id into the load mode.
constexpr char kReferenceSeparator = '\x04';
constexpr char kCompareLoadMode[] = "0";

// A short reference and a full element both name an object. The tag is held as a string_view so
// that == compares the characters and not two pointers.
bool NamesObject(const pugi::xml_node& child) {
    const std::string_view tag = child.name();
    return tag == XML_DTD.sAnnotationRef || tag == XML_DTD.sAnnotationElement;
}

// Letter case does not matter here, unlike in the tag names. Without a Mode attribute the value is
// an empty text, so the operation adds to what is there.
bool IsReplaceMode(const pugi::xml_node& element) {
    return ToLowerAscii(element.attribute(XML_DTD.sMode).value()) == "replace";
}

// A missing attribute is false before any conversion is tried; only a value that is present goes
// through the Variant's text to Boolean rules.
bool AllFlag(const pugi::xml_node& element) {
    const pugi::xml_attribute all = element.attribute(XML_DTD.sAll);
    return all && Variant(std::string(all.value())).ToBoolean();
}

// A whole number attribute; a missing or non-numeric one fails as the conversion does.
int32_t LongAttribute(const pugi::xml_node& element, const char* name) {
    return Variant(std::string(element.attribute(name).value())).ToInt32();
}

template <typename Visit>
void ForEachElementChild(const pugi::xml_node& element, Visit&& visit) {
    // Text and comments between the elements are nodes too and are passed over. Only direct
    // children are visited, not what is nested in them.
    for (const pugi::xml_node& child : element.children())
        if (child.type() == pugi::node_element) visit(child);
}

// A screen position in pixels as twips; beyond 32 bits it fails with overflow (6) rather than wrap.
int32_t ScreenTwips(int32_t windowEdge, int32_t pixelInWindow, double twipsPerPixel) {
    // The sum is made in double, so adding two large 32-bit numbers cannot overflow before ToInt32
    // checks the range of the result.
    return Variant((static_cast<double>(windowEdge) + pixelInWindow) * twipsPerPixel).ToInt32();
}

// The engine object an operation's child names: by "ServerReference" through the document map, else
// by "ClientId"; nothing otherwise. Failures are reported and give nothing.
std::shared_ptr<IRuzObject> FindGraphic(HXContext& context, const pugi::xml_node& element) {
    return Trap("CHXDwgApp::FindGraphic", std::shared_ptr<IRuzObject>(), [&]() -> std::shared_ptr<IRuzObject> {
        // An element that has a server reference is looked up by that alone: when the lookup finds
        // nothing, the client id is not tried.
        if (const auto reference = element.attribute(XML_DTD.sServerId))
            return context.FindObjectByServerId(Variant(std::string(reference.value())));
        if (const auto clientId = element.attribute(XML_DTD.sClientId))
            return context.FindObjectByClientId(clientId.value());
        return nullptr;
    });
}

// The visitor is never handed a null object: a child that names none, or whose object is not
// found, is skipped and the walk goes on with the next.
void ForEachNamedObject(HXContext& context, const pugi::xml_node& element,
                        const std::function<void(const std::shared_ptr<IRuzObject>&)>& visit) {
    ForEachElementChild(element, [&](const pugi::xml_node& child) {
        if (!NamesObject(child)) return;
        if (const auto object = FindGraphic(context, child)) visit(object);
    });
}

// Each select-set edit reports its own failure and returns, so the next named object is still done.
void SelectAnnotation(IRuzDocument& document, const std::shared_ptr<IRuzObject>& object) {
    TrapStep("CHXDwgApp::SelectAnnotation", [&] { RuzRequire(document.SelectSet()).Add(object); });
}

void DeSelectAnnotation(IRuzDocument& document, const std::shared_ptr<IRuzObject>& object) {
    TrapStep("CHXDwgApp::DeSelectAnnotation", [&] {
        IRuzSelectSet& selection = RuzRequire(document.SelectSet());
        // Positions count from 1 and objects are matched by identity. The loop must end at the
        // first removal, since the count was read before it: with A, B, C selected, removing B at
        // 2 leaves two objects, and going on to position 3 would ask for one that is gone. An
        // object that is not selected changes nothing.
        const int32_t count = selection.Count();
        for (int32_t position = 1; position <= count; ++position) {
            if (selection.Item(position) != object) continue;
            selection.Remove(position);
            return;
        }
    });
}

void DeSelectAllAnnotation(IRuzDocument& document) {
    TrapStep("CHXDwgApp::DeSelectAllAnnotation", [&] { RuzRequire(document.SelectSet()).RemoveAll(); });
}

// Lets the user pick an undrawn server object of the class the item represents; True with `chosen`
// set to its server id when the user confirmed one. The list opens with its corner on the point
// (x, y) of the active window, which the window system places in screen twips. Failures pass on.
bool ChooseUndrawnObject(HXContext& context, IHXAnnotationItem& item, double x, double y, std::string& chosen) {
    IWindowSystem& screen = WindowSystemPort();
    const double acrossTwips = screen.TwipsPerPixelX();
    const double downTwips = screen.TwipsPerPixelY();
    const auto window = RuzRequire(context.RUZApplication()).ActiveWindow();
    int32_t column = 0;
    int32_t row = 0;
    // PointToPixel gives a pixel inside the window, so the window's own screen position has to be
    // added before the change to twips. With the window's left edge at 200, column 120 and 15
    // twips per pixel, left is (200 + 120) * 15 = 4800.
    RuzRequire(window).PointToPixel(x, y, column, row);
    const ScreenRectangle placed = screen.GetWindowRect(window->hwnd());
    const int32_t left = ScreenTwips(placed.Left, column, acrossTwips);
    const int32_t top = ScreenTwips(placed.Top, row, downTwips);
    // The list is narrowed to the class of the represented server object, so an item that
    // represents nothing fails here, before a list is shown.
    const std::string className = RequireObject(item.Represents(), kClass).ObjectType();
    return ObjectSelection::SelectUndrawnObject(context.IHXApplication(), className, left, top, chosen);
}

}  // namespace

void ServerOperations::OnSelectAnnotation(const std::shared_ptr<HXContext>& context,
                                          const std::shared_ptr<XmlNodeObject>& element) {
    TrapStep("CHXDwgApp::OnSelectAnnotation", [&] {
        const auto document = RequireObject(context, kClass).Document();
        // With no drawing open there is nothing to select in; the operation ends without a report.
        if (!document) return;
        const pugi::xml_node node = RequireObject(element, kClass).Node;
        // Emptying has to come before adding. If none of the named objects is found, a replace
        // therefore leaves the select set empty.
        if (IsReplaceMode(node)) DeSelectAllAnnotation(*document);
        ForEachNamedObject(*context, node, [&](const auto& object) { SelectAnnotation(*document, object); });
    });
}

void ServerOperations::OnDeSelectAnnotation(const std::shared_ptr<HXContext>& context,
                                            const std::shared_ptr<XmlNodeObject>& element) {
    TrapStep("CHXDwgApp::OnDeSelectAnnotation", [&] {
        const auto document = RequireObject(context, kClass).Document();
        if (!document) return;
        const pugi::xml_node node = RequireObject(element, kClass).Node;
        // All takes precedence: objects named beside it are not looked up.
        if (AllFlag(node)) return DeSelectAllAnnotation(*document);
        ForEachNamedObject(*context, node, [&](const auto& object) { DeSelectAnnotation(*document, object); });
    });
}

// Layer moves here are the library's own, never user edits. Calculation comes back on and the layer
// active before is made active again however this ends.
void ServerOperations::OnHighlightAnnotation(const std::shared_ptr<HXContext>& context,
                                             const std::shared_ptr<XmlNodeObject>& element) {
    TrapStep("CHXDwgApp::OnHighlightAnnotation", [&] {
        const auto document = RequireObject(context, kClass).Document();
        if (!document) return;
        const pugi::xml_node node = RequireObject(element, kClass).Node;
        // The three guards end in reverse order of their making. The former layer is thus
        // activated while notifications are still suspended and calculation is still off, and only
        // then do these two come back. Keep the order, or restoring the layer would be seen as a
        // layer change.
        const EventHandlerSuspension quiet(*application_.EventManager());
        CDocConstraintExcursion excursion;
        excursion.StartDisable(context->DocConstraints());
        const auto sheet = document->ActiveSheet();
        // Read before the layer services are asked for anything, so that it is the layer in use
        // before this operation.
        const auto before = RuzRequire(RuzRequire(sheet).Layers()).ActiveLayer();
        const ScopeGuard restoreLayer([&] {
            // The guard runs in a destructor, perhaps while another failure is on its way out; an
            // exception leaving it then would end the program.
            IgnoringFailure([&] {
                if (before) before->Activate();
            });
        });
        const auto services = library_.LayerServicesOf(sheet);
        CLayerSvcs& layers = RequireObject(services, kClass);
        if (IsReplaceMode(node)) layers.UnHighlighAll();
        DeSelectAllAnnotation(*document);
        // The layer in force changes as the children are read, so their order matters. For object
        // A, a colour of 255, then objects B and C, A goes onto the default highlight layer and B
        // and C onto the one for 255.
        auto layer = layers.HighlightLayer();
        ForEachElementChild(node, [&](const pugi::xml_node& child) {
            // Each child has a trap of its own, so a failure is reported and the next child is
            // still done. A colour that fails leaves the layer before it in force, because the
            // assignment is not reached.
            TrapStep("CHXDwgApp::OnHighlightAnnotation", [&] {
                if (NamesObject(child)) {
                    if (const auto object = FindGraphic(*context, child)) layers.Highlight(object, layer);
                } else if (std::string_view(child.name()) == XML_DTD.sColour) {
                    layer = layers.GetHighlightLayer(LongAttribute(child, XML_DTD.sValue), true);
                }
            });
        });
    });
}

void ServerOperations::OnUnHighlightAnnotation(const std::shared_ptr<HXContext>& context,
                                               const std::shared_ptr<XmlNodeObject>& element) {
    TrapStep("CHXDwgApp::OnUnHighlightAnnotation", [&] {
        const auto document = RequireObject(context, kClass).Document();
        if (!document) return;
        const pugi::xml_node node = RequireObject(element, kClass).Node;
        const auto services = library_.LayerServicesOf(document->ActiveSheet());
        CLayerSvcs& layers = RequireObject(services, kClass);
        {
            // The inner block bounds both guards: notifications and calculation are back before
            // InitialiseLayerGroups runs below it.
            const EventHandlerSuspension quiet(*application_.EventManager());
            CDocConstraintExcursion excursion;
            excursion.StartDisable(context->DocConstraints());
            if (AllFlag(node)) {
                layers.UnHighlighAll();
            } else {
                ForEachNamedObject(*context, node, [&](const auto& object) { layers.UnHighlight(object); });
            }
        }
        layers.InitialiseLayerGroups();
    });
}

void ServerOperations::OnAbortError(const std::shared_ptr<HXContext>&, const std::shared_ptr<XmlNodeObject>& element) {
    TrapStep("CHXDwgApp::OnAbortError", [&] {
        // An element without text gives an empty string, which is still reported.
        const std::string text = RequireObject(element, kClass).Node.text().get();
        ClientLibraryPort().CreateGlobals()->Report(text, "", services_.TitleText(),
                                                    RuzRequire(application_.RUZApplication()).hwnd());
    });
}

void ServerOperations::OnCompareDoc(const std::shared_ptr<HXContext>& context,
                                    const std::shared_ptr<XmlNodeObject>& element) {
    const pugi::xml_node compared = RequireObject(element, kClass).Node.child(XML_DTD.sDocument);
    // An element that names no drawing to compare opens nothing and is not a failure.
    if (!compared) return;
    const auto drawing =
        QueryInterface<IHXDocument>(proxies_.NewProxyFromObject(RequireObject(context, kClass).Document()));
    const std::string target = RequireObject(drawing, kClass).DiagramId();
    // The fields are the reference, the status, the load mode and the id of the context's drawing.
    // For reference 12, an empty status and target 7 they read 12, nothing, 0, 7: the load mode
    // stays third because each separator is written even when its field is empty.
    const std::string reference = std::string(compared.attribute(XML_DTD.sServerId).value()) + kReferenceSeparator +
                                  compared.attribute(XML_DTD.sStatus).value() + kReferenceSeparator + kCompareLoadMode +
                                  kReferenceSeparator + target;
    application_.Drawings()->OpenDrawing(Variant(reference));
}

void ServerOperations::OnComparedObjects(const std::shared_ptr<HXContext>&,
                                         const std::shared_ptr<XmlNodeObject>& element) {
    // The new container is taken before the children are read, so an element without references
    // leaves no pairs, and one that fails midway leaves the pairs read up to there.
    auto& pairs = services_.Highlighter().NewComparedObjects();
    ForEachElementChild(RequireObject(element, kClass).Node, [&](const pugi::xml_node& child) {
        if (std::string_view(child.name()) != XML_DTD.sAnnotationRef) return;
        const int32_t key = LongAttribute(child, XML_DTD.sServerId);
        const int32_t partner = LongAttribute(child, kCompared);
        // The emplace keeps the entry already there. If 10 is paired with 20 and then listed again
        // with 30, 10 stays with 20, the error passes to the caller and the later children are not
        // read.
        if (!pairs.emplace(key, partner).second)
            throw AutomationError(AutomationErrors::KeyAlreadyUsed, kClass,
                                  "This key is already associated with an element of this collection");
    });
}

void ServerOperations::OnHighlightDeleted(const std::shared_ptr<HXContext>&,
                                          const std::shared_ptr<XmlNodeObject>& element) {
    auto& deleted = services_.Highlighter().NewDeletedObjects();
    ForEachElementChild(RequireObject(element, kClass).Node, [&](const pugi::xml_node& child) {
        // The result of the insert is not looked at, so a reference listed twice is no failure
        // here, unlike among the compared pairs.
        if (std::string_view(child.name()) == XML_DTD.sAnnotationRef)
            deleted.insert(LongAttribute(child, XML_DTD.sServerId));
    });
}

// Each drawn item the server names may stand for an existing server object the user picks; the
// server then ties the item to it.
void ServerOperations::OnUseExisting(const std::shared_ptr<HXContext>& context,
                                     const std::shared_ptr<XmlNodeObject>& element) {
    HXContext& operation = RequireObject(context, kClass);
    ForEachElementChild(RequireObject(element, kClass).Node, [&](const pugi::xml_node& child) {
        if (std::string_view(child.name()) != XML_DTD.sObject) return;
        const auto object = operation.FindObjectByServerId(Variant(std::string(child.attribute(kOID).value())));
        // The returns in this visitor end one child only; the items after it are still offered to
        // the user.
        if (!object) return;
        const auto item = QueryInterface<IHXAnnotationItem>(proxies_.NewProxyFromObject(object));
        // An object whose proxy is not an annotation item represents no server object that could
        // be replaced.
        if (!item) return;
        double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
        // The middle of the range becomes the corner of the list: an item from 2 to 6 across has
        // it at 4.
        RuzAs<IRuzGraphic>(object)->Range(xmin, ymin, xmax, ymax);
        std::string chosen;
        if (!ChooseUndrawnObject(operation, *item, (xmin + xmax) / 2, (ymin + ymax) / 2, chosen)) return;
        // Reached only with a confirmed choice, so a cancelled list sends nothing. There is no
        // trap here: a failure ends the walk and leaves the remaining items unasked.
        ReplaceObject(RequireObject(item->Represents(), kClass).ServerId(), chosen);
    });
}

void ServerOperations::ReplaceObject(const std::string& from, const std::string& to) {
    using namespace DrawingRequests;
    // The callback writes the body of the request, one element with both ids as attributes. They
    // have to be added between opening and closing it, while it is the current element.
    SendCall(application_, kReplaceObjectMethod, Execution::NotWaited, [&](IHXDataServiceCall& call) {
        call.SetDrawingCall(true);
        call.BeginRequest();
        call.OpenElement(kReplaceObject);
        call.AddAttribute(kFrom, Variant(from));
        call.AddAttribute(kTo, Variant(to));
        call.CloseElement(kReplaceObject);
    });
}

void ServerOperations::GetLastTransactionAbort(Variant& item, std::string& text) const {
    item = abortItem_;
    text = abortText_;
}

void ServerOperations::SetLastTransactionAbort(const Variant& item, const std::string& text) {
    abortItem_ = item;
    abortText_ = text;
    // A Null item is how the record is cleared, so it counts as answered at once; any other item
    // opens the question anew, even for the same drawing.
    abortAnswered_ = item.IsNull();
}

// The abort's item stays: the abort dialog reads it back after the drawing closed.
bool ServerOperations::AbortUnanswered(const std::string& drawing) const {
    // The type is tested before the text is taken, so a Null or an object held as the item never
    // matches. The match is exact: "12 Pending" is not answered for by "12 pending" or by "12"
    // alone.
    return !abortAnswered_ && abortItem_.Type() == VariantType::String && abortItem_.ToText() == drawing;
}

void ServerOperations::DrawingClosed(const std::string& drawing) {
    // Only the flag changes, and the closing of another drawing leaves it as it was.
    if (AbortUnanswered(drawing)) abortAnswered_ = true;
}
