#pragma once
// The layer policy of one engine sheet. Every drawing item lives on a layer whose name says what it
// is: an ordinary item on the layer named after its category, an item the user may not edit on the
// category's "_#" twin, and pending, highlighted, marked-up and compared items on system layers
// ("_" names). This class names and tests layers, creates, finds and deletes them, puts items on
// their category layers, and keeps the special layers, the two layer groups ("_HXNOEDIT" for the
// non-editable twins, "_HXHIDDEN" for hidden categories) and the sheet's display override entries.
//
// The document proxy makes one per request (Init with the active sheet, the workspace's
// non-editable line style and whether the document may be edited). It keeps nothing else: layers,
// groups, styles and overrides live in the engine, so two objects over one sheet see the same state.
// Those the application object hands out look category layers up in its KnownCategoryLayers first,
// which checks each one it gives back against the engine.
//
// Failures follow three styles, by operation: report and raise the error again; report and return
// the default; report and go on with the next step. The name tests and the name builders never fail.
//
//   CLayerSvcs layers;  layers.Init(sheet, style, true);
//   layers.SetCategoryLayerForObject(valve, "Valves", false);   // valve now on "_#Valves"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "UserServiceInclude/engine/IRuzApplication.h"
#include "UserServiceInclude/library/IHXAnnotationItem.h"
#include "foundation/automation/KeyedCollection.h"
#include "foundation/automation/Variant.h"
#include "workspace/CLinearStyleDef.h"

class HXCategory;
class IHXDwgApp;
class KnownCategoryLayers;

/// A compare layer and the colour it shows its objects in.
struct CompareLayerLook {
    const char* Name;
    int32_t Colour;
};

class CLayerSvcs {
public:
    /// Layer and group names the policy relies on; they are stored in drawings, so they must not
    /// change.
    static constexpr const char* kPendingLayer = "_Pending";
    static constexpr const char* kMarkupLayer = "_MARKUP";
    static constexpr const char* kHighlightPrefix = "_Highligh";  ///< followed by the colour in decimal
    static constexpr const char* kNonEditablePrefix = "_#";       ///< followed by the category
    static constexpr const char* kNonEditableGroup = "_HXNOEDIT";  ///< also the name of its linear style
    static constexpr const char* kHiddenGroup = "_HXHIDDEN";
    /// The compare layers, in the order they are made and set up: compared items, items deleted
    /// since, the item picked for comparison.
    static constexpr const char* kCompareLayer = "_COMPARE";
    static constexpr const char* kCompareDeletedLayer = "_COMPAREDELETED";
    static constexpr const char* kCompareSelectedLayer = "_COMPARESELECTED";
    static constexpr CompareLayerLook kCompareLayers[] = {
        {kCompareLayer, 0xCCCCCC},
        {kCompareDeletedLayer, 0xAAFFAA},
        {kCompareSelectedLayer, 0x8080FF},
    };
    /// The width the compare layers draw with: a single-precision 0.002, as the editor stores it.
    static constexpr double kCompareWidth = static_cast<double>(0.002f);
    /// The mask of an override entry whose colour, width, linear style and locatability apply.
    static constexpr int32_t kStyledOverrideMask = 11;

    // Names and tests. Pure; "" and short names are no special layers.

    /// First two characters "_#" (exact).
    static bool IsNonEditableLayer(std::string_view layer);
    /// First character "_" (exact).
    static bool IsSystemLayer(std::string_view layer);
    /// The whole name "_Pending", letter case aside.
    static bool IsPendingLayer(std::string_view layer);
    /// The display override entry that shows a pending layer light grey and not locatable.
    static void GivePendingLook(IRuzSheet& sheet, const std::string& layer);
    /// Begins with "_Highligh", letter case aside.
    static bool IsHighlightLayer(std::string_view layer);
    /// Begins with "_MARKUP", letter case aside.
    static bool IsMarkupLayer(std::string_view layer);
    /// First eight characters "_COMPARE", letter case aside.
    static bool IsCompareLayer(std::string_view layer);
    /// The whole name "_HXNOEDIT", letter case aside.
    static bool IsNonEditableLayerGroup(std::string_view group);
    /// The category itself, or "_#" and the category when not editable.
    static std::string LayerNameFromCategory(const std::string& category, bool editable);
    /// The category a layer stands for, with `editable` set from its kind. Raises 9999 (source
    /// "CLayerSvcs.cls CategoryNameFromLayerName") for a system layer that is no "_#" twin.
    static std::string CategoryNameFromLayer(const std::string& layerName, bool& editable);
    /// "_Highligh" and the colour in decimal, a minus sign kept.
    static std::string LayerNameFromColour(int32_t colour);
    /// Where an object shows: whether it is a smart label, and the layer it shows on (a smart label's
    /// by its first part that is no fill).
    struct Placement {
        bool IsLabel = false;
        std::string Layer;
        /// Whether that is the layer of the category.
        bool IsOnCategoryLayer(const std::string& category, bool editable) const {
            return Layer == LayerNameFromCategory(category, editable);
        }
    };
    /// Reads where the object shows. Needs no sheet, so a caller can skip setting up the services
    /// when the object is on its category layer already. Engine failures pass to the caller.
    static Placement PlacementOf(const std::shared_ptr<IRuzObject>& graphic);

    // Setting up.

    /// Keeps the sheet, the non-editable line style and whether the document may be edited.
    void Init(const std::shared_ptr<IRuzSheet>& sheet, const CLinearStyleDef& nonEditableStyle, bool editable);
    /// Looks category layers up in `known` first and remembers there those it finds on the sheet.
    void KeepCategoryLayersIn(const std::shared_ptr<KnownCategoryLayers>& known) { known_ = known; }

    // Layers of the sheet. Each reports a failure and raises it again.

    /// Adds a layer; the engine refuses a name that is taken.
    std::shared_ptr<IRuzLayer> CreateLayer(const std::string& layer);
    /// The layer of that name, or nothing (unreported). Raises 9999 "Object not initialised"
    /// before Init.
    std::shared_ptr<IRuzLayer> GetLayer(const std::string& layer);
    /// Deletes the layer when there is one.
    void DeleteLayer(const std::string& layer);

    // Placing items. Each reports a failure and returns.

    /// Puts the object on the layer of its category (the "_#" twin when not editable), making both
    /// layers of a new category. A smart label keeps its fill parts on the editable layer and takes
    /// its leader lines along; an object inside a smart label takes the label along. `placed` is
    /// where the caller has just read the object to show (PlacementOf); without it it is read here.
    void SetCategoryLayerForObject(const std::shared_ptr<IRuzObject>& graphic, const std::string& category,
                                   bool editable = true, const std::optional<Placement>& placed = std::nullopt);
    /// Puts every fill part of the object on the layer; a failing part is reported and skipped.
    void SetLayerForChildFillPrimitives(const std::shared_ptr<IRuzObject>& graphic, const std::string& layerName);

    // Special layers. Lookups, creation and initialisation report and raise again; "_Pending" and
    // "_MARKUP" are made when missing.

    std::shared_ptr<IRuzLayer> CreateMarkupLayer();
    std::shared_ptr<IRuzLayer> MarkupLayer();
    /// Shows the mark-up layer and lets its objects be picked.
    void InitialiseMarkupLayer();
    /// Shows the compare layers that exist, grey, green and red, not to be picked.
    void InitialiseCompareLayer();
    /// Shows (takes out of "_HXHIDDEN") or hides the compare layers that exist, then initialises
    /// them and the groups and repaints. Nothing at all happens without a compare layer. Engine
    /// failures reach the caller.
    void ToggleCompareLayer(bool show);
    std::shared_ptr<IRuzLayer> CreatePendingLayer();
    std::shared_ptr<IRuzLayer> PendingLayer();
    /// The pending layer's override entry: grey, never to be picked.
    void InitialisePendingLayer();
    /// Makes "_MARKUP" the active layer and gives every layer but the mark-up and compare layers an
    /// override entry of that locatability ("_Pending" never locatable). Failing steps are reported
    /// and skipped.
    void AllLayersLocatable(const Variant& locatable);
    /// Hides "_HXHIDDEN" and keeps its layers from being picked.
    void InitialiseHiddenLayerGroup();
    /// "_HXHIDDEN", made when missing.
    std::shared_ptr<IRuzLayerGroup> HiddenLayerGroup();
    /// Once per drawing: the linear style and the group "_HXNOEDIT", then the groups' entries.
    void InitialiseSheet();
    /// Renews the override entries of the groups. Failing steps are reported and skipped.
    void InitialiseLayerGroups();
    /// Renews the override entries of the layers (those of AllLayersLocatable are dropped). Failing
    /// steps are reported and skipped.
    void InitialiseLayers();
    /// InitialiseLayers, then InitialiseLayerGroups; both always run.
    void InitialiseAll();
    /// The "_HXNOEDIT" entry: its style's colour, width and linear style when the host option
    /// "View_EmphasizeReadOnly" is on, locatable while the document may be edited. Reports and
    /// returns on failure.
    void InitialiseNonEditableLayerGroup();
    /// The 1-based position of the member layer of that name (letter case aside); 0 when none.
    int32_t LayerGroupIndex(const std::shared_ptr<IRuzLayerGroup>& group, const std::string& layerName);

    // Highlighting and pending items. Each reports a failure and returns.

    /// The highlight layer of colour 255, made when missing.
    std::shared_ptr<IRuzLayer> HighlightLayer();
    /// The highlight layer of that colour; made with that colour when missing and `create` is set,
    /// else nothing.
    std::shared_ptr<IRuzLayer> GetHighlightLayer(int32_t colour, bool create);
    /// Moves the object to the layer unless it is pending, marked up or compared.
    void Highlight(const std::shared_ptr<IRuzObject>& object, const std::shared_ptr<IRuzLayer>& layer);
    /// Puts the item back on its category layer unless it is pending or compared.
    void UnHighlight(const std::shared_ptr<IRuzObject>& object);
    /// UnHighlight for every object of the sheet, then a repaint.
    void UnHighlighAll();
    /// Puts a pending item on its category layer.
    void ClearPending(const std::shared_ptr<IRuzObject>& object);
    /// ClearPending for every object of the sheet, then a repaint.
    void ClearPendingAll();

    // Categories (CLayerSvcsCategories.cpp). An item's category is its proxy's Category; names that
    // differ only in letter case are one category, spelt as first met.

    /// The categories of the sheet's items that are not on system layers, keyed by name, each with
    /// its item count; empty when there is none. Failures are skipped.
    KeyedCollection<std::shared_ptr<HXCategory>> Categories();
    /// Replaces the list with the category name of every item of the sheet, system layers
    /// included, in the order met; one "" when there is none.
    void AllCategories(std::vector<std::string>& categories);
    /// False when either layer of the category is in "_HXHIDDEN" (made when missing); true
    /// otherwise, also for a category without layers. A failure is reported; one before the
    /// decision leaves true.
    bool CategoryVisible(const std::string& category);
    /// Takes both layers of the category out of "_HXHIDDEN" (the "_#" twin back into "_HXNOEDIT"),
    /// or puts them in (the twin out of "_HXNOEDIT"), then renews the override entries. The sheet's
    /// active layer is the one before afterwards. Failing steps are reported and skipped.
    void SetCategoryVisible(const std::string& category, bool visible);

private:
    /// The distinct category names of the sheet's items, in the order met. Failures are skipped.
    KeyedCollection<std::string> CategoryNames();
    /// Traces the sheet's layers, groups and objects between two marker lines. Reports a failure
    /// and ends.
    void DebugState();
    /// Calls the visitor for every drawing object of the sheet, in the engine's order, with its
    /// item proxy (nothing when it has none); a failing object is skipped unreported.
    void ForEachDrawingObject(const std::function<void(const std::shared_ptr<IRuzObject>&,
                                                       const std::shared_ptr<IHXAnnotationItem>&)>& visit);
    /// The layer of that name (the category's or its twin) and the name it answers to: one found
    /// before when it still answers to it, else the sheet's, both layers of the category made when
    /// it has none.
    std::pair<std::shared_ptr<IRuzLayer>, std::string> CategoryLayer(const std::string& category,
                                                                     const std::string& layerName);
    /// Adds a category layer; a "_#" twin joins "_HXNOEDIT" (made when missing) and renews the
    /// group's entry.
    std::shared_ptr<IRuzLayer> CreateCategoryLayer(const std::string& layerName);
    /// Both layers of the category, each attempt's failure ignored.
    void CreateCategoryLayers(const std::string& category);
    /// The item proxy of the object, or of the first symbol inside a smart label without one.
    std::shared_ptr<IHXAnnotationItem> ResolveAnnotation(const std::shared_ptr<IRuzObject>& object);
    /// Puts a resolved item on its category layer with the editability its Category setter uses.
    void PlaceOnCategoryLayer(IHXAnnotationItem& item);
    std::shared_ptr<IHXDwgApp> HostApplication();
    /// Repaints every window of the sheet's document; failures ignored.
    void RepaintAll();
    std::shared_ptr<IRuzLinearStyle> CreateNonEditableStyle();
    std::shared_ptr<IRuzLayerGroup> NonEditableLayerGroup();
    /// The sheet; raises 9999 "Object not initialised" before Init.
    IRuzSheet& Sheet();
    /// The layer or group of that name; nothing when there is none or the lookup fails.
    std::shared_ptr<IRuzLayer> FindLayer(const std::string& name);
    std::shared_ptr<IRuzLayerGroup> FindLayerGroup(const std::string& name);
    std::shared_ptr<IRuzLayerGroup> CreateNonEditableLayerGroup();
    std::shared_ptr<IRuzLayerGroup> CreateHiddenLayerGroup();
    /// Runs the operation on every drawing object of the sheet, in the engine's order, then
    /// repaints; failing steps are reported under the procedure's name and skipped.
    void ForEachObjectOfSheet(std::string_view procedure,
                              void (CLayerSvcs::*operation)(const std::shared_ptr<IRuzObject>&));
    /// "CLayerSvcs." and the procedure, the context of every report.
    static std::string QualifiedName(std::string_view procedure);

    std::shared_ptr<IRuzSheet> sheet_;
    bool editable_ = false;
    CLinearStyleDef nonEditableStyle_;
    std::shared_ptr<KnownCategoryLayers> known_;  // nothing: every layer is looked up
};

// The category layers found on the sheets of the open drawings, kept by the application object from
// one item to the next: most items of a drawing go to a layer found for an item before them. It
// keeps nothing alive and trusts nothing it holds: a layer is given back only while it still answers
// to the name it was found by, one call that placing the item makes anyway, so a layer deleted or
// renamed by the user, or one of a sheet that is gone, is looked up afresh.
class KnownCategoryLayers {
public:
    /// The layer of exactly that name found on the sheet before, when it still has that name;
    /// nothing otherwise, also when asking its name fails.
    std::shared_ptr<IRuzLayer> Find(const std::shared_ptr<IRuzSheet>& sheet, const std::string& name);
    /// Remembers the layer by its name on the sheet, and forgets the sheets that are gone.
    void Keep(const std::shared_ptr<IRuzSheet>& sheet, const std::string& name,
              const std::shared_ptr<IRuzLayer>& layer);

private:
    struct SheetLayers {
        std::weak_ptr<IRuzSheet> Sheet;
        std::unordered_map<std::string, std::weak_ptr<IRuzLayer>> Layers;
    };
    SheetLayers* Of(const std::shared_ptr<IRuzSheet>& sheet);

    std::vector<SheetLayers> sheets_;
};
