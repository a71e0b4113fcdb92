#pragma once
// The application object's highlighting, behind its IHXDwgApp members: the items the highlights have
// marked per drawing, the highlight of one server item in each open drawing the server's reply names
// (on "_Highlight" + the editor's colour), the pipe browser's pipes and pipe items, the compared
// partner of the selected object (on "_COMPARESELECTED"), and clearing a drawing's highlight back
// onto its category layers with notifications off and constraints suspended. It keeps the pairs and
// deleted references of the last compare, which the server's compare operations replace whole, and
// the stale-highlight mark that a transaction's UnhighlightItem sets and its outermost commit clears.
// The application object owns one for its whole life; it reaches the engine, the workspace, the
// proxies and the id maps through the application's interfaces it is handed. A test may put one of
// its own in its place (CHXDwgApp::SetHighlighter).

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>

#include "app/HXHighlightedItems.h"
#include "foundation/automation/Variant.h"

class CLayerSvcs;
class IHXDataServiceCall;
class IHXDocument;
class IHXDwgApp;
class IHXDwgProxyFactory;
class IHXPipe;
class IRuzApplication;
class IRuzDocument;
class LibraryServices;

class DrawingHighlighter {
public:
    DrawingHighlighter(IHXDwgApp& application, IHXDwgProxyFactory& proxies, LibraryServices& library)
        : application_(application), proxies_(proxies), library_(library) {}
    DrawingHighlighter(const DrawingHighlighter&) = delete;
    DrawingHighlighter& operator=(const DrawingHighlighter&) = delete;
    virtual ~DrawingHighlighter() = default;

    /// Forgets the drawing's highlighted items and puts every highlighted object of its active
    /// sheet back on its category layer, with notifications and recalculation suspended meanwhile.
    /// Reported: an argument that holds no object (440), any other failure.
    void ClearHighlight(const Variant& document);
    /// Records a connection a highlight marked. Fails with 457 when it is recorded already.
    void AddHighlightedItem(int32_t documentId, int32_t itemId);
    /// A highlighted item that a transaction touched marks the highlight stale; (0, 0) then clears
    /// the active drawing's highlight once.
    virtual void UnhighlightItem(int32_t documentId, int32_t itemId);
    /// Forgets the highlighted items of a closing drawing; its layers are left as they are.
    void ForgetDrawing(const std::string& diagramId) { highlighted_.Clear(diagramId); }
    /// False until a compare has listed deleted items.
    bool IsDeletedObject(int32_t serverReference) const;
    /// Asks the server where the item is drawn and highlights it in each of those drawings that is
    /// open, clearing what each showed before. Failures are reported.
    void HighlightObject(int32_t serverReference);
    /// Hands the pipe (found or added) to its highlight, clearing every listed pipe's on the way.
    /// Failures are reported.
    void HighlightPipe(int32_t pipeId);
    /// Hands the pipe's item to the pipe's highlight. Failures are reported.
    void HighlightPipeItem(int32_t pipeId, int32_t itemId);
    /// Puts the marked partner back on the compare layer and, for a single selected item the last
    /// compare paired, marks its partner in the active drawing. Failures are dropped.
    void HighlightComparedObject(bool selected);

    /// The listed pipe with that server reference, else the one the collection appends for it;
    /// nothing without a workspace or pipe browser. With `clearEveryPipe` each listed pipe's
    /// highlight is taken away on the way. Failures pass to the caller.
    std::shared_ptr<IHXPipe> FindPipe(int32_t pipeId, bool clearEveryPipe);
    /// Runs a change of the layer services of the document's active sheet with engine notifications
    /// and constraint recalculation off, both restored on every exit, then applies the layer groups
    /// again. Failures pass to the caller.
    void QuietlyOnActiveSheetLayers(const std::shared_ptr<IRuzDocument>& document, void (CLayerSvcs::*change)());

    /// The items the highlights have marked, per drawing.
    const HXHighlightedItems& HighlightedItems() const { return highlighted_; }
    /// The objects a compare paired: server reference here to server reference in the compared
    /// drawing.
    void SetComparedObjects(std::map<int32_t, int32_t> pairs) { comparedObjects_ = std::move(pairs); }
    /// Replaces the compared pairs with none and gives them to fill; what is filled stays, also when
    /// the filling fails half way.
    std::map<int32_t, int32_t>& NewComparedObjects() { return comparedObjects_.emplace(); }
    /// The server references a compare listed as deleted.
    void SetDeletedObjects(std::unordered_set<int32_t> references) { deletedObjects_ = std::move(references); }
    /// Replaces the deleted references with none and gives them to fill, as NewComparedObjects does.
    std::unordered_set<int32_t>& NewDeletedObjects() { return deletedObjects_.emplace(); }
    /// The client id of the compared partner marked now; "" when none is.
    const std::string& ComparedPartner() const { return comparedPartner_; }

private:
    void HighlightInDrawing(const std::shared_ptr<IRuzDocument>& document, IHXDocument& drawing,
                            const std::string& serverReference);
    std::shared_ptr<IRuzApplication> Engine() const;

    IHXDwgApp& application_;
    IHXDwgProxyFactory& proxies_;
    LibraryServices& library_;
    HXHighlightedItems highlighted_;
    bool highlightStale_ = false;                                // a transaction touched a highlighted item
    std::optional<std::map<int32_t, int32_t>> comparedObjects_;  // absent until a compare pairs objects
    std::string comparedPartner_;
    std::optional<std::unordered_set<int32_t>> deletedObjects_;  // absent until a compare lists deletions
    std::shared_ptr<IHXDataServiceCall> highlightCall_;          // while HighlightObject waits for the server
};
