#include "connectors/HXConnectorFeatureProxy.h"

#include "UserServiceInclude/IHXDwgProxyFactory.h"
#include "UserServiceInclude/IRuzGraphics.h"
#include "UserServiceInclude/RuzTypes.h"
#include "core/HXContext.h"
#include "xml/XML_IO.h"
#include "xml/XmlReaders.h"

bool HXConnectorFeatureProxy::IsValid() {
    OperationScope scope(*this);
    return ItemSet() && ProxyType() == ProxyTypes::ConnectorFeature;
}

bool HXConnectorFeatureProxy::ReadItem(const XmlNodeObject& element, const std::shared_ptr<HXContext>& context) {
    ChangeServerId(XML_IO::getAttributeAsString(element.Node, XML_DTD.sServerId), *context);
    ReadKindState(element, context);
    return false;
}

std::shared_ptr<IRuzObject> HXConnectorFeatureProxy::Connector() {
    for (const auto& dependent : RuzAs<IRuzGraphic>(RUZobject())->Dependents())
        if (dependent->Type() == ruzConnector2d) return dependent;
    return nullptr;
}
