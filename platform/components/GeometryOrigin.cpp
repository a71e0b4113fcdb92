/*
 * Picks one point to stand for an engine object, by its type. GetReferencePoint handles primitives
 * itself and passes other objects to GetOrigin, so the two can differ only for primitives.
 */
#include "platform/components/GeometryOrigin.h"

#include "UserServiceInclude/engine/IRuzApplication.h"

namespace {

// The point at a fraction of the way through the primitive's parameter range.
void PointAlong(const std::shared_ptr<IRuzObject>& object, double fraction, double& x, double& y) {
    const auto geometry = RuzAs<IRuzPrimitive>(object)->GetGeometry();
    double start = 0, end = 0;
    RuzRequire(geometry).GetParameterRange(start, end);
    // Halfway here means halfway in parameter, not in length: a range of 2 to 6 with fraction 0.5
    // gives parameter 4.
    geometry->GetPointFromParameter(start + fraction * (end - start), x, y);
}

}  // namespace

void GeometryOrigin::GetOrigin(const std::shared_ptr<IRuzObject>& object, double& x, double& y) {
    switch (RuzRequire(object).Type()) {
        case ruzSymbol2d:
            RuzAs<IRuzSymbol>(object)->GetOrigin(x, y);
            return;
        case ruzTextBox: {
            double z = 0;
            RuzAs<IRuzTextBox>(object)->GetOrigin(x, y, z);
            return;
        }
        case ruzConnector2d:
            PointAlong(RuzAs<IRuzConnector>(object)->LineString(), 0, x, y);
            return;
        // Kinds with no curve land here too, and the cast in PointAlong turns them away.
        default:
            PointAlong(object, 0, x, y);
    }
}

void GeometryOrigin::GetReferencePoint(const std::shared_ptr<IRuzObject>& object, double& x, double& y) {
    if (IsRuzPrimitiveType(RuzRequire(object).Type()))
        PointAlong(object, 0.5, x, y);
    else
        GetOrigin(object, x, y);
}
