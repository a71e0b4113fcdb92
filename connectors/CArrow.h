#pragma once
// One flow arrow and its placing on a process line. On the drawing an arrow is a symbol (its proxy
// an annotation item of type 9) held by its glue, a smart label that ties it to the line. Placing
// projects the arrow's position onto the line, moves it just off a corner onto the segment it points
// along (into the corner when it points along the line, out of it otherwise), and gives the line's
// angle there, half a turn more for an arrow pointing against the line.
//
// Made inside the library for one operation; it holds the engine objects it was bound to and their
// proxy. Trapped members report under "CArrow::<member>" (binding and copying add " @ " and the
// step they were on) and leave what they had done.

#include <memory>

#include "UserServiceInclude/engine/IRuzApplication.h"
#include "UserServiceInclude/engine/IRuzGeometry.h"
#include "UserServiceInclude/library/IHXAnnotationItem.h"
#include "UserServiceInclude/library/IHXArrow.h"
#include "UserServiceInclude/library/IHXDwgApp.h"
#include "UserServiceInclude/library/IHXObject.h"

class CConnector;

class CArrow {
public:
    CArrow() = default;
    ~CArrow() { Clear(); }
    CArrow(const CArrow&) = delete;
    CArrow& operator=(const CArrow&) = delete;

    /// Binds to the arrow symbol or its glue; True when the symbol's proxy is an arrow's (type 9).
    /// On False it holds nothing.
    bool Initialise(const std::shared_ptr<IHXDwgApp>& application, const std::shared_ptr<IRuzObject>& object);
    void Terminate() { Clear(); }

    std::shared_ptr<IRuzSymbol> Symbol() const { return symbol_; }
    std::shared_ptr<IHXAnnotationItem> AnnotationItem();
    std::shared_ptr<IHXArrow> Arrow();
    std::shared_ptr<IRuzSmartLabel> SmartLabel();
    std::shared_ptr<IHXObject> Proxy();
    /// ArrowOrientation::Positive (along the line) or Negative; 0 after a reported failure.
    int32_t Orientation();
    void SetOrientation(int32_t orientation);

    /// Moves and turns the arrow (and its glue's point 3) to where ComputeAllignment puts it.
    void Allign(CConnector& connector);
    /// A copy of the arrow in a copy of its glue, its proxy without a server identity; nothing when
    /// the copy cannot be bound (the copied objects then stay in the drawing).
    std::unique_ptr<CArrow> Duplicate();
    /// The point of the line for an arrow at (x, y), off a corner within 0.0005, its parameter and
    /// the arrow's angle (the half turn of an arrow against the line added after normalising).
    void ComputeAllignment(CConnector& connector, double x, double y, double& xOut, double& yOut, double& parameter,
                           double& angle);

private:
    void Clear();
    std::shared_ptr<IRuzSmartLabel> DuplicateGlue(const std::shared_ptr<IRuzSmartLabel>& glue);
    /// Onto the segment the arrow points along, 0.0001 from the corner, and its parameter; on the
    /// corner when there is none. Failures pass to the caller.
    void OffsetFromVertex(CConnector& connector, int32_t vertex, double& x, double& y, double& parameter);
    /// The first point of the line at the distance from (x, y); (x, y) itself when there is none.
    void PointOnLineAtDistance(const std::shared_ptr<IRuzLineGeometry>& line, double x, double y, double distance,
                               double& xOut, double& yOut);
    IRuzGeometryServices& GeometryServices();

    std::shared_ptr<IHXDwgApp> application_;
    std::shared_ptr<IRuzSymbol> symbol_;
    std::shared_ptr<IHXObject> proxy_;
    std::shared_ptr<IRuzSmartLabel> glue_;
};
