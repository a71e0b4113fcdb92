#pragma once
// The proxy of a connector (proxy type 3): valid with both its item set and its "HXConnector" set,
// placed on its category layer by its connectability, writing the annotations hanging on it, with
// the connector's context menu. Its ends, flow direction and state come later.

#include "annotations/HXItemProxy.h"

class HXConnectorProxy : public HXMenuItemProxy {
public:
    const char* ClassName() const override { return "HXConnectorProxy"; }
    bool IsValid() override { return ItemSet() && HasKindSet(); }

protected:
    const char* KindSetName() const override { return "HXConnector"; }
    bool WritesParts() const override { return true; }
    int32_t ContextMenuKind() const override { return 3; }
    std::string MenuContext(bool selected) const override {
        return selected ? "Connector::MenuItemSelected" : "Connector::GetContextMenu";
    }
};
