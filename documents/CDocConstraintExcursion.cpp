/*
 * Keeps one constraints object disabled from StartDisable until EndDisable or destruction,
 * whichever comes first; a second start while one is held is reported and changes nothing.
 */
#include "documents/CDocConstraintExcursion.h"

#include "documents/CHXRUZDocConstraints.h"
#include "platform/automation/AutomationError.h"
#include "platform/trace/TraceLog.h"

CDocConstraintExcursion::~CDocConstraintExcursion() { EndDisable(); }

void CDocConstraintExcursion::StartDisable(const std::shared_ptr<CHXRUZDocConstraints>& constraints) {
    if (held_) {
        TraceLog::Instance().ReportError("CDocConstraintExcurison.cls", "Excursion is already active", "", 0,
                                         AutomationErrors::LibraryError, "CDocConstraintExcurison::StartDisable");
        return;
    }
    held_ = constraints;
    // Given no constraints, nothing is held and EndDisable does nothing.
    if (held_) held_->Disable();
}

void CDocConstraintExcursion::EndDisable() {
    if (!held_) return;
    // The member is emptied before Enable runs, so a nested or repeated EndDisable cannot enable
    // twice.
    const auto constraints = std::move(held_);
    held_.reset();
    constraints->Enable();
}
