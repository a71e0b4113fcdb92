// The categories of a sheet: listing and counting them, and showing or hiding a category by moving
// its two layers into or out of the hidden group "_HXHIDDEN". DebugState traces what the layers and
// groups look like after each change.

#include "layers/CLayerSvcs.h"

#include "foundation/automation/ErrorTrap.h"
#include "foundation/trace/TraceLog.h"
#include "layers/CActiveLayerExcursion.h"
#include "layers/HXCategory.h"

namespace {

// The layer every new drawing object goes on; made active while category layers move between
// groups, so that none of them is the active one.
constexpr const char* kDefaultLayer = "Default";

// Removes the layer from the group when it is a member; nothing for no layer.
void RemoveMember(CLayerSvcs& layers, const std::shared_ptr<IRuzLayerGroup>& group,
                  const std::shared_ptr<IRuzLayer>& layer) {
    if (!layer) return;
    // Remove takes the 1-based position that LayerGroupIndex returns. With no group,
    // LayerGroupIndex reports that and returns 0, so Remove is not reached.
    if (const int32_t position = layers.LayerGroupIndex(group, layer->Name()); position != 0) group->Remove(position);
}

// Adds the layer to the group unless it is a member already (the engine would list it twice);
// nothing for no layer, and a failure is ignored.
void AddMemberIgnoringFailure(CLayerSvcs& layers, const std::shared_ptr<IRuzLayerGroup>& group,
                              const std::shared_ptr<IRuzLayer>& layer) {
    if (!layer) return;
    TryOr(false, [&] {
        // Has to come first: LayerGroupIndex reports a missing group and answers 0, which would
        // read as "not a member" and lead to Add on a null pointer.
        RuzRequire(group);
        if (layers.LayerGroupIndex(group, layer->Name()) == 0) group->Add(layer);
        return true;
    });
}

}  // namespace

KeyedCollection<std::shared_ptr<HXCategory>> CLayerSvcs::Categories() {
    KeyedCollection<std::shared_ptr<HXCategory>> categories;
    const auto self = std::make_shared<CLayerSvcs>(*this);  // the categories keep the sheet's services alive
    ForEachDrawingObject([&](const std::shared_ptr<IRuzObject>& object, const std::shared_ptr<IHXAnnotationItem>& item) {
        // The "_#" twins begin with "_" too, so they are left out: three items on "Valves", one on
        // "_#Valves" and one on "_Pending" give "Valves" a count of 3.
        if (!item || IsSystemLayer(object->Layer())) return;
        const std::string name = item->Category();
        auto* category = categories.Find(name);
        // The second Find fetches the stored element, so new and known categories are counted by
        // the same AddObject. The entry is keyed by CategoryName, which Init therefore has to
        // leave equal to the name searched for.
        if (!category) {
            auto made = std::make_shared<HXCategory>();
            made->Init(self, name);
            categories.Add(made, made->CategoryName());
            category = categories.Find(name);
        }
        (*category)->AddObject();
    });
    return categories;
}

KeyedCollection<std::string> CLayerSvcs::CategoryNames() {
    KeyedCollection<std::string> names;
    ForEachDrawingObject([&](const std::shared_ptr<IRuzObject>&, const std::shared_ptr<IHXAnnotationItem>& item) {
        if (!item) return;
        const std::string name = item->Category();
        // Only the first spelling is stored: items with "Valves", "Pumps" and "VALVES", in that
        // order, yield "Valves" and "Pumps".
        if (!names.Exists(name)) names.Add(name, name);
    });
    return names;
}

void CLayerSvcs::AllCategories(std::vector<std::string>& categories) {
    categories = CategoryNames().Values();
    if (categories.empty()) categories.emplace_back();
}

bool CLayerSvcs::CategoryVisible(const std::string& category) {
    constexpr std::string_view context = "CLayerSvcs.Get CategoryVisible";
    bool visible = true;
    DebugState();
    std::shared_ptr<IRuzLayerGroup> hidden;
    // Kept apart from the test below: when the group cannot be had, `hidden` stays empty, each
    // LayerGroupIndex call reports that and returns 0, and the answer is true.
    TrapStep(context, [&] { hidden = HiddenLayerGroup(); });
    TrapStep(context, [&] {
        // One hidden layer is enough for false. If only the twin is a member, say at position 3,
        // the lookups give 0 and 3, and the result is false.
        visible = LayerGroupIndex(hidden, LayerNameFromCategory(category, true)) == 0 &&
                  LayerGroupIndex(hidden, LayerNameFromCategory(category, false)) == 0;
    });
    return visible;
}

void CLayerSvcs::SetCategoryVisible(const std::string& category, bool visible) {
    constexpr std::string_view context = "CLayerSvcs.Let CategoryVisible";
    CActiveLayerExcursion excursion;  // puts the active layer back however this ends
    // Only a layer that could be remembered may be switched away from.
    const bool remembered = TrapStep(context, [&] { excursion.Start(RuzRequire(Sheet().Layers()).ActiveLayer()); });
    if (remembered)
        TryOr(false, [&] {
            RuzRequire(FindLayer(kDefaultLayer)).Activate();
            return true;
        });
    std::shared_ptr<IRuzLayer> editLayer;
    std::shared_ptr<IRuzLayer> nonEditLayer;
    // A layer that does not exist or cannot be read stays null, and both helpers skip a null
    // layer, so a category with only one layer is still handled.
    TrapStep(context, [&] { editLayer = GetLayer(LayerNameFromCategory(category, true)); });
    TrapStep(context, [&] { nonEditLayer = GetLayer(LayerNameFromCategory(category, false)); });
    if (visible) {
        TrapStep(context, [&] { RemoveMember(*this, HiddenLayerGroup(), editLayer); });
        TrapStep(context, [&] { RemoveMember(*this, HiddenLayerGroup(), nonEditLayer); });
        // NonEditableLayerGroup only looks the group up. When the sheet has none, the helper's
        // RuzRequire fails, that is ignored, and the twin is not added.
        AddMemberIgnoringFailure(*this, NonEditableLayerGroup(), nonEditLayer);
    } else {
        TrapStep(context, [&] { RemoveMember(*this, NonEditableLayerGroup(), nonEditLayer); });
        // HiddenLayerGroup reports its own failure before raising it, so swallowing it here loses
        // no report. An empty result makes both additions below do nothing.
        const auto hidden = TryOr(std::shared_ptr<IRuzLayerGroup>(), [&] { return HiddenLayerGroup(); });
        AddMemberIgnoringFailure(*this, hidden, editLayer);
        AddMemberIgnoringFailure(*this, hidden, nonEditLayer);
    }
    // Needed for the hiding itself: a "_HXHIDDEN" that was only just made is a plain group until
    // InitialiseHiddenLayerGroup, reached from here, turns its display and locatability off.
    TrapStep(context, [&] { InitialiseAll(); });
    DebugState();
}

void CLayerSvcs::DebugState() {
    constexpr std::string_view context = "CLayerSvcs.DebugState";
    TrapStep(context, [&] {
        TraceLog& trace = TraceLog::Instance();
        trace.Trace(std::string(context) + ">>>>>>>>>");
        const auto layers = Sheet().Layers();
        const int32_t layerCount = RuzRequire(layers).Count();
        for (int32_t position = 1; position <= layerCount; ++position) trace.Trace("Layer " + layers->Item(position)->Name());

        const auto groups = Sheet().LayerGroups();
        const int32_t groupCount = RuzRequire(groups).Count();
        for (int32_t position = 1; position <= groupCount; ++position) {
            const auto group = groups->Item(position);
            trace.Trace("LayerGroup " + group->Name());
            const int32_t memberCount = group->Count();
            for (int32_t member = 1; member <= memberCount; ++member)
                trace.Trace("   Layer " + group->Item(member)->Name());
        }

        // A failure in this visitor ends only the lines of the object at hand. For an item the
        // trace sets its actual layer beside the one its category calls for, such as
        // "_Highligh255" beside "Valves" for a highlighted item.
        ForEachDrawingObject([&](const std::shared_ptr<IRuzObject>& object, const std::shared_ptr<IHXAnnotationItem>& item) {
            if (!item)
                trace.Trace("Object " + object->name() + " in Layer " + object->Layer());
            else
                trace.Trace("Annotation in Layer " + object->Layer() + "LayerNameFromCategory = " +
                            LayerNameFromCategory(item->Category(), item->IsRepresentedObjEditable()));
            if (object->Type() != ruzSmartLabel2d) return;
            const auto contents = RuzAs<IRuzSmartLabel>(object)->Contents();
            const int32_t count = RuzRequire(contents).Count();
            for (int32_t position = 1; position <= count; ++position) {
                const auto part = contents->Item(position);
                trace.Trace("Label contents " + part->name() + " in Layer " + part->Layer());
            }
        });

        const auto others = Sheet().SecondObjects();
        const int32_t otherCount = RuzRequire(others).Count();
        for (int32_t position = 1; position <= otherCount; ++position) {
            const auto other = others->Item(position);
            trace.Trace("Object " + other->name() + " in Layer " + other->Layer());
        }
        trace.Trace(std::string(context) + "<<<<<<<<<");
    });
}

void CLayerSvcs::ForEachDrawingObject(
    const std::function<void(const std::shared_ptr<IRuzObject>&, const std::shared_ptr<IHXAnnotationItem>&)>& visit) {
    // Before Init, or when the collection cannot be read, this stays null, the count becomes 0 and
    // the visitor is not called.
    const auto objects = TryOr(std::shared_ptr<IRuzObjects>(), [&] { return Sheet().DrawingObjects(); });
    const int32_t count = TryOr(0, [&] { return RuzRequire(objects).Count(); });
    // The count is taken once, so a visitor must not add or delete drawing objects. Exceptions
    // from the visitor are caught here as well: in Categories, an item whose Category call fails
    // is simply not counted.
    for (int32_t position = 1; position <= count; ++position)
        TryOr(false, [&] {
            const auto object = objects->Item(position);
            visit(object, ResolveAnnotation(object));
            return true;
        });
}
