#pragma once
// The proxy of a connect point (proxy type 4): valid with its item set and type 4, placed on its
// category layer by its connectability; its represented object is bound only while the item set is
// there. It reads its reference and returns False, reading neither category nor parts; the rest of
// its state comes later. It finds the connector attached to it.

#include <memory>

#include "annotations/HXItemProxy.h"

class HXConnectorFeatureProxy : public HXItemProxy {
public:
    const char* ClassName() const override { return "HXConnectorFeatureProxy"; }
    bool IsValid() override;
    bool ReadItem(const XmlNodeObject& element, const std::shared_ptr<HXContext>& context) override;

    /// The connector whose end sits on the connect point, found among the point's dependents;
    /// nothing when no connector is attached.
    std::shared_ptr<IRuzObject> Connector();

protected:
    const char* KindSetName() const override { return "HXConnFeature"; }
    bool RepresentsOnlyWithItemSet() const override { return true; }
};
