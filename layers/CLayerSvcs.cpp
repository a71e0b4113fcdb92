// Layer names and their tests, the layers of the sheet, the placement of items on their category
// layers, and the category layers kept from one item to the next. The special layers, the groups
// and the override entries are in CLayerSvcsSpecialLayers.cpp.

#include "layers/CLayerSvcs.h"

#include "UserServiceInclude/library/IHXDwgApp.h"
#include "annotations/CLeaderManager.h"
#include "annotations/HXItemProxy.h"
#include "core/ProxyUtilities.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/TextCase.h"

namespace {

constexpr const char* kSource = "CLayerSvcs.cls";

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// The layer a smart label shows on: that of its first part that is no fill, its own without one.
std::string SmartLabelLayer(const std::shared_ptr<IRuzObject>& label) {
    // Fills are passed over because SetCategoryLayerForObject leaves those of a non-editable label
    // on the editable layer, so a fill's layer does not tell where the label is. Items are counted
    // from 1.
    const auto parts = RuzAs<IRuzContainer>(label)->DrawingObjects();
    const int32_t count = RuzRequire(parts).Count();
    for (int32_t position = 1; position <= count; ++position) {
        const auto part = parts->Item(position);
        if (part->Type() != ruzFill2d) return part->Layer();
    }
    return label->Layer();
}

// The smart label whose leaders follow the object: the object itself, or the label holding it.
std::shared_ptr<IRuzSmartLabel> LabelOf(const std::shared_ptr<IRuzObject>& graphic, bool isLabel) {
    if (isLabel) return RuzAs<IRuzSmartLabel>(graphic);
    const auto parent = graphic->Parent();
    if (parent && parent->Type() == ruzSmartLabel2d) return RuzAs<IRuzSmartLabel>(parent);
    return nullptr;
}

// The editability an item's own Category setter places it with, so that moving it back lands it
// where that setter put it. Proxies of other classes answer by their connectability.
bool CategoryLayerEditability(IHXAnnotationItem& item) {
    if (auto* proxy = InterfaceCast<HXItemProxy>(&item)) return proxy->CategoryLayerEditable();
    return item.IsRepresentedObjConnectable();
}

}  // namespace

// The non-editable and system tests heed letter case, the others ignore it. Pending layers and the
// non-editable group must match the whole name; highlight, markup and compare layers need only
// begin with theirs.
bool CLayerSvcs::IsNonEditableLayer(std::string_view layer) { return layer.starts_with(kNonEditablePrefix); }
bool CLayerSvcs::IsSystemLayer(std::string_view layer) { return layer.starts_with('_'); }
bool CLayerSvcs::IsPendingLayer(std::string_view layer) { return EqualsIgnoringCase(layer, kPendingLayer); }
bool CLayerSvcs::IsHighlightLayer(std::string_view layer) { return StartsWithIgnoringCase(layer, kHighlightPrefix); }
bool CLayerSvcs::IsMarkupLayer(std::string_view layer) { return StartsWithIgnoringCase(layer, kMarkupLayer); }
bool CLayerSvcs::IsCompareLayer(std::string_view layer) { return StartsWithIgnoringCase(layer, kCompareLayer); }
bool CLayerSvcs::IsNonEditableLayerGroup(std::string_view group) { return EqualsIgnoringCase(group, kNonEditableGroup); }

std::string CLayerSvcs::LayerNameFromCategory(const std::string& category, bool editable) {
    return editable ? category : kNonEditablePrefix + category;
}

// The inverse of LayerNameFromCategory. The flag is an output, set on both ways that return and
// left untouched when the name is refused.
std::string CLayerSvcs::CategoryNameFromLayer(const std::string& layerName, bool& editable) {
    // Tested before the system names, so that a non-editable name is read as a category even if it
    // begins with an underscore too.
    if (IsNonEditableLayer(layerName)) {
        editable = false;
        // Cuts two characters, so this relies on the non-editable prefix being exactly that long.
        return layerName.substr(2);
    }
    if (IsSystemLayer(layerName))
        throw AutomationError(AutomationErrors::LibraryError, "CLayerSvcs.cls CategoryNameFromLayerName",
                              "Invalid argument: sLayerName =  " + layerName);
    editable = true;
    return layerName;
}

std::string CLayerSvcs::LayerNameFromColour(int32_t colour) { return kHighlightPrefix + std::to_string(colour); }

// Only stores its arguments; it must come before the methods that work on the sheet, which
// otherwise find none.
void CLayerSvcs::Init(const std::shared_ptr<IRuzSheet>& sheet, const CLinearStyleDef& nonEditableStyle, bool editable) {
    sheet_ = sheet;
    nonEditableStyle_ = nonEditableStyle;
    editable_ = editable;
}

std::shared_ptr<IRuzLayer> CLayerSvcs::CreateLayer(const std::string& layer) {
    return TrapAndRaise("CLayerSvcs.CreateLayer",
                        [&] { return RuzRequire(RuzRequire(sheet_).Layers()).Add(layer); });
}

std::shared_ptr<IRuzLayer> CLayerSvcs::GetLayer(const std::string& layer) {
    return TrapAndRaise("CLayerSvcs.GetLayer", [&] {
        // Called only for its check. FindLayer turns every failure into null, so without this an
        // object that was never initialised would look like a sheet lacking the layer.
        Sheet();
        return FindLayer(layer);
    });
}

void CLayerSvcs::DeleteLayer(const std::string& layer) {
    TrapAndRaise("CLayerSvcs.DeleteLayer", [&] {
        // A layer the sheet does not have is no error: there is nothing to delete.
        if (const auto found = GetLayer(layer)) found->Delete();
    });
}

// For a smart label the layer comes from its parts, for anything else from the object itself. The
// result can be handed to SetCategoryLayerForObject, which then does not read it again.
CLayerSvcs::Placement CLayerSvcs::PlacementOf(const std::shared_ptr<IRuzObject>& graphic) {
    const bool isLabel = RuzRequire(graphic).Type() == ruzSmartLabel2d;
    return {isLabel, isLabel ? SmartLabelLayer(graphic) : graphic->Layer()};
}

// Moves an object, and with it the smart label it belongs to and that label's leaders, onto the
// layer of a category. The layer is created when the sheet lacks it, and an object already placed
// there is left alone.
void CLayerSvcs::SetCategoryLayerForObject(const std::shared_ptr<IRuzObject>& graphic, const std::string& category,
                                           bool editable, const std::optional<Placement>& placed) {
    TrapStep("CLayerSvcs.SetCategoryLayerForObject", [&] {
        if (!graphic) throw AutomationError(AutomationErrors::LibraryError, kSource, "Invalid argument");
        const Placement now = placed ? *placed : PlacementOf(graphic);
        if (now.IsOnCategoryLayer(category, editable)) return;

        // The name is the one the layer itself answers with, which may differ in letter case from
        // the one asked for.
        const auto [layer, layerName] = CategoryLayer(category, LayerNameFromCategory(category, editable));
        graphic->SetLayer(layerName);
        // For category Pipes, a non-editable label goes to the prefixed layer while its fills go
        // to Pipes itself. This follows the label's own move so that the fills end up there
        // whatever that move does to the parts.
        if (now.IsLabel && !editable) SetLayerForChildFillPrimitives(graphic, LayerNameFromCategory(category, true));

        const auto label = LabelOf(graphic, now.IsLabel);
        if (!label) return;
        // The object was a part of the label, so the label has yet to follow it; a label passed in
        // directly was moved above.
        if (!now.IsLabel) label->SetLayer(layerName);
        if (label->LeaderCount() <= 0) return;
        CLeaderManager leaders;
        leaders.Initialise(label);
        leaders.SetLayer(layer);
    });
}

void CLayerSvcs::SetLayerForChildFillPrimitives(const std::shared_ptr<IRuzObject>& graphic,
                                                const std::string& layerName) {
    // The count starts at 0, so the loop touches nothing unless the count was really read.
    constexpr std::string_view context = "CLayerSvcs.SetLayerForChildFillPrimitives";
    std::shared_ptr<IRuzObjects> parts;
    int32_t count = 0;
    TrapStep(context, [&] { parts = RuzAs<IRuzContainer>(graphic)->DrawingObjects(); });
    TrapStep(context, [&] { count = RuzRequire(parts).Count(); });
    for (int32_t position = 1; position <= count; ++position)
        TrapStep(context, [&] {
            const auto part = parts->Item(position);
            if (part->Type() == ruzFill2d) part->SetLayer(layerName);
        });
}

// Looks in three places: the layers kept from earlier items, then the sheet, then the sheet again
// after creating the category's layers. It returns the layer with its actual name, so that callers
// set objects to a name the sheet has.
std::pair<std::shared_ptr<IRuzLayer>, std::string> CLayerSvcs::CategoryLayer(const std::string& category,
                                                                             const std::string& layerName) {
    // Find hands back only a layer that still answers to this very name, so the name need not be
    // asked for again.
    if (known_)
        if (auto layer = known_->Find(sheet_, layerName)) return {std::move(layer), layerName};
    auto layer = GetLayer(layerName);
    if (!layer) {
        // This makes both the editable and the non-editable layer and swallows failures, so only
        // the second lookup tells whether the wanted one exists.
        CreateCategoryLayers(category);
        layer = GetLayer(layerName);
    }
    // If the sheet holds PIPES and Pipes was asked for, the layer comes back with the name PIPES
    // and is not kept, and the next item looks it up on the sheet again.
    std::string name = RuzRequire(layer).Name();
    // The engine finds a layer whatever the letter case; only one that answers to the very name is
    // kept, so that the check by name can tell it is still the one.
    if (known_ && name == layerName) known_->Keep(sheet_, layerName, layer);
    return {std::move(layer), std::move(name)};
}

// An editable layer is simply added to the sheet. A non-editable one also joins the non-editable
// group, and the group is initialised after the layer is added, so that the new layer is already
// in it.
std::shared_ptr<IRuzLayer> CLayerSvcs::CreateCategoryLayer(const std::string& layerName) {
    return TrapAndRaise("CLayerSvcs.CreateCategoryLayer", [&] {
        auto layer = CreateLayer(layerName);
        if (IsNonEditableLayer(layerName)) {
            // A sheet not set up yet gets its group here, so that no twin is left outside it.
            auto group = NonEditableLayerGroup();
            if (!group) group = CreateNonEditableLayerGroup();
            group->Add(layer);
            InitialiseNonEditableLayerGroup();
        }
        return layer;
    });
}

// Each layer is tried on its own, so one that cannot be created, for instance because it is
// already there, does not keep the other from being made.
void CLayerSvcs::CreateCategoryLayers(const std::string& category) {
    for (const bool editable : {true, false})
        TryOr(false, [&] {
            CreateCategoryLayer(LayerNameFromCategory(category, editable));
            return true;
        });
}

// Asks the factory for a proxy of the object itself. A smart label that has none is represented by
// the first of its symbols that has one. The result is null when no proxy is found, or when the
// one found is not an annotation item.
std::shared_ptr<IHXAnnotationItem> CLayerSvcs::ResolveAnnotation(const std::shared_ptr<IRuzObject>& object) {
    return Trap("CLayerSvcs.ResolveAnnotation", std::shared_ptr<IHXAnnotationItem>(), [&] {
        const auto factory = RequireObject(HostApplication(), kSource).ProxyFactory();
        auto proxy = RequireObject(factory, kSource).NewProxyFromObject(object);
        if (!proxy && RuzRequire(object).Type() == ruzSmartLabel2d) {
            const auto parts = RuzAs<IRuzContainer>(object)->DrawingObjects();
            const int32_t count = RuzRequire(parts).Count();
            // The loop stops at the first symbol that yields a proxy, so the order of the label's
            // parts decides between several.
            for (int32_t position = 1; position <= count && !proxy; ++position) {
                const auto part = parts->Item(position);
                if (part->Type() == ruzSymbol2d) proxy = factory->NewProxyFromObject(part);
            }
        }
        return QueryInterface<IHXAnnotationItem>(proxy);
    });
}

void CLayerSvcs::PlaceOnCategoryLayer(IHXAnnotationItem& item) {
    SetCategoryLayerForObject(item.RUZobject(), item.Category(), CategoryLayerEditability(item));
}

std::shared_ptr<IHXDwgApp> CLayerSvcs::HostApplication() {
    return ProxyUtilities::DwgAppOf(sheet_);
}

// Each window is repainted on its own, so one that fails does not keep the later ones from being
// repainted. A sheet whose windows cannot be reached is passed over silently.
void CLayerSvcs::RepaintAll() {
    const auto windows = TryOr(std::shared_ptr<IRuzCollection<IRuzWindow>>(),
                               [&] { return RuzRequire(RuzRequire(sheet_).Document()).Windows(); });
    if (!windows) return;
    const int32_t count = TryOr(0, [&] { return windows->Count(); });
    for (int32_t position = 1; position <= count; ++position)
        TryOr(false, [&] {
            windows->Item(position)->Repaint();
            return true;
        });
}

IRuzSheet& CLayerSvcs::Sheet() {
    if (!sheet_) throw AutomationError(AutomationErrors::LibraryError, kSource, "Object not initialised");
    return *sheet_;
}

// A missing layer and a failed lookup both come back as null; callers that must tell them apart
// have to check the sheet first, as GetLayer does.
std::shared_ptr<IRuzLayer> CLayerSvcs::FindLayer(const std::string& name) {
    return TryOr(std::shared_ptr<IRuzLayer>(), [&] { return RuzRequire(RuzRequire(sheet_).Layers()).Item(name); });
}

std::string CLayerSvcs::QualifiedName(std::string_view procedure) { return "CLayerSvcs." + std::string(procedure); }

// The pointer leads into the stored entries, so it must be used before any are added or erased.
KnownCategoryLayers::SheetLayers* KnownCategoryLayers::Of(const std::shared_ptr<IRuzSheet>& sheet) {
    // Without this test a null sheet would match the entry of a sheet that is gone, as both
    // compare as null.
    if (!sheet) return nullptr;
    for (auto& known : sheets_)
        if (known.Sheet.lock() == sheet) return &known;
    return nullptr;
}

// Null means only that nothing usable is kept, not that the sheet lacks the layer; CategoryLayer
// goes on to ask the sheet.
std::shared_ptr<IRuzLayer> KnownCategoryLayers::Find(const std::shared_ptr<IRuzSheet>& sheet, const std::string& name) {
    SheetLayers* known = Of(sheet);
    if (!known) return nullptr;
    const auto found = known->Layers.find(name);
    auto layer = found == known->Layers.end() ? nullptr : found->second.lock();
    // A deleted layer refuses every call: looking it up again finds what the sheet has now.
    if (!layer || !TryOr(false, [&] { return layer->Name() == name; })) return nullptr;
    return layer;
}

void KnownCategoryLayers::Keep(const std::shared_ptr<IRuzSheet>& sheet, const std::string& name,
                               const std::shared_ptr<IRuzLayer>& layer) {
    if (!sheet) return;
    // Entries of sheets that no longer exist are dropped here, before Of is called, because
    // erasing afterwards could leave its pointer pointing at the wrong entry.
    std::erase_if(sheets_, [](const SheetLayers& known) { return known.Sheet.expired(); });
    SheetLayers* known = Of(sheet);
    if (!known) known = &sheets_.emplace_back(SheetLayers{sheet, {}});
    // A layer kept before under this name is replaced, which is how one that was deleted and made
    // again gets its new entry.
    known->Layers[name] = layer;
}
