#pragma once
// An engine transform: the value of Transform2d behind the IRuzTransform interface. Transforms stand
// alone: an object's GetTransform hands out a copy, and changing it changes nothing else.

#include <memory>

#include "UserServiceInclude/engine/IRuzGeometry.h"
#include "platform/engine/EngineCalls.h"
#include "platform/engine/geometry/Transform2d.h"

class EngineTransform : public IRuzTransform, public EngineElement {
public:
    EngineTransform(std::shared_ptr<EngineCalls> calls, const Transform2d& value = {})
        : EngineElement(std::move(calls)), value_(value) {}

    bool IsReflected() override;
    void SetTranslation(double dx, double dy) override;
    void SetRotation(double angle, double x, double y) override;
    void SetScaling(double factor, double x, double y) override;
    void SetReflection(const std::shared_ptr<IRuzLineGeometry>& line) override;
    std::shared_ptr<IRuzTransform> Product(const std::shared_ptr<IRuzTransform>& other) override;
    bool IsEqual(const std::shared_ptr<IRuzTransform>& other) override;
    std::shared_ptr<IRuzTransform> Inverse() override;
    std::array<double, 16> GetMatrix() override;

    /// The transform's value (not counted).
    const Transform2d& Value() const { return value_; }

private:
    std::shared_ptr<IRuzTransform> Make(const Transform2d& value) const;

    Transform2d value_;
};

/// The value of a transform of this engine; fails with 91 for nothing and with 5 for a transform
/// of another engine, as the engine does with an argument it cannot take.
const Transform2d& TransformValue(const std::shared_ptr<IRuzTransform>& transform);
