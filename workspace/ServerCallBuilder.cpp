/*
 * Holds one data-service call, made in the constructor, and applies each chained step to it at
 * once, so the call sees the steps in the order they are written.
 */
#include "workspace/ServerCallBuilder.h"

#include "UserServiceInclude/library/HXNames.h"

ServerCallBuilder::ServerCallBuilder(IHXWorkspace& session, const char* source) : call_(session.NewDataServiceCall()) {
    RequireObject(call_, source);
}

ServerCallBuilder& ServerCallBuilder::To(const std::string& method) {
    call_->SetComponent(HXNames::ServerComponent);
    call_->SetMethod(method);
    return *this;
}

ServerCallBuilder& ServerCallBuilder::DrawingCall(bool drawingCall) {
    call_->SetDrawingCall(drawingCall);
    return *this;
}

ServerCallBuilder& ServerCallBuilder::Request(const RequestSteps& steps) {
    steps(*call_);
    return *this;
}

std::shared_ptr<IHXDataServiceCall> ServerCallBuilder::Execute(Execution execution) {
    Execute(*call_, execution);
    return call_;
}

void ServerCallBuilder::Execute(IHXDataServiceCall& call, Execution execution) {
    // The argument is the opposite of waiting: Waited passes false and NotWaited passes true.
    call.Execute(execution == Execution::NotWaited);
}
