// The flow arrows of one connector following a change of its flow direction.

#include <string>

#include "UserServiceInclude/engine/RuzTypes.h"
#include "annotations/HXItemProxy.h"
#include "connectors/CArrow.h"
#include "connectors/CConnector.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/ScopeGuard.h"
#include "layers/CLayerSvcs.h"

namespace {

enum class ArrowChange {
    PointAlong,        // orientation Negative becomes Positive; realign
    PointAgainst,      // orientation Positive becomes Negative; realign
    Duplicate,         // a twin pointing the other way
    Delete,
    KeepAlong,         // delete when Negative, else realign
    KeepAgainst,       // delete when Positive, else realign
    Realign,
};

// Rows: the old direction; columns: the new one (Normal, Reverse, Bidirectional, Unspecified). A
// line gaining one direction gets every arrow pointing that way; a line that flowed both ways keeps,
// of each pair, the arrow already pointing the new way.
constexpr ArrowChange kSingleDirectionRow[4] = {ArrowChange::PointAlong, ArrowChange::PointAgainst,
                                                ArrowChange::Duplicate, ArrowChange::Delete};
constexpr ArrowChange kBidirectionalRow[4] = {ArrowChange::KeepAlong, ArrowChange::KeepAgainst, ArrowChange::Realign,
                                              ArrowChange::Delete};

bool IsDirection(int32_t direction) { return direction >= FlowDirections::Normal && direction <= FlowDirections::Unspecified; }

int32_t Opposite(int32_t orientation) {
    return orientation == ArrowOrientation::Positive ? ArrowOrientation::Negative : ArrowOrientation::Positive;
}

}  // namespace

void CConnector::ChangeFlowDirection(int32_t& newDirection, const std::shared_ptr<IHXDwgTransaction>& transaction) {
    TrapStep("CConnector::ChangeFlowDirection", [&] {
        IHXConnector& connector = RequireObject(Connector(), "CConnector");
        int32_t oldDirection = connector.FlowDirection();
        connector.SetFlowDirection(newDirection);
        UpdateAllArrows(oldDirection, newDirection, transaction);
    });
}

// The dependents are captured before the first change, so twins made on the way are not visited.
void CConnector::UpdateAllArrows(int32_t& oldDirection, int32_t& newDirection,
                                 const std::shared_ptr<IHXDwgTransaction>& transaction) {
    TrapStep("CConnector::UpdateAllArrows", [&] {
        DependentsArray dependents;
        int32_t count = 0;
        ConstructDependentsArray(dependents, count);
        std::unique_ptr<CArrow> arrow;
        for (int32_t index = 0; index < count; ++index) {
            if (dependents[index]->Type() != ruzSmartLabel2d) continue;
            if (!arrow) arrow = std::make_unique<CArrow>();
            if (arrow->Initialise(application_, dependents[index]))
                ChangeArrowStateTransformation(oldDirection, newDirection, arrow, transaction);
        }
        ClearDependentsArray(dependents, count);
    });
}

void CConnector::ConstructDependentsArray(DependentsArray& objects, int32_t& count) {
    TrapStep("ConstructDependentsArray", [&] {
        objects = RuzRequire(LineString()).Dependents();
        count = static_cast<int32_t>(objects.size());
    });
}

void CConnector::ClearDependentsArray(DependentsArray& objects, int32_t count) {
    TrapStep("ClearDependentsArray", [&] {
        for (int32_t index = 0; index < count; ++index) objects.at(index).reset();
    });
}

void CConnector::ChangeArrowStateTransformation(int32_t oldDirection, int32_t newDirection,
                                                std::unique_ptr<CArrow>& arrow,
                                                const std::shared_ptr<IHXDwgTransaction>& transaction) {
    TrapStep("ChangeArrowStateTransformation", [&] {
        if (!IsDirection(oldDirection) || !IsDirection(newDirection)) return;
        const auto& row = oldDirection == FlowDirections::Bidirectional ? kBidirectionalRow : kSingleDirectionRow;
        CArrow& held = RequireObject(arrow, "CConnector");
        switch (row[newDirection]) {
            case ArrowChange::PointAlong:
                return TurnArrow(ArrowOrientation::Negative, ArrowOrientation::Positive, held, transaction);
            case ArrowChange::PointAgainst:
                return TurnArrow(ArrowOrientation::Positive, ArrowOrientation::Negative, held, transaction);
            case ArrowChange::Duplicate: return DuplicateArrow(held, transaction);
            case ArrowChange::Delete: return DeleteArrow(arrow, transaction);
            case ArrowChange::KeepAlong:
                if (held.Orientation() == ArrowOrientation::Negative) return DeleteArrow(arrow, transaction);
                return RealignArrow(held, transaction);
            case ArrowChange::KeepAgainst:
                if (held.Orientation() == ArrowOrientation::Positive) return DeleteArrow(arrow, transaction);
                return RealignArrow(held, transaction);
            case ArrowChange::Realign: return RealignArrow(held, transaction);
        }
    });
}

void CConnector::TurnArrow(int32_t from, int32_t to, CArrow& arrow, const std::shared_ptr<IHXDwgTransaction>& transaction) {
    if (arrow.Orientation() == from) arrow.SetOrientation(to);
    RealignArrow(arrow, transaction);
}

void CConnector::RealignArrow(CArrow& arrow, const std::shared_ptr<IHXDwgTransaction>& transaction) {
    TrapStep("RealignArrow", [&] {
        arrow.Allign(*this);
        if (transaction) transaction->ModifyObject(arrow.Proxy());
    });
}

// A failed copy stops at its orientation: the original stays realigned and nothing is recorded.
void CConnector::DuplicateArrow(CArrow& arrow, const std::shared_ptr<IHXDwgTransaction>& transaction) {
    TrapStep("DuplicateArrow", [&] {
        arrow.Allign(*this);
        const auto copy = arrow.Duplicate();
        CArrow& twin = RequireObject(copy, "CConnector");
        twin.SetOrientation(Opposite(twin.Orientation()));
        twin.Allign(*this);
        if (!transaction) return;
        transaction->NewObject(twin.Proxy());
        transaction->ModifyObject(arrow.Proxy());
        RuzRequire(twin.SmartLabel()).SetLayer(CLayerSvcs::kPendingLayer);
        RuzRequire(twin.Symbol()).SetLayer(CLayerSvcs::kPendingLayer);
    });
}

// The glue is unglued before it goes, and takes the arrow symbol with it. Should the engine refuse
// either, the arrow stays as it was: glued, and on the drawing's map, where later messages find it.
void CConnector::DeleteArrow(std::unique_ptr<CArrow>& arrow, const std::shared_ptr<IHXDwgTransaction>& transaction) {
    TrapStep("DeleteArrow", [&] {
        const auto item = RequireObject(arrow, "CConnector").AnnotationItem();
        const auto record = RequireObject(item, "CConnector").OnDelete();
        // Without its record the map still names the arrow, so the arrow stays.
        RequireObject(record, "CConnector");
        IRuzSmartLabel& glue = RuzRequire(arrow->SmartLabel());
        ScopeGuard keepArrow([&] {
            IgnoringFailure([&] { glue.SetGlued(true); });
            if (const auto own = InterfaceCast<HXItemProxy>(item)) own->UndoOnDelete();
        });
        glue.SetGlued(false);
        glue.Delete();
        keepArrow.Dismiss();
        arrow.reset();
        if (transaction) transaction->DeleteObject(record);
    });
}
