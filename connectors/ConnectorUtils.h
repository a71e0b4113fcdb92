#pragma once
// Connect points made for a connector end, and the allowed angle a connector end leaves a connect
// point by. A connect point's "_ConnectPoint" set lists the directions a line may leave it in
// (SymbolAndConnectorUtilities.h); a connector end snaps to the listed angle nearest the one it
// wants, either way round the turn: the first listed to start with, a later one only when strictly
// nearer. The index of an angle is its 1-based position among the listed ones.

#include <cstdint>
#include <memory>
#include <vector>

#include "UserServiceInclude/engine/IRuzApplication.h"
#include "UserServiceInclude/engine/IRuzGraphics.h"
#include "UserServiceInclude/library/IHXDwgApp.h"

namespace ConnectorUtils {

/// A full turn as the angle searches count it.
constexpr double kFullTurn = 6.28318530717958;

/// The allowed angle nearest `wanted` and its 1-based index; the wanted angle and index 0 when
/// nothing is allowed.
void ClosestOf(const std::vector<double>& allowed, double wanted, double& snapped, int32_t& index);

/// A new connect point at (x, y) on the active sheet of the editor's active document, in a new
/// smart label watching the definition (an existing definition or connect point), turned by
/// `angle` and reflected by `flag`, both on "_Pending"; it takes the definition's allowed angles and
/// its proxy is told the definition. A failure is reported (source "CreateConnectPoint ") and the
/// point is given back as far as it was set up.
std::shared_ptr<IRuzObject> CreateConnectPoint(IRuzApplication& engine, IHXDwgApp& application,
                                               const std::shared_ptr<IRuzObject>& definition, double x, double y,
                                               double& angle, bool& flag);
/// As CreateConnectPoint, for a caller that must not go on with a half-made point: a failure takes
/// away what was made and is raised, not reported.
std::shared_ptr<IRuzObject> CreateWholeConnectPoint(IRuzApplication& engine, IHXDwgApp& application,
                                                    const std::shared_ptr<IRuzObject>& definition, double x, double y,
                                                    double angle, bool flag);
/// Gives the connector end the allowed angle of what it is attached to nearest `angle`, and
/// attaches it again leaving by that angle; without allowed angles the end takes `angle` as it is.
/// A failure is reported ("ConnectorUtils.SelectClosestConnectAngle"); the end keeps what was set.
void SelectClosestConnectAngle(const std::shared_ptr<IRuzConnector>& connector, int32_t end, double angle);
/// The allowed angle of a connect point of the symbol `rangeObject` nearest `angle`, each allowed
/// angle turned as the symbol is placed. Failures are passed over.
void NearestConnectAngle(const std::shared_ptr<IRuzObject>& connectPoint, double angle, double& snapped,
                         int32_t& index, const std::shared_ptr<IRuzObject>& rangeObject, IRuzApplication& engine);

/// The connectors with an end on the connect point, each once, in the order the point lists them.
/// Engine failures pass to the caller.
std::vector<std::shared_ptr<IRuzConnector>> EndingOn(const std::shared_ptr<IRuzObject>& connectPoint);
/// Frees each end of the connector that is on the connect point; its vertex stays where it lies, so
/// the connector's next write gives that end as a point. Engine failures pass to the caller.
void FreeEndsOn(IRuzConnector& connector, const std::shared_ptr<IRuzObject>& connectPoint);

}  // namespace ConnectorUtils
