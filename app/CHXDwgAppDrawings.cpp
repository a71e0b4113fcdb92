// The application object's server drawings: opening and closing them is its ServerDrawingOpener's
// business, their release workflow its ReleaseWorkflow's.

#include "app/CHXDwgApp.h"

std::shared_ptr<IHXDocument> CHXDwgApp::OpenDrawing(const Variant& reference) { return opener_->Open(reference); }

void CHXDwgApp::CloseServerDoc(const std::shared_ptr<IHXDocument>& document) { opener_->CloseServerDoc(document); }

std::shared_ptr<IRuzObject> CHXDwgApp::OpenEngineDocument(const std::string& serverReference,
                                                          const std::string& status) {
    return opener_->OpenEngineDocument(serverReference, status);
}

void CHXDwgApp::IssueDrawing(const Variant& reference, const std::string& revisionLevel,
                             const std::string& minorRevisionLevel) {
    workflow_.IssueDrawing(reference, revisionLevel, minorRevisionLevel);
}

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
