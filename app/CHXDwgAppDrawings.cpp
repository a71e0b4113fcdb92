// The application object's server drawings: their release workflow is its ReleaseWorkflow's.

#include "app/CHXDwgApp.h"

// Carries no reason or force flag and hands nothing back; a caller that needs these or the
// workflow's answer uses IssueDrawingEx.
void CHXDwgApp::IssueDrawing(const Variant& reference, const std::string& revisionLevel,
                             const std::string& minorRevisionLevel) {
    workflow_.IssueDrawing(reference, revisionLevel, minorRevisionLevel);
}

// The workflow's string goes back unchanged. No trap stands here or in the calls around it, so an
// error that the workflow lets out reaches the caller.
std::string CHXDwgApp::SubmitDrawing(const Variant& reference, bool force) {
    return workflow_.SubmitDrawing(reference, force);
}

std::string CHXDwgApp::CheckDrawing(const Variant& reference, bool force) {
    return workflow_.CheckDrawing(reference, force);
}

std::string CHXDwgApp::IssueDrawingEx(const Variant& reference, const std::string& revisionLevel,
                                      const std::string& minorRevisionLevel, const std::string& reason, bool force) {
    return workflow_.IssueDrawingEx(reference, revisionLevel, minorRevisionLevel, reason, force);
}

std::string CHXDwgApp::WithdrawDrawing(const Variant& reference, bool force) {
    return workflow_.WithdrawDrawing(reference, force);
}
