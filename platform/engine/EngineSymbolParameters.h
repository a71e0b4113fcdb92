#pragma once
// A symbol's parameters in the order its definition declares them, each with its value. Setting a
// value keeps it; Update is counted so that tests see when a caller brought the symbol up to date.

#include <cstdint>
#include <string>

#include "UserServiceInclude/engine/IRuzApplication.h"
#include "platform/engine/EngineCollection.h"

class EngineSymbolParameter : public IRuzSymbolParameter, public EngineElement {
public:
    EngineSymbolParameter(std::shared_ptr<EngineCalls> calls, std::string name, double value)
        : EngineElement(std::move(calls)), name_(std::move(name)), value_(value) {}

    std::string Name() override { return Read("Parameter.Name", name_); }
    double Value() override { return Read("Parameter.Value", value_); }
    void SetValue(double value) override { Write("Parameter.Value", value_, value); }

    /// The name and value (not counted).
    const std::string& NameText() const { return name_; }
    double ValueOf() const { return value_; }

private:
    std::string name_;
    double value_;
};

class EngineSymbolParameters
    : public EngineCollection<EngineSymbolParameter, IRuzSymbolParameter, IRuzSymbolParameters> {
public:
    using EngineCollection::EngineCollection;

    void Update() override {
        Enter("Parameters.Update");
        ++updates_;
    }

    /// Adds a parameter at the end (not counted); fails (457) for a name already there.
    void Declare(const std::string& name, double value) {
        Items().Add(std::make_shared<EngineSymbolParameter>(Counter(), name, value), name);
    }
    /// How often Update was called (not counted).
    int32_t UpdateCount() const { return updates_; }

private:
    int32_t updates_ = 0;
};
