#pragma once
// A smart label of the in-memory engine: its members (text and graphics), its targets (the objects
// it is glued to) and its leader lines, each in the order they were added. Targets and leaders are
// held weakly: a deleted one drops out. A label depends on each object it is glued to. The glue setters are kept as given, for tests to read; this engine does not move the
// label after its targets.

#include <memory>

#include "platform/engine/EngineGraphic.h"
#include "platform/engine/EngineWeakList.h"

class EngineSmartLabel : public EngineContainer<EngineGraphic>, public IRuzSmartLabel {
public:
    /// The glue settings as last given.
    struct GlueState {
        bool Floating = true;
        double Rotation = 0;
        bool Reflected = false;
        int32_t GlueKind = 0;
        bool Glued = false;
        bool Frozen = false;
        Point2 Origin;
        int32_t AttachKind = 0;
        Variant AttachFirst;
        Variant AttachSecond;
    };

    using EngineContainer::EngineContainer;

    int32_t TargetCount() override;
    std::shared_ptr<IRuzObject> Target(int32_t position) override;
    void AddTarget(const std::shared_ptr<IRuzObject>& target) override;
    void SetTarget(int32_t position, const std::shared_ptr<IRuzObject>& target) override;
    void SetFloating(bool floating) override;
    void SetRotation(double angle) override;
    void SetReflected(bool reflected) override;
    void SetGlueKind(int32_t kind) override;
    void SetGlued(bool glued) override;
    void SetFrozen(bool frozen) override;
    void SetOrigin(double x, double y) override;
    void SetAttachPoint(int32_t kind, const Variant& first, const Variant& second) override;
    void SetSymbol(const std::shared_ptr<IRuzSymbol>& symbol) override;
    /// Puts the label and every member it holds on the layer, as the editor moves a label as one.
    void SetLayer(const std::string& layer) override;
    /// The label's members, as DrawingObjects lists them.
    std::shared_ptr<IRuzObjects> Contents() override;
    int32_t LeaderCount() override;
    std::shared_ptr<IRuzObject> Leader(int32_t position) override;

    /// Makes a drawing object one of the label's leader lines (not counted).
    void AttachLeader(const std::shared_ptr<IRuzObject>& line) { leaders_.Add(line); }

    /// The glue settings (not counted).
    const GlueState& Glue() const { return glue_; }

private:
    void DependOn(const std::shared_ptr<IRuzObject>& target);

    EngineWeakList<IRuzObject> targets_;
    EngineWeakList<IRuzObject> leaders_;
    GlueState glue_;
};
