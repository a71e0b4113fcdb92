/*
 * Places a smart label, ties it to its target and marks it glued, as one sequence of engine calls
 * run inside TrapStep. Both functions share the placement and the final glue step, which comes
 * last so that a label is marked glued only when the calls before it went through.
 */
#include "xml/XmlGlue.h"

#include "core/StoredKinds.h"
#include "core/SymbolUtilities.h"
#include "foundation/automation/ErrorTrap.h"
#include "xml/XML_IO.h"

namespace XML_IO {

namespace {

void SetPlacement(IRuzSmartLabel& label, double originX, double originY, double rotation, bool reflected) {
    label.SetRotation(rotation);
    label.SetReflected(reflected);
    label.SetOrigin(originX, originY);
}

void Glue(IRuzSmartLabel& label) {
    label.SetGlued(true);
    label.SetFrozen(false);
}

}  // namespace

bool InitialiseGlue(const std::shared_ptr<IRuzObject>& label, const std::shared_ptr<IRuzObject>& target,
                    const Variant& firstValue, const Variant& secondValue, int32_t glueKind, int32_t targetKind,
                    double originX, double originY, double rotation, bool reflected) {
    return TrapStep("XML_IO::InitialiseGlue", [&] {
        auto smartLabel = RuzAs<IRuzSmartLabel>(label);
        smartLabel->SetFloating(false);
        smartLabel->SetGlueKind(glueKind);
        SetPlacement(*smartLabel, originX, originY, rotation, reflected);
        // Without a target the label is still placed and marked glued.
        if (target) {
            smartLabel->AddTarget(target);
            smartLabel->SetAttachPoint(targetKind, firstValue, secondValue);
        }
        Glue(*smartLabel);
    });
}

bool ModifyGlue(const std::shared_ptr<IRuzObject>& label, const std::shared_ptr<IRuzObject>& target,
                const Variant& firstValue, const Variant& secondValue, double originX, double originY, double rotation,
                bool reflected) {
    return TrapStep("XML_IO::ModifyGlue", [&] {
        auto smartLabel = RuzAs<IRuzSmartLabel>(label);
        SetPlacement(*smartLabel, originX, originY, rotation, reflected);
        // Targets are numbered from 1, and the count is tested first so that an empty list is not
        // asked for one.
        const auto first = smartLabel->TargetCount() > 0 ? smartLabel->Target(1) : nullptr;
        // With A first and B wanted, A is removed and B added; with A wanted, neither line acts.
        if (first && first != target) SymbolUtilities::RemoveExistingTargets(smartLabel);
        if (target && first != target) smartLabel->AddTarget(target);
        // Runs for an unchanged target too, so that new target values reach the label.
        if (target) smartLabel->SetAttachPoint(StoredKinds::kAttachMoved, firstValue, secondValue);
        Glue(*smartLabel);
    });
}

}  // namespace XML_IO
