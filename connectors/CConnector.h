#pragma once
// One drawn connector (a process line) and the geometric questions flow arrows ask of its line:
// where a point projects onto it, which point lies at a parameter, the line's direction there, which
// corner a point sits on and which straight segment runs into or out of a corner. Made inside the
// library for one operation; everything comes from the engine on each call, which does the
// geometry: this class strings its operations together and adds the angle convention (a quarter
// turn less than the line's normal) and the corner test. When the line's flow direction changes,
// it turns, doubles or removes the flow arrows glued to it to match (CConnectorArrows.cpp: one table
// from the old direction to the new, each change recorded in the caller's transaction when one is
// given, a failing change reported and the next one made).
//
// Angles are radians; the angle-at-parameter members give them normalised to one turn. Parameters
// are the line-string geometry's. Corners are numbered from 1 in line order. Trapped members report
// under "CConnector::<member>" and give what their result held (False, 0, nothing, -1); the arrow
// routines under their own names ("DeleteArrow", "RealignArrow", ...) and leave what they had done.

#include <cstdint>
#include <memory>
#include <vector>

#include "UserServiceInclude/engine/IRuzGeometry.h"
#include "UserServiceInclude/engine/IRuzGraphics.h"
#include "UserServiceInclude/library/IHXConnector.h"
#include "UserServiceInclude/library/IHXDwgApp.h"
#include "UserServiceInclude/library/IHXDwgTransaction.h"
#include "UserServiceInclude/library/IHXObject.h"

class CArrow;

class CConnector {
public:
    CConnector() = default;
    ~CConnector() { Clear(); }
    CConnector(const CConnector&) = delete;
    CConnector& operator=(const CConnector&) = delete;

    /// Two flags kept for whoever wants them; nothing in the library reads them.
    bool AlreadyDirected() const { return alreadyDirected_; }
    void SetAlreadyDirected(bool directed) { alreadyDirected_ = directed; }
    bool ArrowDropped() const { return arrowDropped_; }
    void SetArrowDropped(bool dropped) { arrowDropped_ = dropped; }

    /// Binds to the connector, or to the connector of a line string; True when its proxy is a
    /// connector's (type 3). On False the fields keep what was found.
    bool Initialise(const std::shared_ptr<IHXDwgApp>& application, const std::shared_ptr<IRuzObject>& object);
    void Terminate() { Clear(); }

    /// The connector's line string; fails, untrapped, without one.
    std::shared_ptr<IRuzLineString> LineString();
    std::shared_ptr<IHXConnector> Connector();
    std::shared_ptr<IRuzObject> EngineConnector() const { return connector_; }
    std::shared_ptr<IHXObject> Proxy();

    /// The parameter of the line's point nearest to (x, y), that point in (xOut, yOut).
    double ProjectPoint(double x, double y, double& xOut, double& yOut);
    /// The line's direction of flow at the parameter: its angle, half a turn more on a reversed line.
    double FlowAngleAtParametricPoint(double parameter);
    /// A quarter turn (3.14159265359 / 2) less than the angle of the line's normal, normalised. A
    /// failure's report names the step after " @ ".
    double AngleAtParametricPoint(double parameter);
    void PointFromParameter(double parameter, double& x, double& y);
    /// The first corner within the tolerance of (x, y) (at exactly the tolerance too); -1 for none.
    int32_t VertexAtPoint(double x, double y, double tolerance);
    /// The angle of the segment into (`before`) or out of the corner; the other one at an end of the
    /// line; 0 for a line without either.
    double AngleOfSegment(int32_t vertex, bool before);
    /// The segment into (`before`) or out of the corner as a new line geometry; nothing at an end.
    std::shared_ptr<IRuzLineGeometry> GetSegment(int32_t vertex, bool before);
    void GetVertex(int32_t vertex, double& x, double& y);
    /// The proxy's flow direction (0 Normal, 1 Reverse, 2 Bidirectional, 3 Unspecified).
    int32_t FlowDirection();

    /// Stores the new flow direction, then brings the line's arrows from the old one to it.
    void ChangeFlowDirection(int32_t& newDirection, const std::shared_ptr<IHXDwgTransaction>& transaction);
    /// Each arrow glued to the line, as the line's dependents were before the pass, changed by the
    /// table below. Labels holding no arrow, and every other dependent, are left alone; a failing
    /// arrow is reported by its action and the pass goes on.
    ///
    ///   old \ new      Normal              Reverse             Bidirectional  Unspecified
    ///   Normal,         Negative->Positive  Positive->Negative  duplicate      delete
    ///   Reverse,        and realign         and realign
    ///   Unspecified
    ///   Bidirectional   delete Negative,    delete Positive,    realign        delete
    ///                   realign the rest    realign the rest
    ///
    /// A direction outside 0 to 3 changes no arrow. With a transaction every change is recorded in
    /// it (a duplicate as the copy's construct, then the original's modify, the copy waiting on
    /// "_Pending"); it is neither begun nor committed here. Without one the drawing alone changes.
    void UpdateAllArrows(int32_t& oldDirection, int32_t& newDirection,
                         const std::shared_ptr<IHXDwgTransaction>& transaction);

private:
    using DependentsArray = std::vector<std::shared_ptr<IRuzObject>>;
    void ConstructDependentsArray(DependentsArray& objects, int32_t& count);
    void ClearDependentsArray(DependentsArray& objects, int32_t count);
    void ChangeArrowStateTransformation(int32_t oldDirection, int32_t newDirection, std::unique_ptr<CArrow>& arrow,
                                        const std::shared_ptr<IHXDwgTransaction>& transaction);
    /// Sets the arrow to `from` orientation `to`, when it has `from`, and realigns it.
    void TurnArrow(int32_t from, int32_t to, CArrow& arrow, const std::shared_ptr<IHXDwgTransaction>& transaction);
    /// Deletes the arrow and releases the caller's reference to it.
    void DeleteArrow(std::unique_ptr<CArrow>& arrow, const std::shared_ptr<IHXDwgTransaction>& transaction);
    void DuplicateArrow(CArrow& arrow, const std::shared_ptr<IHXDwgTransaction>& transaction);
    void RealignArrow(CArrow& arrow, const std::shared_ptr<IHXDwgTransaction>& transaction);

    void Clear();
    std::shared_ptr<IRuzLineStringGeometry> Geometry();
    std::shared_ptr<IRuzLineGeometry> GetSegmentFromLineString(const std::shared_ptr<IRuzLineStringGeometry>& geometry,
                                                               int32_t vertex, bool before);

    std::shared_ptr<IHXDwgApp> application_;
    std::shared_ptr<IRuzObject> connector_;
    std::shared_ptr<IHXObject> proxy_;
    bool alreadyDirected_ = false;
    bool arrowDropped_ = false;
};
