// Every layer move here is the library's own change: it runs with the handling of engine
// notifications off, so that none of it is queued as a user edit, and that handling is restored
// however the move ends.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "UserServiceInclude/library/IHXAnnotationItem.h"
#include "UserServiceInclude/library/IHXDocument.h"
#include "UserServiceInclude/library/IHXDwgApp.h"
#include "UserServiceInclude/library/IHXDwgEventMgmt.h"
#include "UserServiceInclude/library/IHXDwgProxyFactory.h"
#include "UserServiceInclude/library/IHXPipeBrowser.h"
#include "app/DrawingHighlighter.h"
#include "core/CDocConstraintExcursion.h"
#include "core/CHXRUZDocConstraints.h"
#include "core/EventHandlerSuspension.h"
#include "core/HXAnnotationMaps.h"
#include "core/LibraryServices.h"
#include "core/ProxyUtilities.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/ScopeGuard.h"
#include "layers/CLayerSvcs.h"
#include "workspace/CHXDwgWorkspace.h"
#include "workspace/ServerCallBuilder.h"
#include "workspace/pipebrowser/PipeBrowserProtocol.h"
#include "workspace/pipebrowser/PipeHighlighter.h"
#include "xml/Kelvantor_XML_DTD.h"
#include "xml/XmlDom.h"

namespace {

constexpr char kClass[] = "CHXDwgApp";

// The attribute of a highlight reply's child that names the drawing (its diagram id). Server
// protocol, compared exactly.
constexpr char kDocumentAttribute[] = "Document";

std::shared_ptr<IRuzDocument> AsDocument(const ObjectPtr& object) { return InterfaceCast<IRuzDocument>(object); }

// Decides both which objects get the selected-compare layer and which are put back from it, so the
// two moves stay in step.
bool CanMarkAsCompared(IRuzObject& object) {
    const int32_t type = object.Type();
    return type == ruzSymbol2d || type == ruzConnector2d;
}

// Highlight and mark-up layers keep their objects where they are.
bool OnKeptLayer(IRuzObject& object) {
    const std::string layer = object.Layer();
    return CLayerSvcs::IsPendingLayer(layer) || CLayerSvcs::IsMarkupLayer(layer);
}

// An open engine document of a server drawing, with its proxy.
struct OpenServerDrawing {
    std::shared_ptr<IRuzDocument> Document;
    std::shared_ptr<IHXDocument> Proxy;
};

}  // namespace

std::shared_ptr<IRuzApplication> DrawingHighlighter::Engine() const { return application_.RUZApplication(); }

void DrawingHighlighter::ClearHighlight(const Variant& document) {
    TrapStep("CHXDwgApp::IHXDwgApp_ClearHighlight", [&] {
        const auto engineDocument = document.IsObject() ? AsDocument(document.ToObject()) : nullptr;
        if (!engineDocument) throw AutomationError(AutomationErrors::InvalidArgument, kClass, "Invalid argument");
        const auto proxy = QueryInterface<IHXDocument>(proxies_.NewProxyFromObject(engineDocument));
        // The recorded items go before the layers are touched, so a failure in the layer work
        // leaves the drawing with no recorded items.
        highlighted_.Clear(RequireObject(proxy, kClass).DiagramId());
        QuietlyOnActiveSheetLayers(engineDocument, &CLayerSvcs::UnHighlighAll);
    });
}

void DrawingHighlighter::AddHighlightedItem(int32_t documentId, int32_t itemId) {
    // Both ids are kept as decimal text, 12 as "12". ClearHighlight drops the entry under the
    // proxy's DiagramId, so that must be the same text, without leading zeros.
    highlighted_.Add(std::to_string(documentId), std::to_string(itemId));
}

void DrawingHighlighter::UnhighlightItem(int32_t documentId, int32_t itemId) {
    // Works in two phases. UnhighlightItem(12, 345) only sets the mark, and only if 345 is
    // recorded for drawing 12; UnhighlightItem(0, 0) later clears the active drawing once, however
    // many items were touched, and does nothing while no mark is set.
    if (documentId != 0) {
        if (highlighted_.IsHighlighted(std::to_string(documentId), std::to_string(itemId))) highlightStale_ = true;
        return;
    }
    if (!highlightStale_) return;
    ClearHighlight(Variant(ObjectPtr(RuzRequire(Engine()).ActiveDocument())));
    highlightStale_ = false;
}

bool DrawingHighlighter::IsDeletedObject(int32_t serverReference) const {
    return deletedObjects_ && deletedObjects_->contains(serverReference);
}

void DrawingHighlighter::HighlightObject(int32_t serverReference) {
    TrapStep("CHXDwgApp::IHXDwgApp_HighlightObject", [&] {
        // Set up before the call exists, so the member is emptied on every way out, including the
        // early return for a closed session and a throw.
        const ScopeGuard dropCall([&] { highlightCall_.reset(); });
        highlightCall_ = PipeBrowserProtocol::NewCall(InterfaceCast<CHXDwgWorkspace>(application_.WorkSpace()),
                                                      PipeBrowserProtocol::kHighlightPipeItem);
        if (!highlightCall_) return;  // the session is not open
        PipeBrowserProtocol::WriteObjectRequest(*highlightCall_, Variant(serverReference));
        ServerCallBuilder::Execute(*highlightCall_, ServerCallBuilder::Execution::Waited);
        const XmlDocumentPtr reply = ParseXml(highlightCall_->ResponseText());
        // A null document gives an empty node, so it raises the same error as a document without a
        // root instead of passing for a reply that names no drawings.
        const pugi::xml_node root = reply ? reply->document_element() : pugi::xml_node();
        if (!root) RaiseObjectVariableNotSet(kClass);

        // The open drawings by diagram id, read once for the whole reply.
        IRuzApplication& engine = RuzRequire(Engine());
        // A multimap because two open documents may carry the same diagram id; equal_range then
        // returns both and each gets the highlight.
        std::multimap<std::string, OpenServerDrawing> drawings;
        const auto documents = engine.Documents();
        const int32_t count = RuzRequire(documents).Count();
        for (int32_t position = 1; position <= count; ++position) {
            const auto document = RuzAs<IRuzDocument>(documents->Item(position));
            auto proxy = QueryInterface<IHXDocument>(proxies_.NewProxyFromObject(document));
            if (!proxy) continue;
            // Read in its own statement: within one call the proxy could be moved away before
            // DiagramId is read from it.
            std::string diagramId = proxy->DiagramId();
            drawings.emplace(std::move(diagramId), OpenServerDrawing{document, std::move(proxy)});
        }

        for (const pugi::xml_node& child : root.children()) {
            // A child naming a drawing that is not open finds an empty range and is passed over.
            // If two children name the same drawing, the second clears the first, so only the
            // later object stays highlighted.
            const auto [first, last] = drawings.equal_range(child.attribute(kDocumentAttribute).value());
            for (auto match = first; match != last; ++match)
                HighlightInDrawing(match->second.Document, *match->second.Proxy,
                                   child.attribute(XML_DTD.sServerId).value());
        }
    });
}

// Each drawing shows one highlight at a time: whatever it showed before is cleared first.
void DrawingHighlighter::HighlightInDrawing(const std::shared_ptr<IRuzDocument>& document, IHXDocument& drawing,
                                            const std::string& serverReference) {
    ClearHighlight(Variant(ObjectPtr(document)));
    const auto layer = PipeHighlighter::EditorHighlightLayer(RuzRequire(Engine()), *document);
    const EventHandlerSuspension quiet(*application_.EventManager());
    document->CalculateOff();
    const auto object = drawing.FindDrawingObject(serverReference);
    // An unknown server reference or an object on a kept layer leaves the drawing with its old
    // highlight cleared and no new one. The layer is required only when there is an object to
    // move.
    if (object && !OnKeptLayer(*object)) object->SetLayer(RequireObject(layer, kClass).Name());
    document->CalculateOn();
}

void DrawingHighlighter::HighlightPipe(int32_t pipeId) {
    TrapStep("CHXDwgApp::IHXDwgApp_HighlightPipe", [&] {
        const auto pipe = FindPipe(pipeId, true);
        if (pipe) pipe->Highlight(library_.Application());
    });
}

void DrawingHighlighter::HighlightPipeItem(int32_t pipeId, int32_t itemId) {
    TrapStep("CHXDwgApp::IHXDwgApp_HighlightPipeItem", [&] {
        const auto pipe = FindPipe(pipeId, false);
        if (pipe) pipe->HighlightItem(library_.Application(), itemId);
    });
}

// Highlighting a whole pipe takes every listed pipe's highlight away, so it walks them all and a
// later match wins; an item's pipe is the first match. A pipe not listed is asked for and then
// appended.
std::shared_ptr<IHXPipe> DrawingHighlighter::FindPipe(int32_t pipeId, bool clearEveryPipe) {
    if (!application_.WorkSpace()) return nullptr;
    const auto browser = application_.PipeBrowser();
    if (!browser) return nullptr;
    IHXPipeCollection& pipes = RequireObject(browser->PipeCollection(), kClass);
    std::shared_ptr<IHXPipe> found;
    const int32_t count = pipes.Count();
    for (int32_t position = 1; position <= count; ++position) {
        const auto pipe = pipes.Item(Variant(position));
        // Clear comes before the id test so that the wanted pipe loses its old highlight too,
        // before the caller highlights it afresh. With pipes 7, 9, 7 and pipeId 7, true clears all
        // three and returns the third; false clears none and returns the first.
        if (clearEveryPipe) RequireObject(pipe, kClass).Clear();
        if (!RequireObject(pipe, kClass).IsIDMatch(pipeId)) continue;
        found = pipe;
        if (!clearEveryPipe) break;
    }
    if (found) return found;
    pipes.Add(pipeId);
    // Counted again because the new pipe is taken from the last position; positions start at 1, so
    // a count of 0 means there is none to return.
    const int32_t added = pipes.Count();
    return added > 0 ? pipes.Item(Variant(added)) : nullptr;
}

void DrawingHighlighter::HighlightComparedObject(bool selected) {
    const EventHandlerSuspension quiet(*application_.EventManager());
    TryOr(false, [&] {
        // The old partner is put back before the new selection is looked at, so no earlier mark
        // lingers when the selection is empty, multiple or unpaired. Its id is forgotten also when
        // the object can no longer be found.
        if (!comparedPartner_.empty()) {
            const auto previous = ProxyUtilities::FindRUZObject(Engine(), comparedPartner_);
            if (previous && CanMarkAsCompared(*previous)) previous->SetLayer(CLayerSvcs::kCompareLayer);
            comparedPartner_.clear();
        }
        if (!selected || !comparedObjects_) return true;
        const auto selection = RuzRequire(Engine()).SelectSet();
        if (RuzRequire(selection).Count() != 1) return true;

        const auto item = QueryInterface<IHXAnnotationItem>(proxies_.NewProxyFromObject(selection->Item(1)));
        // The pairs are looked up one way. With a pair 101 to 202, selecting item 101 fetches
        // entry "202" from the active drawing's annotation map; selecting 202 finds nothing unless
        // it is a key itself.
        const auto pair = comparedObjects_->find(Variant(RequireObject(item, kClass).ServerId()).ToInt32());
        if (pair == comparedObjects_->end()) return true;
        const auto active = QueryInterface<IHXDocument>(proxies_.NewProxyFromObject(Engine()->ActiveDocument()));
        IHXDocument& drawing = RequireObject(active, kClass);
        const auto map = library_.GetDocumentAnnotationMap(drawing.DiagramId(), drawing.Status());
        const auto entry = RequireObject(map, kClass).Item(std::to_string(pair->second));
        // Recorded before the layer move, so the next call tries to put the partner back even if
        // this move fails.
        comparedPartner_ = RequireObject(entry, kClass).ClientId();
        const auto partner = ProxyUtilities::FindRUZObject(Engine(), comparedPartner_);
        if (partner && CanMarkAsCompared(*partner)) partner->SetLayer(CLayerSvcs::kCompareSelectedLayer);
        return true;
    });
}

void DrawingHighlighter::QuietlyOnActiveSheetLayers(const std::shared_ptr<IRuzDocument>& document,
                                                    void (CLayerSvcs::*change)()) {
    const auto services = library_.LayerServicesOf(document->ActiveSheet());
    CLayerSvcs& layers = RequireObject(services, kClass);
    {
        // Locals are destroyed in reverse order, so the constraints are restored while
        // notifications are still off, and nothing that sets off is taken for a user edit.
        const EventHandlerSuspension quiet(*application_.EventManager());
        const auto constraints = std::make_shared<CHXRUZDocConstraints>();
        constraints->Initialise(document);
        CDocConstraintExcursion excursion;
        excursion.StartDisable(constraints);
        (layers.*change)();
    }
    // Stands outside the block, so it runs with notifications and constraints on again; it is
    // skipped when the change throws.
    layers.InitialiseLayerGroups();
}
