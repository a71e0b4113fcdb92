#include "annotations/SymbolUtilities.h"

#include <cmath>

#include "UserServiceInclude/IRuzObject.h"
#include "platform/automation/ErrorTrap.h"

namespace SymbolUtilities {

std::shared_ptr<IRuzTransform> ConstructXForm(const std::shared_ptr<IRuzGeometryServices>& services, bool reflected,
                                              double rotation, double scale, double shiftX, double shiftY) {
    IRuzGeometryServices& factory = RuzRequire(services);
    auto reflection = factory.CreateTransform();
    if (reflected) {
        // Mirror in the x axis.
        auto axis = factory.CreateLineGeometry2d();
        axis->SetEndPoints(0, 0, 1, 0);
        reflection->SetReflection(axis);
    }
    auto rotate = factory.CreateTransform();
    rotate->SetRotation(rotation, 0, 0);
    auto scaling = factory.CreateTransform();
    scaling->SetScaling(scale, 0, 0);
    auto shift = factory.CreateTransform();
    shift->SetTranslation(shiftX, shiftY);
    return reflection->Product(rotate)->Product(scaling)->Product(shift);
}

void RemoveExistingTargets(const std::shared_ptr<IRuzSmartLabel>& label) {
    IRuzSmartLabel& owner = RuzRequire(label);
    for (int32_t position = owner.TargetCount(); position >= 1; --position) owner.SetTarget(position, nullptr);
}

void PropertiesFromTransform(const std::shared_ptr<IRuzTransform>& transform, double& shiftX, double& shiftY,
                             double& rotation, double& scale, bool& reflected,
                             const std::shared_ptr<IRuzGeometryServices>& services) {
    TrapStep("PropertiesFromTransform", [&] {
        const auto matrix = RuzRequire(transform).GetMatrix();
        shiftX = matrix[12];
        shiftY = matrix[13];
        scale = std::sqrt(matrix[0] * matrix[0] + matrix[1] * matrix[1] + matrix[2] * matrix[2]);
        reflected = transform->IsReflected();
        auto direction = RuzRequire(services).CreateLineGeometry2d();
        direction->SetEndPoints(0, 0, 1, 0);
        direction->Transform(transform);
        rotation = direction->Angle();
    });
}

}  // namespace SymbolUtilities
