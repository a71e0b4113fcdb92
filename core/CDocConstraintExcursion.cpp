#include "core/CDocConstraintExcursion.h"

#include "core/CHXRUZDocConstraints.h"
#include "foundation/automation/AutomationError.h"
#include "foundation/trace/TraceLog.h"

CDocConstraintExcursion::~CDocConstraintExcursion() { EndDisable(); }

void CDocConstraintExcursion::StartDisable(const std::shared_ptr<CHXRUZDocConstraints>& constraints) {
    if (held_) {
        TraceLog::Instance().ReportError("CDocConstraintExcurison.cls", "Excursion is already active", "", 0,
                                         AutomationErrors::LibraryError, "CDocConstraintExcurison::StartDisable");
        return;
    }
    // A suspension that did not take holds nothing, so the end lifts nothing it did not suspend.
    if (constraints && constraints->Disable()) held_ = constraints;
}

void CDocConstraintExcursion::EndDisable() {
    if (!held_) return;
    const auto constraints = std::move(held_);
    held_.reset();
    constraints->Enable();
}
