#pragma once
// The application's factory of transforms and geometries (IRuzApplication::GeometryServices). It
// keeps nothing: every member makes a new value.

#include <memory>

#include "UserServiceInclude/engine/IRuzGeometry.h"
#include "platform/engine/EngineCalls.h"

class EngineGeometryServices : public IRuzGeometryServices, public EngineElement {
public:
    using EngineElement::EngineElement;

    std::shared_ptr<IRuzTransform> CreateTransform() override;
    std::shared_ptr<IRuzLineGeometry> CreateLineGeometry2d() override;
    std::shared_ptr<IRuzRectangleGeometry> CreateRectangleGeometry2d() override;
    std::shared_ptr<IRuzEllipticalArcGeometry> CreateEllipticalArcGeometry2d() override;
    std::shared_ptr<IRuzLineStringGeometry> CreateLineStringGeometry2d() override;
    std::shared_ptr<IRuzCircleGeometry> CreateCircleGeometry2d() override;
};
