/*
 * Carries out the calls on a sheet's layers, layer groups and display overrides, most of them
 * starting with Enter under the call's name. Layers and groups sit in named collections that own
 * them, while a layer points back to its collection, and the collection to its active layer, only
 * weakly. Deleting a layer therefore goes through the collection first and marks the layer
 * detached afterwards. The override table pairs a list in order of adding with an index by key,
 * and the two must change together.
 */
#include "platform/engine/EngineLayers.h"

#include <algorithm>

#include "foundation/automation/ScopeGuard.h"
#include "foundation/automation/TextCase.h"

void EngineLayer::Delete() {
    Enter("Layer.Delete");
    if (auto owner = owner_.lock()) owner->Forget(*this);
    Detach();
}

void EngineLayer::Activate() {
    Enter("Layer.Activate");
    auto owner = owner_.lock();
    if (!owner) return;
    // The layer looks itself up by name because SetActive needs the shared pointer the collection
    // holds.
    owner->SetActive(owner->Items().Item(name_));
}

std::shared_ptr<IRuzLayer> EngineLayers::Item(const std::string& name) {
    Enter("Layers.Item");
    return Items().ItemOr(name, nullptr);
}

std::shared_ptr<IRuzLayer> EngineLayers::Add(const std::string& name) {
    Enter("Layers.Add");
    return AddLayer(name);
}

std::shared_ptr<IRuzLayer> EngineLayers::ActiveLayer() {
    Enter("Layers.ActiveLayer");
    auto layer = active_.lock();
    // A caller may still hold a deleted layer, so the weak pointer alone does not show that it is
    // gone; the detached mark does.
    return layer && !layer->IsDetached() ? layer : nullptr;
}

std::shared_ptr<EngineLayer> EngineLayers::AddLayer(const std::string& name) {
    auto layer = std::make_shared<EngineLayer>(Counter(), name, weak_from_this());
    Items().Add(layer, name);
    return layer;
}

void EngineLayers::Forget(EngineLayer& layer) { Items().RemoveIfPresent(layer.NameText()); }

int32_t EngineLayerGroup::Count() {
    Enter("LayerGroup.Count");
    return members_.Count();
}

std::shared_ptr<IRuzLayer> EngineLayerGroup::Item(int32_t position) {
    Enter("LayerGroup.Item");
    return members_.At(position);
}

void EngineLayerGroup::Add(const std::shared_ptr<IRuzLayer>& layer) {
    Enter("LayerGroup.Add");
    // MemberNames casts members to EngineLayer without a check and relies on this test.
    if (!InterfaceCast<EngineLayer>(layer)) ThrowEngineArgumentError("A layer group takes layers of this engine");
    members_.Add(layer);
}

void EngineLayerGroup::Remove(int32_t position) {
    Enter("LayerGroup.Remove");
    members_.Replace(position, nullptr);
}

std::vector<std::string> EngineLayerGroup::MemberNames() {
    std::vector<std::string> names;
    for (const auto& layer : members_.Live()) names.push_back(static_cast<EngineLayer&>(*layer).NameText());
    return names;
}

std::shared_ptr<IRuzLayerGroup> EngineLayerGroups::Item(const std::string& name) {
    Enter("LayerGroups.Item");
    return Items().ItemOr(name, nullptr);
}

std::shared_ptr<IRuzLayerGroup> EngineLayerGroups::Add(const std::string& name) {
    Enter("LayerGroups.Add");
    auto group = std::make_shared<EngineLayerGroup>(Counter(), name);
    Items().Add(group, name);
    return group;
}

namespace {

// Entries are kept once per target name (letter case aside) and kind.
std::string EntryKey(const std::string& target, int32_t kind) {
    // The kind comes first and holds no colon, so a target with colons cannot be confused with
    // another key: kind 3 and "Wall" give "3:wall".
    return std::to_string(kind) + ":" + ToLowerAscii(target);
}

}  // namespace

void EngineDisplayOverrides::Add(const std::string& target, int32_t kind, int32_t color, double width,
                                 const std::string& linearStyle, bool displayed, bool locatable, int32_t mask) {
    Enter("DisplayOverrides.Add");
    EngineDisplayOverride entry{target, kind, color, width, linearStyle, displayed, locatable, mask};
    // The size before the push is the index the new entry will get.
    const auto placed = positions_.try_emplace(EntryKey(target, kind), entries_.size());
    const auto at = placed.first;
    if (!placed.second) {
        // A repeated key overwrites its entry in place, so the order and the other positions stay
        // valid.
        entries_[at->second] = std::move(entry);
        return;
    }
    // A position without its entry would be read past the end.
    ScopeGuard unplaced([&] { positions_.erase(at); });
    entries_.push_back(std::move(entry));
    unplaced.Dismiss();
}

void EngineDisplayOverrides::Clear(int32_t kind) {
    Enter("DisplayOverrides.Clear");
    std::erase_if(entries_, [kind](const EngineDisplayOverride& entry) { return entry.Kind == kind; });
    // Erasing shifts later entries down, so positions are rebuilt: with kinds 1, 2, 1, clearing 1
    // moves the entry of kind 2 from index 1 to 0.
    positions_.clear();
    for (size_t i = 0; i < entries_.size(); ++i) positions_.emplace(EntryKey(entries_[i].Target, entries_[i].Kind), i);
}
