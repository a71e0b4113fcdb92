#pragma once
// A smart label of the in-memory engine: its members (text and graphics, and the symbol or point
// it hosts), its targets (the objects it watches) and its leader lines, each in the order they were
// added. Targets and leaders are held weakly: a deleted one drops out. A label is a dependent of
// each object it watches, and stops being one when it stops watching it. The glue setters are kept
// as given, for tests to read. When its first target moves or changes shape, the label follows as
// the editor's does: its attach point stays at its parameter on the target, and the label, its
// members, its origin and its leader lines move by that point's displacement; the label is then
// announced as changed, as the editor lists it among what the command changed. Deleting the label deletes its leader lines too.

#include <functional>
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
        bool Member15 = false;
        bool Glued = false;
        bool Frozen = false;
        Point2 Origin;
        int32_t AttachKind = 0;
        Variant AttachFirst;
        Variant AttachSecond;
    };

    using EngineContainer::EngineContainer;

    std::shared_ptr<IRuzSheet> Sheet() override;
    int32_t TargetCount() override;
    std::shared_ptr<IRuzObject> Target(int32_t position) override;
    void AddTarget(const std::shared_ptr<IRuzObject>& target) override;
    void SetTarget(int32_t position, const std::shared_ptr<IRuzObject>& target) override;
    void SetFloating(bool floating) override;
    double Rotation() override;
    void SetRotation(double angle) override;
    bool Reflected() override;
    void SetReflected(bool reflected) override;
    int32_t GlueKind() override;
    void SetGlueKind(int32_t kind) override;
    bool Member15() override;
    void SetMember15(bool on) override;
    void SetGlued(bool glued) override;
    void SetFrozen(bool frozen) override;
    void GetOrigin(double& x, double& y) override;
    void SetOrigin(double x, double y) override;
    void SetAttachPoint(int32_t kind, const Variant& first, const Variant& second) override;
    void GetAttachPoint(int32_t point, double& x, double& y) override;
    void SetSymbol(const std::shared_ptr<IRuzSymbol>& symbol) override;
    void AddDrawingObject(const std::shared_ptr<IRuzObject>& object) override;
    /// Puts the label and every member it holds on the layer, as the editor moves a label as one.
    void SetLayer(const std::string& layer) override;
    /// The label's members, as DrawingObjects lists them.
    std::shared_ptr<IRuzObjects> Contents() override;
    void Update() override;
    int32_t LeaderCount() override;
    std::shared_ptr<IRuzObject> Leader(int32_t position) override;
    void AddLeader(const std::shared_ptr<IRuzObject>& line) override;
    void RemoveLeader(int32_t position) override;

    /// The glue settings (not counted).
    const GlueState& Glue() const { return glue_; }
    /// Follows the target when it is the label's first: the attach point goes where `moved` takes
    /// it, and the label with its leaders moves as far, and is announced; what hangs on them is left
    /// in `following`. A label that followed already in this move (items hung in a ring) stays where
    /// it is. Not counted.
    void FollowTarget(const EngineGraphic& target, const std::function<Point2(Point2)>& moved, Following& following);
    void TakeShapeOf(EngineGraphic& original) override;
    /// Watches the counterparts the function gives of the original's targets, in their order; a
    /// target without one is left out, as the editor's copy drops a tie to what was not copied
    /// (not counted).
    void TieTargetsAs(EngineSmartLabel& original,
                      const std::function<std::shared_ptr<EngineObject>(const std::shared_ptr<IRuzObject>&)>& counterpart);
    /// How many times the label was asked to update itself (not counted).
    int32_t Updates() const { return updates_; }

protected:
    std::vector<std::shared_ptr<EngineObject>> DeletedAlong() override;

private:
    void DependOn(const std::shared_ptr<IRuzObject>& target);
    void StopDependingOn(const std::shared_ptr<IRuzObject>& target);
    /// Makes an object of this engine one of the label's members; fails (5) for any other.
    std::shared_ptr<EngineObject> Host(const std::shared_ptr<IRuzObject>& object, const char* refusal);

    EngineWeakList<IRuzObject> targets_;
    EngineWeakList<IRuzObject> leaders_;
    std::weak_ptr<EngineObject> symbol_;  // the symbol SetSymbol gave, replaced by the next one
    GlueState glue_;
    int32_t updates_ = 0;
};
