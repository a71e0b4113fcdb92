#pragma once
// The layers of a sheet of the in-memory engine: names (letter case aside) with a colour. A new
// sheet has the layer "Default". Drawing objects name their layer as text and need not name one of
// these.

#include <cstdint>
#include <memory>
#include <string>

#include "UserServiceInclude/IRuzStyles.h"
#include "platform/engine/EngineCollection.h"

class EngineLayer : public IRuzLayer, public EngineElement {
public:
    EngineLayer(std::shared_ptr<EngineCalls> calls, std::string name)
        : EngineElement(std::move(calls)), name_(std::move(name)) {}

    std::string Name() override { return Read("Layer.Name", name_); }
    int32_t Color() override { return Read("Layer.Color", color_); }
    void SetColor(int32_t color) override { Write("Layer.Color", color_, color); }

private:
    std::string name_;
    int32_t color_ = 0;
};

class EngineLayers : public EngineCollection<EngineLayer, IRuzLayer, IRuzLayers> {
public:
    using EngineCollection::EngineCollection;

    std::shared_ptr<IRuzLayer> Add(const std::string& name) override {
        Enter("Layers.Add");
        auto layer = std::make_shared<EngineLayer>(Counter(), name);
        Items().Add(layer, name);
        return layer;
    }
};
