// The application object's server drawings: opening and closing them is its ServerDrawingOpener's
// business.

#include "app/CHXDwgApp.h"

std::shared_ptr<IHXDocument> CHXDwgApp::OpenDrawing(const Variant& reference) { return opener_->Open(reference); }

void CHXDwgApp::CloseServerDoc(const std::shared_ptr<IHXDocument>& document) { opener_->CloseServerDoc(document); }

std::shared_ptr<IRuzObject> CHXDwgApp::OpenEngineDocument(const std::string& serverReference,
                                                          const std::string& status) {
    return opener_->OpenEngineDocument(serverReference, status);
}
