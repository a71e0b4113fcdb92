#include "platform/engine/EngineSmartLabel.h"

#include "platform/engine/EngineSymbol.h"

int32_t EngineSmartLabel::TargetCount() {
    Enter("TargetCount");
    return targets_.Count();
}

std::shared_ptr<IRuzObject> EngineSmartLabel::Target(int32_t position) {
    Enter("Target");
    return targets_.At(position);
}

void EngineSmartLabel::AddTarget(const std::shared_ptr<IRuzObject>& target) {
    Enter("AddTarget");
    if (!target) ThrowEngineArgumentError("A label needs an object to glue to");
    targets_.Add(target);
    DependOn(target);
}

void EngineSmartLabel::SetTarget(int32_t position, const std::shared_ptr<IRuzObject>& target) {
    Enter("SetTarget");
    targets_.Replace(position, target);
    if (target) DependOn(target);
}

void EngineSmartLabel::DependOn(const std::shared_ptr<IRuzObject>& target) {
    if (auto graphic = std::dynamic_pointer_cast<EngineGraphic>(target))
        graphic->AddDependent(std::static_pointer_cast<EngineSmartLabel>(shared_from_this()));
}

void EngineSmartLabel::SetLayer(const std::string& layer) {
    EngineContainer::SetLayer(layer);
    for (const auto& member : HeldObjects()) member.Value->PutOnLayer(layer);
}

int32_t EngineSmartLabel::LeaderCount() {
    Enter("LeaderCount");
    return leaders_.Count();
}

std::shared_ptr<IRuzObject> EngineSmartLabel::Leader(int32_t position) {
    Enter("Leader");
    return leaders_.At(position);
}

void EngineSmartLabel::SetFloating(bool floating) { Write("SetFloating", glue_.Floating, floating); }
void EngineSmartLabel::SetRotation(double angle) { Write("SetRotation", glue_.Rotation, angle); }
void EngineSmartLabel::SetReflected(bool reflected) { Write("SetReflected", glue_.Reflected, reflected); }
void EngineSmartLabel::SetGlueKind(int32_t kind) { Write("SetGlueKind", glue_.GlueKind, kind); }
void EngineSmartLabel::SetGlued(bool glued) { Write("SetGlued", glue_.Glued, glued); }
void EngineSmartLabel::SetFrozen(bool frozen) { Write("SetFrozen", glue_.Frozen, frozen); }
void EngineSmartLabel::SetOrigin(double x, double y) { Write("SetOrigin", glue_.Origin, Point2{x, y}); }

void EngineSmartLabel::SetSymbol(const std::shared_ptr<IRuzSymbol>& symbol) {
    Enter("SetSymbol");
    auto own = std::dynamic_pointer_cast<EngineSymbol>(symbol);
    if (!own || own->IsDetached()) ThrowEngineArgumentError("The label needs a symbol of this engine");
    Claim(own);
}

void EngineSmartLabel::SetAttachPoint(int32_t kind, const Variant& first, const Variant& second) {
    Enter("SetAttachPoint");
    // Empty and Null stand for 0 here.
    const auto number = [](const Variant& value) { return value.IsEmpty() || value.IsNull() ? Variant(0.0) : value; };
    glue_.AttachKind = kind;
    glue_.AttachFirst = number(first);
    glue_.AttachSecond = number(second);
}

std::shared_ptr<IRuzObjects> EngineSmartLabel::Contents() {
    Enter("Contents");
    return HeldObjectList();
}
