/*
 * Turns the host's connect and disconnect requests into SetEnd calls on the engine connector
 * behind the owning proxy. The owner is locked afresh for each request, so nothing here keeps it
 * alive between calls. SetSide and SetOwner have to come first, since side_ picks the end that
 * SetEnd changes.
 */
#include "connectors/HXConnectorEnd.h"

#include "UserServiceInclude/engine/IRuzGraphics.h"
#include "UserServiceInclude/engine/RuzTypes.h"
#include "UserServiceInclude/library/IHXDwgProxyFactory.h"
#include "core/ProxyUtilities.h"
#include "foundation/automation/ErrorTrap.h"

int32_t HXConnectorEnd::ProxyType() { return ProxyTypes::ConnectorFeature; }

std::shared_ptr<IRuzConnector> HXConnectorEnd::EngineConnector() {
    const auto owner = owner_.lock();
    const auto object = owner ? owner->RUZobject() : nullptr;
    return object && object->Type() == ruzConnector2d ? RuzAs<IRuzConnector>(object) : nullptr;
}

bool HXConnectorEnd::Connect(const std::shared_ptr<IHXConnectorFeature>& feature) {
    // The feature is resolved before the owner is looked at, so an unusable feature fails even
    // when there is no connector to attach.
    const auto object = RequireObject(QueryInterface<IHXAnnotationItem>(feature), "HXConnectorEnd").RUZobject();
    auto carrier = ProxyUtilities::FindParentOfType(object, ruzSymbol2d);
    if (!carrier) carrier = object;
    if (const auto connector = EngineConnector()) connector->SetEnd(side_, object, 0, carrier);
    return true;
}

bool HXConnectorEnd::Disconnect(const std::shared_ptr<IHXConnectorFeature>&) {
    const auto connector = EngineConnector();
    if (!connector) return false;
    // A null object with a null carrier leaves this side attached to nothing.
    connector->SetEnd(side_, nullptr, 0, nullptr);
    return true;
}

std::shared_ptr<IHXConnector> HXConnectorEnd::Connector() {
    return Trap("IHXConnectorFeature_Connector", std::shared_ptr<IHXConnector>(),
                [&] { return QueryInterface<IHXConnector>(owner_.lock()); });
}
