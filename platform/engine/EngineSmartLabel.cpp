#include "platform/engine/EngineSmartLabel.h"

#include <algorithm>

std::vector<std::shared_ptr<IRuzObject>> EngineSmartLabel::LiveTargets() {
    std::erase_if(targets_, [](const auto& weak) {
        auto target = weak.lock();
        auto engineTarget = std::dynamic_pointer_cast<EngineElement>(target);
        return !target || (engineTarget && engineTarget->IsDetached());
    });
    std::vector<std::shared_ptr<IRuzObject>> live;
    for (const auto& weak : targets_) live.push_back(weak.lock());
    return live;
}

int32_t EngineSmartLabel::TargetCount() {
    Enter("TargetCount");
    return static_cast<int32_t>(LiveTargets().size());
}

std::shared_ptr<IRuzObject> EngineSmartLabel::Target(int32_t position) {
    Enter("Target");
    const auto live = LiveTargets();
    if (position < 1 || static_cast<size_t>(position) > live.size()) ThrowEngineIndexError();
    return live[static_cast<size_t>(position) - 1];
}

void EngineSmartLabel::AddTarget(const std::shared_ptr<IRuzObject>& target) {
    Enter("AddTarget");
    if (!target) ThrowEngineArgumentError("A label needs an object to glue to");
    const auto live = LiveTargets();
    if (std::find(live.begin(), live.end(), target) != live.end()) return;
    targets_.push_back(target);
}

void EngineSmartLabel::SetTarget(int32_t position, const std::shared_ptr<IRuzObject>& target) {
    Enter("SetTarget");
    const auto live = LiveTargets();
    if (position < 1 || static_cast<size_t>(position) > live.size()) ThrowEngineIndexError();
    const auto at = targets_.begin() + (position - 1);
    if (target)
        *at = target;
    else
        targets_.erase(at);
}

void EngineSmartLabel::SetFloating(bool floating) { Write("SetFloating", glue_.Floating, floating); }
void EngineSmartLabel::SetRotation(double angle) { Write("SetRotation", glue_.Rotation, angle); }
void EngineSmartLabel::SetReflected(bool reflected) { Write("SetReflected", glue_.Reflected, reflected); }
void EngineSmartLabel::SetGlueKind(int32_t kind) { Write("SetGlueKind", glue_.GlueKind, kind); }
void EngineSmartLabel::SetGlued(bool glued) { Write("SetGlued", glue_.Glued, glued); }
void EngineSmartLabel::SetFrozen(bool frozen) { Write("SetFrozen", glue_.Frozen, frozen); }
void EngineSmartLabel::SetOrigin(double x, double y) { Write("SetOrigin", glue_.Origin, Point2{x, y}); }

void EngineSmartLabel::SetAttachPoint(int32_t kind, const Variant& first, const Variant& second) {
    Enter("SetAttachPoint");
    // Empty and Null stand for 0 here.
    const auto number = [](const Variant& value) { return value.IsEmpty() || value.IsNull() ? Variant(0.0) : value; };
    glue_.AttachKind = kind;
    glue_.AttachFirst = number(first);
    glue_.AttachSecond = number(second);
}
