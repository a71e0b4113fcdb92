#include "connectors/HXConnectorFeatureProxy.h"

#include "UserServiceInclude/IRuzGraphics.h"
#include "UserServiceInclude/RuzTypes.h"

std::shared_ptr<IRuzObject> HXConnectorFeatureProxy::Connector() {
    for (const auto& dependent : RuzAs<IRuzGraphic>(RUZobject())->Dependents())
        if (dependent->Type() == ruzConnector2d) return dependent;
    return nullptr;
}
