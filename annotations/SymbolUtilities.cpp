#include "annotations/SymbolUtilities.h"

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

}  // namespace SymbolUtilities
