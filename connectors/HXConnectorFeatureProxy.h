#pragma once
// The proxy of a connector feature, a connect point (proxy type 4).
// The least form so far: the item's identity and tags (HXItemProxy) and the connector attached to
// it; its state comes later.

#include <memory>

#include "annotations/HXItemProxy.h"

class HXConnectorFeatureProxy : public HXItemProxy {
public:
    /// The connector whose end sits on the connect point, found among the point's dependents;
    /// nothing when no connector is attached.
    std::shared_ptr<IRuzObject> Connector();
};
