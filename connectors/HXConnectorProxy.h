#pragma once
// The proxy of a connector (proxy type 3), a process line: valid with both its item set and its
// "HXConnector" set, which the first write of its flow direction or connection id adds; placed on
// its category layer by its connectability (a failure there is reported, not raised), writing the
// annotations hanging on it, with the connector's context menu, whose command 12023 runs the
// outside flow-direction macro. It hands out its two ends as connector features, the same objects
// for its whole life. Splitting, reconnecting and its state come later.

#include <cstdint>
#include <memory>
#include <string>

#include "UserServiceInclude/IHXConnector.h"
#include "annotations/HXItemProxy.h"
#include "connectors/ConnectorStyle.h"
#include "connectors/ConnectorUtils.h"
#include "connectors/HXConnectorEnd.h"

class HXConnectorProxy : public HXMenuItemProxy, public IHXConnector {
public:
    HXConnectorProxy();

    const char* ClassName() const override { return "HXConnectorProxy"; }
    bool IsValid() override { return ItemSet() && HasKindSet(); }
    /// Writes the category, then moves the line to its layer; a failure of either is reported
    /// ("HXConnectorProxy::PutCategory - " and the step) and what was done before it stays.
    void SetCategory(const std::string& category) override;
    /// Command 12023 runs the flow-direction macro; any other, the editor's command.
    bool MenuItemSelected(int32_t id) override;

    /// 0 normal, 1 reverse, 2 bidirectional, 3 unspecified: 3 without the set.
    int32_t FlowDirection() override;
    /// Stored as given, the set added first when missing.
    void SetFlowDirection(int32_t direction) override;
    std::shared_ptr<IHXConnectorFeature> ConnectorFeature1() override { return End(end1_); }
    std::shared_ptr<IHXConnectorFeature> ConnectorFeature2() override { return End(end2_); }
    bool OnSplit() override { return false; }
    std::shared_ptr<IHXObject> DoSplit(double, double, std::shared_ptr<IHXConnector>&, std::shared_ptr<IHXConnector>&) override {
        return nullptr;
    }
    void Reconnect(const ObjectPtr&, const std::string&, double) override {}

    /// A connection identifier no operation uses; "" without the set.
    std::string ConnectionID();
    void SetConnectionID(const std::string& id);

protected:
    const char* KindSetName() const override { return "HXConnector"; }
    bool WritesParts() const override { return true; }
    int32_t ContextMenuKind() const override { return 3; }
    std::string MenuContext(bool selected) const override {
        return selected ? "Connector::MenuItemSelected" : "Connector::GetContextMenu";
    }

private:
    /// The line's `Style` in its `Connector` element, written and read (ConnectorStyle.h).
    void WriteConnectorStyle(pugi::xml_node connectorElement) { ConnectorStyle::Write(connectorElement, RUZobject()); }
    void ReadConnectorStyle(const std::shared_ptr<HXContext>& context, pugi::xml_node connectorElement) {
        ConnectorStyle::Read(context, connectorElement, RUZobject());
    }
    /// The allowed angle of a connect point of the symbol `rangeObject` nearest `angle`, as the symbol
    /// turns it (ConnectorUtils.h).
    static void NearestConnectAngle(const std::shared_ptr<IRuzObject>& connectPoint, double angle, double& snapped,
                                    int32_t& index, const std::shared_ptr<IRuzObject>& rangeObject, IRuzApplication& engine) {
        ConnectorUtils::NearestConnectAngle(connectPoint, angle, snapped, index, rangeObject, engine);
    }
    /// The end, told its owner the first time it is handed out (the owner's shared ownership does
    /// not exist while it is being made).
    std::shared_ptr<IHXConnectorFeature> End(const std::shared_ptr<HXConnectorEnd>& end);
    /// Writes an attribute of the "HXConnector" set, adding the set, or the attribute with its type,
    /// when missing.
    void WriteConnectorAttribute(const char* name, VariantType type, const Variant& value);

    std::shared_ptr<HXConnectorEnd> end1_ = std::make_shared<HXConnectorEnd>();
    std::shared_ptr<HXConnectorEnd> end2_ = std::make_shared<HXConnectorEnd>();
};
