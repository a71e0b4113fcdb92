#include "connectors/HXConnectorFeatDefProxy.h"

#include "UserServiceInclude/IHXDwgProxyFactory.h"
#include "platform/trace/TraceLog.h"

namespace {

void ReportNotImplemented(const char* context) {
    TraceLog::Instance().ReportError("HXConnectorFeatDefProxy", "Not Implemented", "", 0, 0, context, 48, 0, 0);
}

}  // namespace

bool HXConnectorFeatDefProxy::IsValid() {
    OperationScope scope(*this);
    return RUZobject() && ItemSet() && ProxyType() == ProxyTypes::ConnectorFeatureDefinition;
}

void HXConnectorFeatDefProxy::OnPaste() { ReportNotImplemented("IHXAnnotationItem_OnPaste"); }

std::shared_ptr<IHXObject> HXConnectorFeatDefProxy::OnDelete() {
    ReportNotImplemented("IHXAnnotationItem_OnDelete");
    return nullptr;
}
