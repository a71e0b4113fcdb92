/*
 * Implements the transform interface on top of a Transform2d value. The setters replace that value
 * outright, while Product and Inverse leave it alone and hand out new transforms. Arguments arrive
 * as interface pointers and are turned back into this engine's values before use.
 */
#include "platform/engine/EngineTransform.h"

#include "UserServiceInclude/engine/IRuzObject.h"
#include "platform/engine/EngineGeometry.h"
#include "platform/engine/RecyclingAllocator.h"

// The reference points into the transform passed in, so it is good only while that transform lives
// and follows later changes to it.
const Transform2d& TransformValue(const std::shared_ptr<IRuzTransform>& transform) {
    auto* own = InterfaceCast<EngineTransform>(&RuzRequire(transform));
    if (!own) ThrowEngineArgumentError("The transform is not one of this engine");
    return own->Value();
}

// The new transform shares this one's call counter.
std::shared_ptr<IRuzTransform> EngineTransform::Make(const Transform2d& value) const {
    return MakeRecycled<EngineTransform>(Counter(), value);
}

bool EngineTransform::IsReflected() {
    Enter("Transform.IsReflected");
    return value_.IsReflected();
}

void EngineTransform::SetTranslation(double dx, double dy) {
    Enter("Transform.SetTranslation");
    value_ = Transform2d::Translation(dx, dy);
}

void EngineTransform::SetRotation(double angle, double x, double y) {
    Enter("Transform.SetRotation");
    value_ = Transform2d::Rotation(angle, {x, y});
}

void EngineTransform::SetScaling(double factor, double x, double y) {
    Enter("Transform.SetScaling");
    value_ = Transform2d::Scaling(factor, {x, y});
}

// The line is resolved before the value is assigned, so a line that fails leaves the transform as
// it was.
void EngineTransform::SetReflection(const std::shared_ptr<IRuzLineGeometry>& line) {
    Enter("Transform.SetReflection");
    const LineCurve& mirror = LineValue(line);
    value_ = Transform2d::Reflection(mirror.Start, mirror.End - mirror.Start);
}

// This transform is the left factor; swapping the two generally gives another result.
std::shared_ptr<IRuzTransform> EngineTransform::Product(const std::shared_ptr<IRuzTransform>& other) {
    Enter("Transform.Product");
    return Make(value_ * TransformValue(other));
}

bool EngineTransform::IsEqual(const std::shared_ptr<IRuzTransform>& other) {
    Enter("Transform.IsEqual");
    return value_.NearlyEquals(TransformValue(other));
}

std::shared_ptr<IRuzTransform> EngineTransform::Inverse() {
    Enter("Transform.Inverse");
    return Make(value_.Inverse());
}

std::array<double, 16> EngineTransform::GetMatrix() {
    Enter("Transform.GetMatrix");
    return value_.Entries();
}
