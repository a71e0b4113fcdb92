// The system layers that show an item's state rather than its category (pending, mark-up, compare,
// highlight), the groups "_HXNOEDIT" and "_HXHIDDEN", the linear style "_HXNOEDIT", and the entries
// of the sheet's display override table that give them their look and locatability.

#include "layers/CLayerSvcs.h"

#include <vector>

#include "UserServiceInclude/library/IHXDwgApp.h"
#include "core/NamedItems.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/TextCase.h"
#include "foundation/trace/TraceLog.h"

namespace {

// Override entries, as the renderer reads them: the mask says which values apply.
constexpr int32_t kMaskLocatable = 8;
// 8 for locatability plus 1 for colour; width and linear style do not apply under this mask.
constexpr int32_t kMaskColourLocatable = 9;
constexpr int32_t kPendingColour = 0xC0C0C0;
// The Add call needs a colour, but the entries made with this one carry kMaskLocatable, so it does
// not show.
constexpr int32_t kLocatabilityColour = 0x8000;

constexpr const char* kEmphasizeReadOnly = "View_EmphasizeReadOnly";

// Depends on a repeated create call keeping the entries already there: InitialiseAll writes the
// layer entries first and then comes here again for the groups. The returned reference owns
// nothing, so the sheet has to keep the table alive.
IRuzDisplayOverrides& OverridesOf(IRuzSheet& sheet) {
    sheet.CreateDisplayOverrides();
    return RuzRequire(sheet.DisplayOverrides());
}

// An option that holds another type, such as the number 1, counts as off; testing the type first
// keeps ToBoolean away from such values.
bool IsTrue(const Variant& value) { return value.Type() == VariantType::Boolean && value.ToBoolean(); }

}  // namespace

std::shared_ptr<IRuzLayer> CLayerSvcs::CreateMarkupLayer() {
    return TrapAndRaise("CLayerSvcs.CreateMarkupLayer", [&] { return CreateLayer(kMarkupLayer); });
}

std::shared_ptr<IRuzLayer> CLayerSvcs::MarkupLayer() {
    return TrapAndRaise("CLayerSvcs.MarkupLayer", [&] {
        // Called for its check alone: before Init it raises "Object not initialised", whereas
        // FindLayer would turn that into a plain "no such layer".
        Sheet();
        const auto layer = FindLayer(kMarkupLayer);
        return layer ? layer : CreateMarkupLayer();
    });
}

void CLayerSvcs::InitialiseMarkupLayer() {
    TrapAndRaise("CLayerSvcs.InitialiseMarkupLayer", [&] {
        Sheet();
        const auto layer = MarkupLayer();
        layer->SetDisplayed(true);
        layer->SetLocatable(true);
    });
}

void CLayerSvcs::InitialiseCompareLayer() {
    TrapAndRaise("CLayerSvcs.InitialiseCompareLayer", [&] {
        const auto layers = Sheet().Layers();
        for (const CompareLayerLook& compare : kCompareLayers) {
            const auto layer = RuzRequire(layers).Item(compare.Name);
            if (!layer) continue;
            layer->SetDisplayed(true);
            layer->SetLocatable(false);
            layer->SetColor(compare.Colour);
            layer->SetWidth(kCompareWidth);
        }
    });
}

void CLayerSvcs::ToggleCompareLayer(bool show) {
    std::vector<std::shared_ptr<IRuzLayer>> layers;
    // Looked up before anything is changed, because HiddenLayerGroup would add "_HXHIDDEN" even to
    // a sheet that has nothing to compare.
    for (const CompareLayerLook& compare : kCompareLayers)
        if (auto layer = GetLayer(compare.Name)) layers.push_back(std::move(layer));
    if (layers.empty()) return;

    const auto hidden = HiddenLayerGroup();
    if (show) {
        // Each position is looked up just before its removal, as removing a member moves up those
        // behind it: with the three at 2, 3 and 4, each is found at 2 in its turn.
        for (const CompareLayerLook& compare : kCompareLayers)
            if (const int32_t position = LayerGroupIndex(hidden, compare.Name); position != 0) hidden->Remove(position);
    } else {
        for (const auto& layer : layers) hidden->Add(layer);
    }
    // This sets the layers themselves to displayed in both directions. When hiding, it is
    // membership in "_HXHIDDEN" that keeps them out of sight, and InitialiseLayerGroups then turns
    // that group's display off.
    InitialiseCompareLayer();
    InitialiseLayerGroups();
    RepaintAll();
}

std::shared_ptr<IRuzLayer> CLayerSvcs::CreatePendingLayer() {
    return TrapAndRaise("CLayerSvcs.CreatePendingLayer", [&] { return CreateLayer(kPendingLayer); });
}

std::shared_ptr<IRuzLayer> CLayerSvcs::PendingLayer() {
    return TrapAndRaise("CLayerSvcs.PendingLayer", [&] {
        Sheet();
        const auto layer = FindLayer(kPendingLayer);
        return layer ? layer : CreatePendingLayer();
    });
}

void CLayerSvcs::InitialisePendingLayer() {
    TrapAndRaise("CLayerSvcs.InitialisePendingLayer", [&] {
        IRuzSheet& sheet = Sheet();
        GivePendingLook(sheet, PendingLayer()->Name());
    });
}

void CLayerSvcs::GivePendingLook(IRuzSheet& sheet, const std::string& layer) {
    // Mask 9 lets only the colour and the `false` for locatability take effect; the width and
    // style arguments merely fill their places.
    OverridesOf(sheet).Add(layer, RuzOverrideKind::Layer, kPendingColour, 0.0, "", true, false, kMaskColourLocatable);
}

void CLayerSvcs::AllLayersLocatable(const Variant& locatable) {
    constexpr std::string_view context = "CLayerSvcs.AllLayersLocatable";
    std::shared_ptr<IRuzLayer> pending;
    std::shared_ptr<IRuzLayer> markup;
    std::shared_ptr<IRuzDisplayOverrides> table;
    std::shared_ptr<IRuzLayers> layers;
    int32_t count = 0;
    // This lookup and the next make a missing layer, so they come before the count is taken;
    // otherwise the loop could miss a layer just added.
    TrapStep(context, [&] { pending = PendingLayer(); });
    TrapStep(context, [&] { markup = MarkupLayer(); });
    TrapStep(context, [&] { RuzRequire(markup).Activate(); });
    TrapStep(context, [&] { RuzRequire(sheet_).CreateDisplayOverrides(); });
    TrapStep(context, [&] { table = RuzRequire(sheet_).DisplayOverrides(); });
    TrapStep(context, [&] {
        layers = RuzRequire(sheet_).Layers();
        count = RuzRequire(layers).Count();
    });
    for (int32_t position = 1; position <= count; ++position)
        TrapStep(context, [&] {
            const auto layer = layers->Item(position);
            const std::string name = layer->Name();
            auto& overrides = RuzRequire(table);
            // Compared by identity, which works only if the sheet hands out the same object for a
            // layer each time. The fixed `false` below stands whatever `locatable` says.
            if (layer == pending) {
                overrides.Add(name, RuzOverrideKind::Layer, kLocatabilityColour, 0.0, "", true, false, kMaskLocatable);
                return;
            }
            // The prefix test covers all three compare layers, since "_COMPAREDELETED" and
            // "_COMPARESELECTED" begin with "_COMPARE". Unlike IsCompareLayer it is exact about
            // letter case.
            if (layer == markup || name.starts_with(kCompareLayer)) return;
            overrides.Add(name, RuzOverrideKind::Layer, kLocatabilityColour, 0.0, "", true, locatable.ToBoolean(),
                          kMaskLocatable);
        });
}

void CLayerSvcs::InitialiseHiddenLayerGroup() {
    TrapAndRaise("CLayerSvcs.InitialiseHiddenLayerGroup", [&] {
        Sheet();
        const auto group = HiddenLayerGroup();
        // Set on the group itself and not in the override table, so clearing the table's group
        // entries does not bring hidden layers back.
        group->SetDisplayed(false);
        group->SetLocatable(false);
    });
}

std::shared_ptr<IRuzLayerGroup> CLayerSvcs::HiddenLayerGroup() {
    return TrapAndRaise("CLayerSvcs.HiddenLayerGroup", [&] {
        Sheet();
        const auto group = FindLayerGroup(kHiddenGroup);
        return group ? group : CreateHiddenLayerGroup();
    });
}

void CLayerSvcs::InitialiseSheet() {
    TrapAndRaise("CLayerSvcs.InitialiseSheet", [&] {
        // The style comes first because the group's override entry refers to it by name. If it
        // cannot be made, the error leaves before the group is added.
        CreateNonEditableStyle();
        if (!NonEditableLayerGroup()) CreateNonEditableLayerGroup();
        InitialiseLayerGroups();
    });
}

void CLayerSvcs::InitialiseLayerGroups() {
    constexpr std::string_view context = "CLayerSvcs.InitialiseLayerGroups";
    TraceLog::Instance().Trace(context);
    // Only the entries of groups go; those of layers stay. The next step writes the "_HXNOEDIT"
    // entry anew, so it follows the current host option and editability.
    TrapStep(context, [&] { OverridesOf(RuzRequire(sheet_)).Clear(RuzOverrideKind::LayerGroup); });
    TrapStep(context, [&] { InitialiseNonEditableLayerGroup(); });
    TrapStep(context, [&] { InitialiseHiddenLayerGroup(); });
}

void CLayerSvcs::InitialiseLayers() {
    constexpr std::string_view context = "CLayerSvcs.InitialiseLayers";
    TraceLog::Instance().Trace(context);
    TrapStep(context, [&] { OverridesOf(RuzRequire(sheet_)).Clear(RuzOverrideKind::Layer); });
    // Of the three set-up steps, only this one writes to the override table; mark-up and compare
    // layers are set up through their own properties, which the clearing above does not touch.
    TrapStep(context, [&] { InitialisePendingLayer(); });
    TrapStep(context, [&] { InitialiseMarkupLayer(); });
    TrapStep(context, [&] { InitialiseCompareLayer(); });
}

void CLayerSvcs::InitialiseAll() {
    constexpr std::string_view context = "CLayerSvcs.InitialiseAll";
    TraceLog::Instance().Trace(context);
    TrapStep(context, [&] { InitialiseLayers(); });
    TrapStep(context, [&] { InitialiseLayerGroups(); });
}

void CLayerSvcs::InitialiseNonEditableLayerGroup() {
    TrapStep("CLayerSvcs.InitialiseNonEditableLayerGroup", [&] {
        IRuzDisplayOverrides& overrides = OverridesOf(RuzRequire(sheet_));
        const bool emphasized = IsTrue(RequireObject(HostApplication(), "CLayerSvcs.cls").Options(kEmphasizeReadOnly));
        // The same values go in either way and the mask picks among them: 11 applies colour,
        // width, style and locatability, 8 only locatability. kNonEditableGroup appears twice
        // because the group and its linear style share the name.
        overrides.Add(kNonEditableGroup, RuzOverrideKind::LayerGroup, nonEditableStyle_.Color(),
                      nonEditableStyle_.Width(), kNonEditableGroup, true, editable_,
                      emphasized ? kStyledOverrideMask : kMaskLocatable);
    });
}

int32_t CLayerSvcs::LayerGroupIndex(const std::shared_ptr<IRuzLayerGroup>& group, const std::string& layerName) {
    constexpr std::string_view context = "CLayerSvcs.LayerGroupIndex";
    int32_t count = 0;
    TrapStep(context, [&] { count = RuzRequire(group).Count(); });
    // A member that cannot be read is reported and passed over, so a later match is still found:
    // looking for "_#PUMPS" among "Valves" and "_#Pumps" gives 2.
    for (int32_t position = 1; position <= count; ++position) {
        bool found = false;
        TrapStep(context, [&] { found = EqualsIgnoringCase(group->Item(position)->Name(), layerName); });
        if (found) return position;
    }
    return 0;
}

std::shared_ptr<IRuzLayer> CLayerSvcs::HighlightLayer() { return GetHighlightLayer(255, true); }

std::shared_ptr<IRuzLayer> CLayerSvcs::GetHighlightLayer(int32_t colour, bool create) {
    return Trap("CLayerSvcs.GetHighlightLayer", std::shared_ptr<IRuzLayer>(), [&] {
        const std::string name = LayerNameFromColour(colour);
        auto layer = FindLayer(name);
        if (layer || !create) return layer;
        layer = RuzRequire(RuzRequire(sheet_).Layers()).Add(name);
        layer->SetColor(colour);
        return layer;
    });
}

void CLayerSvcs::Highlight(const std::shared_ptr<IRuzObject>& object, const std::shared_ptr<IRuzLayer>& layer) {
    TrapStep("CLayerSvcs.Highlight", [&] {
        const std::string current = RuzRequire(object).Layer();
        if (IsPendingLayer(current) || IsMarkupLayer(current) || IsCompareLayer(current)) return;
        object->SetLayer(RuzRequire(layer).Name());
    });
}

void CLayerSvcs::UnHighlight(const std::shared_ptr<IRuzObject>& object) {
    TrapStep("CLayerSvcs.UnHighlight", [&] {
        const auto item = ResolveAnnotation(object);
        if (!item) return;
        // Read from the item's own object, which need not be the one passed in: for a smart label
        // without a proxy, the item is that of a symbol inside it.
        const std::string current = RuzRequire(item->RUZobject()).Layer();
        // Mark-up is not tested, so in contrast to Highlight an item on a mark-up layer is moved
        // to its category layer.
        if (IsPendingLayer(current) || IsCompareLayer(current)) return;
        PlaceOnCategoryLayer(*item);
    });
}

void CLayerSvcs::ClearPending(const std::shared_ptr<IRuzObject>& object) {
    TrapStep("CLayerSvcs.ClearPending", [&] {
        const auto item = ResolveAnnotation(object);
        if (!item || !IsPendingLayer(RuzRequire(item->RUZobject()).Layer())) return;
        PlaceOnCategoryLayer(*item);
    });
}

void CLayerSvcs::UnHighlighAll() { ForEachObjectOfSheet("UnHighlighAll", &CLayerSvcs::UnHighlight); }

void CLayerSvcs::ClearPendingAll() { ForEachObjectOfSheet("ClearPendingAll", &CLayerSvcs::ClearPending); }

void CLayerSvcs::ForEachObjectOfSheet(std::string_view procedure,
                                      void (CLayerSvcs::*operation)(const std::shared_ptr<IRuzObject>&)) {
    const std::string context = QualifiedName(procedure);
    std::shared_ptr<IRuzObjects> objects;
    int32_t count = 0;
    TrapStep(context, [&] {
        objects = RuzRequire(sheet_).DrawingObjects();
        count = RuzRequire(objects).Count();
    });
    for (int32_t position = 1; position <= count; ++position)
        TrapStep(context, [&] { (this->*operation)(objects->Item(position)); });
    RepaintAll();
}

std::shared_ptr<IRuzLinearStyle> CLayerSvcs::CreateNonEditableStyle() {
    const auto document = RuzRequire(sheet_).Document();
    const auto styles = RuzRequire(document).LinearStyles();
    const auto base = FindNamedItem<IRuzLinearStyle>(RuzRequire(styles), nonEditableStyle_.BaseStyle());
    const auto pattern = FindNamedItem<IRuzLinePattern>(RuzRequire(RuzRequire(document).LinePatterns()), nonEditableStyle_.Pattern());
    const auto style = RuzRequire(styles).Add(kNonEditableGroup, base);
    style->SetColor(nonEditableStyle_.Color());
    style->SetWidth(nonEditableStyle_.Width());
    // When no pattern of that name is found, the style keeps the one it had from Add.
    if (pattern) style->SetPattern(pattern);
    return style;
}

std::shared_ptr<IRuzLayerGroup> CLayerSvcs::NonEditableLayerGroup() { return FindLayerGroup(kNonEditableGroup); }

std::shared_ptr<IRuzLayerGroup> CLayerSvcs::CreateNonEditableLayerGroup() {
    return RuzRequire(RuzRequire(sheet_).LayerGroups()).Add(kNonEditableGroup);
}

std::shared_ptr<IRuzLayerGroup> CLayerSvcs::CreateHiddenLayerGroup() {
    // The new group is not hidden yet; InitialiseHiddenLayerGroup switches its display off.
    return RuzRequire(RuzRequire(sheet_).LayerGroups()).Add(kHiddenGroup);
}

std::shared_ptr<IRuzLayerGroup> CLayerSvcs::FindLayerGroup(const std::string& name) {
    // The error RuzRequire raises before Init is swallowed here too, which is why HiddenLayerGroup
    // calls Sheet first.
    return TryOr(std::shared_ptr<IRuzLayerGroup>(),
                 [&] { return RuzRequire(RuzRequire(sheet_).LayerGroups()).Item(name); });
}
