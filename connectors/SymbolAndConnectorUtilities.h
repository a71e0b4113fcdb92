#pragma once
// The allowed connect angles of a connect point and of the definition it is made from: a
// "_ConnectPoint" attribute set holding one Double per angle, named "A" and a number ("A1", "A2",
// ...) and kept in the set's order, then `AngleCount`, the number of them. Placing a connect point
// copies its definition's angles onto it, recounted.

#include <memory>
#include <string>
#include <vector>

#include "UserServiceInclude/engine/IRuzAttributeSets.h"
#include "UserServiceInclude/engine/IRuzObject.h"

namespace SymbolAndConnectorUtilities {

/// Whether the attribute name is an angle's: a capital A, then a numeric text.
bool IsAngleName(const std::string& name);
/// Adds to `to`, the target's connect-angles set, a Double copy of each angle of `from`, in `from`'s
/// order, then `AngleCount`, their number. Failures pass to the caller and take the target's set
/// away: it is whole or not there.
void CopyAngleAttributes(IRuzAttributeSet& from, const std::shared_ptr<IRuzObject>& target, IRuzAttributeSet& to);
/// The set's angles, in its order. Failures pass to the caller.
std::vector<double> AngleValues(IRuzAttributeSet& set);
/// Gives the target a fresh set with copies of the source's angles and their count; a source
/// without the set leaves the target as it was. Failures are reported ("CopyConnectAngles") and
/// leave the target without the set.
void CopyConnectAngles(const std::shared_ptr<IRuzObject>& source, const std::shared_ptr<IRuzObject>& target);
/// Replaces the object's set by a new, empty one; nothing after a reported failure.
std::shared_ptr<IRuzAttributeSet> CreateConnectAnglesAttributeSet(const std::shared_ptr<IRuzObject>& object);
/// Copies the source's angles onto a target that has no set yet; a target with one is left alone.
/// Failures are reported ("InitialiseAngleSets").
void InitialiseAngleSets(const std::shared_ptr<IRuzObject>& source, const std::shared_ptr<IRuzObject>& target);

}  // namespace SymbolAndConnectorUtilities
