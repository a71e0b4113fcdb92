/*
 * Makes transforms and geometries that share this object's call counter. Each geometry starts with
 * a curve of its own kind, because the typed setters and readers expect that kind to be there
 * already; callers then set the real values.
 */
#include "platform/engine/EngineGeometryServices.h"

#include "platform/engine/EngineGeometry.h"
#include "platform/engine/EngineTransform.h"
#include "platform/engine/RecyclingAllocator.h"

std::shared_ptr<IRuzTransform> EngineGeometryServices::CreateTransform() {
    Enter("GeometryServices.CreateTransform");
    return MakeRecycled<EngineTransform>(Counter());
}

std::shared_ptr<IRuzLineGeometry> EngineGeometryServices::CreateLineGeometry2d() {
    Enter("GeometryServices.CreateLineGeometry2d");
    // Starts as a line from (0, 0) to (1, 0), so it has a length and its Angle is 0 before any
    // setter runs.
    return std::make_shared<EngineLineGeometry>(Counter(), EngineGeometryType::Line, LineCurve{{0, 0}, {1, 0}});
}

std::shared_ptr<IRuzRectangleGeometry> EngineGeometryServices::CreateRectangleGeometry2d() {
    Enter("GeometryServices.CreateRectangleGeometry2d");
    return std::make_shared<EngineRectangleGeometry>(Counter(), EngineGeometryType::Rectangle, RectangleCurve{});
}

std::shared_ptr<IRuzEllipticalArcGeometry> EngineGeometryServices::CreateEllipticalArcGeometry2d() {
    Enter("GeometryServices.CreateEllipticalArcGeometry2d");
    return std::make_shared<EngineEllipticalArcGeometry>(Counter(), EngineGeometryType::EllipticalArc, ConicCurve{});
}

std::shared_ptr<IRuzLineStringGeometry> EngineGeometryServices::CreateLineStringGeometry2d() {
    Enter("GeometryServices.CreateLineStringGeometry2d");
    // Starts without vertices: VertexCount gives 0 and GetVertex fails until SetVertices has
    // filled it.
    return std::make_shared<EngineLineStringGeometry>(Counter(), EngineGeometryType::LineString, PolylineCurve{});
}

std::shared_ptr<IRuzCircleGeometry> EngineGeometryServices::CreateCircleGeometry2d() {
    Enter("GeometryServices.CreateCircleGeometry2d");
    // The radius of 1 makes a proper circle even before SetCircle is called.
    return std::make_shared<EngineCircleGeometry>(Counter(), EngineGeometryType::Circle, ConicCurve::Circle({0, 0}, 1));
}
