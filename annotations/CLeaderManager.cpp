/*
 * Draws leader lines for one smart label and keeps the label's list of targets in step with its
 * leaders. Initialise must hand over the label first, because every other step works through it.
 * Creating a leader draws the line, adds a further target when the label has too few, and only
 * then attaches the line. The remaining methods find, walk, remove or relayer the leaders by their
 * 1-based position in the label. Failures are caught inside the methods, which then answer null,
 * false or -1, so callers must test the result.
 */
#include "annotations/CLeaderManager.h"

#include <algorithm>
#include <iterator>

#include "core/SymbolUtilities.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/InterfaceCast.h"

namespace {

// The kinds a leader may be glued to, in the order they are tested.
constexpr int32_t kLeaderTargetTypes[] = {ruzArc2d,           RuzTypeCode(0x94834300u), ruzCircle2d,
                                          RuzTypeCode(0x3750D460u), ruzEllipticalArc2d, ruzEllipse2d,
                                          ruzLine2d,          ruzLineString2d,          ruzPoint2d,
                                          ruzRectangle2d,     ruzSymbol2d,              RuzTypeCode(0x5B552E30u),
                                          ruzConnector2d};

// Tests membership only, so the order of the list has no effect on the answer. It limits which
// members AddUniqueWatch may pick by itself when neither the primitive nor the whole item can be
// taken.
bool IsLeaderTargetType(int32_t type) {
    return std::find(std::begin(kLeaderTargetTypes), std::end(kLeaderTargetTypes), type) != std::end(kLeaderTargetTypes);
}

// Tells whether a point can be worked out from a parameter on this kind of geometry;
// NearestPrimitiveInTarget asks before it does so.
bool IsCurveGeometryType(int32_t type) {
    return std::find(std::begin(ruzCurveGeometryTypes), std::end(ruzCurveGeometryTypes), type) !=
           std::end(ruzCurveGeometryTypes);
}

}  // namespace

void CLeaderManager::Initialise(const std::shared_ptr<IRuzSmartLabel>& label) {
    label_ = label;
    iterator_ = 1;
}

void CLeaderManager::Terminate() {
    label_.reset();
    iterator_ = 1;
}

std::shared_ptr<IRuzSheet> CLeaderManager::Sheet() {
    return Trap("CLeaderManager::Sheet", std::shared_ptr<IRuzSheet>(), [&] { return RuzRequire(label_).Sheet(); });
}

std::shared_ptr<IRuzObject> CLeaderManager::CreateLeaderByGeometry(const std::shared_ptr<IRuzGeometry>& geometry,
                                                                   double width) {
    // A width of zero or less leaves the line's own style untouched. The target must be added
    // before AddLeader, since NeedAdditionalWatch compares the counts as they stand without the
    // new line. If no further target can be found, the leader is attached all the same.
    return Trap("CLeaderManager::CreateLeaderByGeometry", std::shared_ptr<IRuzObject>(), [&] {
        const auto line = RuzRequire(Sheet()).AddLineStringByGeometry(geometry);
        if (width > 0) RuzRequire(line->LinearStyle()).SetWidth(width);
        if (NeedAdditionalWatch()) {
            const auto target = TargetCollection(FirstWatched());
            double startX = 0, startY = 0, endX = 0, endY = 0;
            // The leader is taken to run towards its target, so the end point, not the start,
            // picks the primitive to watch.
            geometry->GetEndPoints(startX, startY, endX, endY);
            double nearestX = 0, nearestY = 0;
            AddUniqueWatch(target, NearestPrimitiveInTarget(target, endX, endY, nearestX, nearestY));
        }
        label_->AddLeader(line);
        // The leader follows the label onto its layer.
        line->SetLayer(label_->Layer());
        return std::shared_ptr<IRuzObject>(line);
    });
}

// True when one more leader would outnumber the targets. With one target and no leader, 1 <= 0 is
// false and the first leader uses the existing target; for the second, 1 <= 1 is true and another
// target is added.
bool CLeaderManager::NeedAdditionalWatch() {
    return Trap("CLeaderManager::NeedAdditionalWatch", false,
                [&] { return RuzRequire(label_).TargetCount() <= label_->LeaderCount(); });
}

std::shared_ptr<IRuzObject> CLeaderManager::FirstWatched() {
    return TryOr(std::shared_ptr<IRuzObject>(), [&] { return RuzRequire(label_).Target(1); });
}

// Climbs from the object through its parents to the nearest symbol, connector or label; the object
// itself counts. Null when the climb reaches the top without meeting one.
std::shared_ptr<IRuzObject> CLeaderManager::TargetCollection(const std::shared_ptr<IRuzObject>& object) {
    return Trap("CLeaderManager::TargetCollection", std::shared_ptr<IRuzObject>(), [&] {
        auto candidate = object;
        while (candidate) {
            const int32_t type = candidate->Type();
            if (type == ruzSymbol2d || type == ruzConnector2d || type == ruzSmartLabel2d) return candidate;
            candidate = candidate->Parent();
        }
        return candidate;
    });
}

bool CLeaderManager::IsAWatchedObject(const std::shared_ptr<IRuzObject>& object) {
    return Trap("CLeaderManager::IsAWatchedObject", false, [&] {
        const int32_t count = RuzRequire(label_).TargetCount();
        for (int32_t position = 1; position <= count; ++position)
            if (label_->Target(position) == object) return true;
        return false;
    });
}

// Looks at the target's direct drawing objects only and compares by identity, so a primitive
// nested deeper is not a member.
bool CLeaderManager::IsAMemberOf(const std::shared_ptr<IRuzObject>& object, const std::shared_ptr<IRuzObject>& target) {
    return Trap("CLeaderManager::IsAMemberOf", false, [&] {
        const auto members = RuzAs<IRuzContainer>(target)->DrawingObjects();
        const int32_t count = members->Count();
        for (int32_t position = 1; position <= count; ++position)
            if (members->Item(position) == object) return true;
        return false;
    });
}

// Adds one target the label does not have yet, trying in turn the given primitive, the whole item,
// and the item's first unwatched member of a permitted kind. Without a target it starts from the
// item holding the label's first one. Null means nothing was added, as when all candidates are
// watched already.
std::shared_ptr<IRuzObject> CLeaderManager::AddUniqueWatch(std::shared_ptr<IRuzObject> target,
                                                           const std::shared_ptr<IRuzObject>& primitive) {
    return Trap("CLeaderManager::AddUniqueWatch", std::shared_ptr<IRuzObject>(), [&]() -> std::shared_ptr<IRuzObject> {
        if (!target) target = TargetCollection(FirstWatched());
        std::shared_ptr<IRuzObject> chosen;
        if (primitive && target && IsAMemberOf(primitive, target) && !IsAWatchedObject(primitive)) {
            chosen = primitive;
        } else if (target && !IsAWatchedObject(target)) {
            chosen = target;
        } else if (const auto container = InterfaceCast<IRuzContainer>(target)) {
            const auto members = container->DrawingObjects();
            const int32_t count = members->Count();
            for (int32_t position = 1; position <= count && !chosen; ++position) {
                const auto member = members->Item(position);
                if (IsLeaderTargetType(member->Type()) && !IsAWatchedObject(member)) chosen = member;
            }
        }
        if (chosen) RuzRequire(label_).AddTarget(chosen);
        return chosen;
    });
}

std::shared_ptr<IRuzObject> CLeaderManager::NearestPrimitiveInTarget(const std::shared_ptr<IRuzObject>& target, double x,
                                                                     double y, double& nearestX, double& nearestY) {
    // The given point stands as the answer unless the search below finds a point or curve to
    // replace it.
    nearestX = x;
    nearestY = y;
    std::shared_ptr<IRuzObject> best;
    TrapStep("NearestPrimitiveInTarget", [&] {
        best = SymbolUtilities::NearestMember(target, x, y, [&](IRuzGeometry& geometry, double parameter) {
            const int32_t type = geometry.Type();
            // A point's geometry answers its own position; the drawn point's kind is what is asked.
            if (type == ruzPoint2d) {
                if (auto* point = InterfaceCast<IRuzPointGeometry>(&geometry)) {
                    nearestX = point->X();
                    nearestY = point->Y();
                }
            } else if (IsCurveGeometryType(type)) {
                geometry.GetPointFromParameter(parameter, nearestX, nearestY);
            }
        });
    });
    return best;
}

bool CLeaderManager::IsLeader(const std::shared_ptr<IRuzObject>& line) { return GetId(line) != -1; }

// The leader's 1-based position, or -1 for a line that is not a leader and also when the lookup
// fails; IsLeader and DeleteLeader rely on that value.
int32_t CLeaderManager::GetId(const std::shared_ptr<IRuzObject>& line) {
    return TryOr(-1, [&] {
        const int32_t count = RuzRequire(label_).LeaderCount();
        for (int32_t position = 1; position <= count; ++position)
            if (label_->Leader(position) == line) return position;
        return -1;
    });
}

std::shared_ptr<IRuzObject> CLeaderManager::GetLeader(int32_t index) {
    return Trap("CLeaderManager::GetLeader(" + std::to_string(index) + ") ", std::shared_ptr<IRuzObject>(),
                [&] { return RuzRequire(label_).Leader(index); });
}

// Moves on before reading, and the position starts at 1, so the first call after Initialise gives
// leader 2. With three leaders the calls give 2, 3 and then null; leader 1 comes from
// GetLeader(1).
std::shared_ptr<IRuzObject> CLeaderManager::NextLeader() {
    return Trap("CLeaderManager::NextLeader", std::shared_ptr<IRuzObject>(), [&]() -> std::shared_ptr<IRuzObject> {
        ++iterator_;
        if (iterator_ > RuzRequire(label_).LeaderCount()) return nullptr;
        return label_->Leader(iterator_);
    });
}

void CLeaderManager::DeleteLeader(const std::shared_ptr<IRuzObject>& line) {
    TrapStep("CLeaderManager::DeleteLeader", [&] {
        const int32_t id = GetId(line);
        if (id != -1) label_->RemoveLeader(id);
    });
}

void CLeaderManager::DeleteAllLeaders() {
    IgnoringFailure([&] {
        // Runs from the last leader down, so that a removal does not shift the positions still to
        // be visited. The label's targets stay.
        for (int32_t position = RuzRequire(label_).LeaderCount(); position >= 1; --position) label_->RemoveLeader(position);
    });
}

void CLeaderManager::SetLayer(const std::shared_ptr<IRuzLayer>& layer) {
    TrapStep("CLeaderManager::SetLayer", [&] {
        // The name is read before the loop, so a failure there leaves all leaders on their old
        // layers. The label's own layer is not changed.
        const std::string name = RuzRequire(layer).Name();
        const int32_t count = RuzRequire(label_).LeaderCount();
        for (int32_t position = 1; position <= count; ++position) label_->Leader(position)->SetLayer(name);
    });
}
