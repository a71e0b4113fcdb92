#include "annotations/SymbolUtilities.h"

#include <cmath>

#include "UserServiceInclude/IRuzObject.h"
#include "platform/automation/ErrorTrap.h"

namespace SymbolUtilities {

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
