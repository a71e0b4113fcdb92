#pragma once
// The geometry origin service in its least form, over the engine's own members: a symbol's or text
// box's origin, the start of a primitive's curve (a connector's path included), and, as the point
// to search a primitive from, the middle of its parameter range, which always lies on the curve.

#include "UserServiceInclude/components/IHXGenericServices.h"

class GeometryOrigin : public IHXGeometryOrigin {
public:
    /// Symbols and text boxes by their origin; primitives and connectors by where their curve
    /// starts. Any other kind fails with 438, as the engine does for a member an object lacks.
    void GetOrigin(const std::shared_ptr<IRuzObject>& object, double& x, double& y) override;
    /// A primitive's point half-way through its parameter range; any other object's origin.
    void GetReferencePoint(const std::shared_ptr<IRuzObject>& object, double& x, double& y) override;
};
