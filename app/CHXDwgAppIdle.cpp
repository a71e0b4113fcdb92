// The application object's side of the idle loop and the server's messages: its message pump
// (ServerMessagePump) applies them.

#include "app/CHXDwgApp.h"

std::string CHXDwgApp::QualifiedName(const std::string& procedure) { return "CHXDwgApp::" + procedure; }

void CHXDwgApp::OnInIdle() { pump_->OnInIdle(); }

void CHXDwgApp::DispatchResponse(const std::shared_ptr<CHXDwgResponse>& response) { pump_->DispatchResponse(response); }

std::shared_ptr<HXContext> CHXDwgApp::NewContext(const Variant& documentId, const Variant& status,
                                                 const Variant& requestorClientId) {
    return pump_->NewContext(documentId, status, requestorClientId);
}

void CHXDwgApp::DispatchDSCallResponse(const std::shared_ptr<IHXDataServiceCall>& call) {
    auto response = std::make_shared<CHXDwgResponse>();
    response->InitialiseCompleteDSCall(call);
    DispatchResponse(response);
}

