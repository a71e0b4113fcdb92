#pragma once
// The layers of a sheet of the in-memory engine, its layer groups and its display override table.
// Layers are names (letter case aside) with a colour, a line width and display and locate flags;
// drawing objects name their layer as text and need not name one of these. A new sheet has the
// layer "Default", its active layer, no groups and no override table. Looking up a name that no
// layer or group has gives nothing; adding a name that is taken fails (457).

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "UserServiceInclude/engine/IRuzStyles.h"
#include "platform/engine/EngineCollection.h"
#include "platform/engine/EngineWeakList.h"

class EngineLayers;

class EngineLayer : public IRuzLayer, public EngineElement {
public:
    EngineLayer(std::shared_ptr<EngineCalls> calls, std::string name, std::weak_ptr<EngineLayers> owner)
        : EngineElement(std::move(calls)), name_(std::move(name)), owner_(std::move(owner)) {}

    std::string Name() override { return Read("Layer.Name", name_); }
    int32_t Color() override { return Read("Layer.Color", color_); }
    void SetColor(int32_t color) override { Write("Layer.Color", color_, color); }
    bool Displayed() override { return Read("Layer.Display", displayed_); }
    void SetDisplayed(bool displayed) override { Write("Layer.Display", displayed_, displayed); }
    bool Locatable() override { return Read("Layer.Locate", locatable_); }
    void SetLocatable(bool locatable) override { Write("Layer.Locate", locatable_, locatable); }
    double Width() override { return Read("Layer.Width", width_); }
    void SetWidth(double width) override { Write("Layer.Width", width_, width); }
    void Delete() override;
    void Activate() override;

    /// The name as stored (not counted).
    const std::string& NameText() const { return name_; }
    void Detach() { MarkDetached(); }

private:
    std::string name_;
    int32_t color_ = 0;
    bool displayed_ = true;
    bool locatable_ = true;
    double width_ = 0;
    std::weak_ptr<EngineLayers> owner_;
};

class EngineLayers : public EngineCollection<EngineLayer, IRuzLayer, IRuzLayers>,
                     public std::enable_shared_from_this<EngineLayers> {
public:
    using EngineCollection::EngineCollection;

    std::shared_ptr<IRuzLayer> Item(const std::string& name) override;
    using EngineCollection::Item;
    std::shared_ptr<IRuzLayer> Add(const std::string& name) override;
    std::shared_ptr<IRuzLayer> ActiveLayer() override;

    /// Adds a layer without counting the call, for the sheet and tests.
    std::shared_ptr<EngineLayer> AddLayer(const std::string& name);
    /// Takes a deleted layer out; the active layer is then none.
    void Forget(EngineLayer& layer);
    void SetActive(const std::shared_ptr<EngineLayer>& layer) { active_ = layer; }

private:
    std::weak_ptr<EngineLayer> active_;
};

class EngineLayerGroup : public IRuzLayerGroup, public EngineElement {
public:
    EngineLayerGroup(std::shared_ptr<EngineCalls> calls, std::string name)
        : EngineElement(std::move(calls)), name_(std::move(name)) {}

    std::string Name() override { return Read("LayerGroup.Name", name_); }
    bool Displayed() override { return Read("LayerGroup.Display", displayed_); }
    void SetDisplayed(bool displayed) override { Write("LayerGroup.Display", displayed_, displayed); }
    bool Locatable() override { return Read("LayerGroup.Locate", locatable_); }
    void SetLocatable(bool locatable) override { Write("LayerGroup.Locate", locatable_, locatable); }
    int32_t Count() override;
    std::shared_ptr<IRuzLayer> Item(int32_t position) override;
    void Add(const std::shared_ptr<IRuzLayer>& layer) override;
    void Remove(int32_t position) override;

    /// The names of the member layers, in order (not counted).
    std::vector<std::string> MemberNames();

private:
    std::string name_;
    bool displayed_ = true;
    bool locatable_ = true;
    EngineWeakList<IRuzLayer> members_;
};

class EngineLayerGroups : public EngineCollection<EngineLayerGroup, IRuzLayerGroup, IRuzLayerGroups> {
public:
    using EngineCollection::EngineCollection;

    std::shared_ptr<IRuzLayerGroup> Item(const std::string& name) override;
    using EngineCollection::Item;
    std::shared_ptr<IRuzLayerGroup> Add(const std::string& name) override;
};

/// One entry of a display override table, as it was given.
struct EngineDisplayOverride {
    std::string Target;
    int32_t Kind = 0;
    int32_t Color = 0;
    double Width = 0;
    std::string LinearStyle;
    bool Displayed = false;
    bool Locatable = false;
    int32_t Mask = 0;

    bool operator==(const EngineDisplayOverride&) const = default;
};

class EngineDisplayOverrides : public IRuzDisplayOverrides, public EngineElement {
public:
    using EngineElement::EngineElement;

    void Add(const std::string& target, int32_t kind, int32_t color, double width, const std::string& linearStyle,
             bool displayed, bool locatable, int32_t mask) override;
    void Clear(int32_t kind) override;

    /// The entries in the order they were first added (not counted).
    const std::vector<EngineDisplayOverride>& Entries() const { return entries_; }

private:
    std::vector<EngineDisplayOverride> entries_;
    std::unordered_map<std::string, size_t> positions_;  // target and kind -> index in entries_
};
