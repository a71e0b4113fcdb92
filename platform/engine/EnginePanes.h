#pragma once
// What the editor's main window offers around the drawings in the in-memory engine: its docked
// panes with the host's controls, and the application's item collection. The application starts
// with the panes "Stockpile", "Symbol Library" and "Gapping", all visible; the first two host
// controls that record what they are asked (tests read them), the symbol library's answering the
// templates a test set for diagram types. The item collection starts empty; tests add entries.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "UserServiceInclude/engine/IRuzViews.h"
#include "platform/engine/EngineCalls.h"
#include "platform/engine/EngineCollection.h"

class EnginePane : public IRuzPane, public EngineElement {
public:
    EnginePane(std::shared_ptr<EngineCalls> calls, std::string name, ObjectPtr control)
        : EngineElement(std::move(calls)), name_(std::move(name)), control_(std::move(control)) {}

    std::string Name() override { return Read("Pane.Name", name_); }
    bool Visible() override { return Read("Pane.Visible", visible_); }
    void SetVisible(bool visible) override { Write("Pane.Visible", visible_, visible); }
    ObjectPtr Control() override { return Read("Pane.Control", control_); }

private:
    std::string name_;
    bool visible_ = true;
    ObjectPtr control_;
};

/// The symbol library pane's control: answers templates by diagram type ("" for a type without
/// one) and records every call as text: "TemplateBasedOn(T)", "ResetTree(T)".
class EngineSymbolLibraryControl : public ISymbolLibraryPaneControl, public EngineElement {
public:
    using EngineElement::EngineElement;

    std::string TemplateBasedOn(const std::string& diagramType) override;
    void ResetTree(const std::string& diagramType) override;

    void SetTemplate(const std::string& diagramType, const std::string& templateName) {
        templates_[diagramType] = templateName;
    }
    const std::vector<std::string>& Calls() const { return calls_; }

private:
    std::map<std::string, std::string> templates_;
    std::vector<std::string> calls_;
};

/// The stockpile pane's control: records every call as text, "DocumentActivated(T,40)",
/// "SetObjectMapReference(M,17)".
class EngineStockpileControl : public IStockpilePaneControl, public EngineElement {
public:
    using EngineElement::EngineElement;

    void DocumentActivated(const std::string& diagramType, const std::string& diagramId) override;
    void SetObjectMapReference(const std::string& mapReference, const std::string& serverId) override;

    const std::vector<std::string>& Calls() const { return calls_; }

private:
    std::vector<std::string> calls_;
};

class EngineApplicationItem : public IRuzApplicationItem, public EngineElement {
public:
    EngineApplicationItem(std::shared_ptr<EngineCalls> calls, std::string name)
        : EngineElement(std::move(calls)), name_(std::move(name)) {}

    std::string Name() override { return Read("Item.Name", name_); }
    bool Switch() override { return Read("Item.Switch", switch_); }
    void SetSwitch(bool on) override { Write("Item.Switch", switch_, on); }

private:
    std::string name_;
    bool switch_ = false;
};

using EnginePanes = EngineCollection<EnginePane, IRuzPane>;
using EngineApplicationItems = EngineCollection<EngineApplicationItem, IRuzApplicationItem>;
