/*
 * Keeps one engine document's constraint recalculation in step with a count of open suspensions.
 * Disable and Enable reach the engine only when the count leaves or returns to zero, and report
 * their failures, while Initialise and Terminate go through CalculateOn, which ignores them.
 */
#include "core/CHXRUZDocConstraints.h"

#include "foundation/automation/ErrorTrap.h"
#include "foundation/trace/TraceLog.h"

namespace {

void SwitchCalculation(const std::shared_ptr<IRuzDocument>& document, bool on) {
    RuzRequire(document).SetConstraintCalculation(on);
}

}  // namespace

CHXRUZDocConstraints::~CHXRUZDocConstraints() { Terminate(); }

void CHXRUZDocConstraints::Initialise(const std::shared_ptr<IRuzDocument>& document) {
    Terminate();
    document_ = document;
    disableCount_ = 0;
    CalculateOn();
}

void CHXRUZDocConstraints::Terminate() {
    // The document must still be held here, since CalculateOn switches through it.
    if (disableCount_ > 0) CalculateOn();
    document_.reset();
    disableCount_ = 0;
}

bool CHXRUZDocConstraints::Disable() {
    return TrapStep("CHXRUZDocumentConstraint::Disable", [&] {
        if (disableCount_ == 0) {
            SwitchCalculation(document_, false);
            TraceLog::Instance().Trace("m_oDoc.CalculateOff");
        }
        // Counted only after the switch: if the engine throws, the count stays 0 and the next
        // Disable tries the engine again.
        ++disableCount_;
    });
}

void CHXRUZDocConstraints::Enable() {
    TrapStep("CHXRUZDocumentConstraint::Enable", [&] {
        if (disableCount_ < 1)
            throw AutomationError(9999, "CHXRUZDocumentConstraints", "Underflow: more Enable calls then Disables");
        if (disableCount_ == 1) {
            SwitchCalculation(document_, true);
            TraceLog::Instance().Trace("m_oDoc.CalculateOn");
        }
        // Lowered last, so a failed switch leaves the count at 1 and a later Enable or Terminate
        // still tries.
        --disableCount_;
    });
}

// Errors here are ignored on purpose: switching back on is what every exit path relies on, and a
// document that is gone has nothing left to recalculate.
void CHXRUZDocConstraints::CalculateOn() {
    TraceLog::Instance().Trace("m_oDoc.CalculateOn");
    TryOr(false, [&] {
        SwitchCalculation(document_, true);
        return true;
    });
}
