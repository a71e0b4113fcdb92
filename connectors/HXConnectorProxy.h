#pragma once
// The proxy of a connector (proxy type 3), a process line: valid with both its item set and its
// "HXConnector" set, which the first write of its flow direction or connection id adds; placed on
// its category layer by its connectability (a failure there is reported, not raised), writing the
// annotations hanging on it, with the connector's context menu, whose command 12023 runs the
// outside flow-direction macro. It hands out its two ends as connector features, the same objects
// for its whole life. It splits in two (the halves new items for the server) and moves an end onto
// a new connect point when what it ended on was replaced: the move is one transaction of the
// drawing, committed however the call ends, and the new point is whole before the old one leaves the
// map. Its state is in HXConnectorProxyState.cpp; the reader records each failure in the message's
// context with the step it was in, and a freed end lets go of a dynamic connect point (with its
// holder label) but never of a definition or its symbol.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "UserServiceInclude/library/IHXConnector.h"
#include "annotations/HXItemProxy.h"
#include "connectors/ConnectorStyle.h"
#include "connectors/ConnectorUtils.h"
#include "connectors/HXConnectorEnd.h"
#include "core/HXCnst.h"

class HXConnectorProxy : public HXMenuItemProxy, public IHXConnector {
public:
    /// The context-menu command that changes the flow direction, and the editor's macro it runs.
    static constexpr int32_t kFlowDirectionCommand = 12023;
    static constexpr const char* kFlowDirectionMacro = "VA380FlowDirection.FlowDirection\"OneShot";

    HXConnectorProxy();

    const char* ClassName() const override { return "HXConnectorProxy"; }
    bool IsValid() override { return ItemSet() && HasKindSet(); }
    /// Writes the category, then moves the line to its layer; a failure of either is reported
    /// ("HXConnectorProxy::PutCategory - " and the step) and what was done before it stays.
    void SetCategory(const std::string& category) override;
    /// Command 12023 runs the flow-direction macro; any other, the editor's command.
    bool MenuItemSelected(int32_t id) override;

    /// 0 normal, 1 reverse, 2 bidirectional, 3 unspecified: 3 without the set or its attribute.
    int32_t FlowDirection() override;
    /// Stored as given, the set added first when missing.
    void SetFlowDirection(int32_t direction) override;
    std::shared_ptr<IHXConnectorFeature> ConnectorFeature1() override { return End(end1_); }
    std::shared_ptr<IHXConnectorFeature> ConnectorFeature2() override { return End(end2_); }
    /// Gives up the line's server identity (its drawing's map entry goes); False.
    bool OnSplit() override;
    /// Splits the line at (x, y) into two new connectors with proxies and represented objects of
    /// their own, `left` and `right`; the record of the line split, as soon as it is made. A split
    /// that would leave a half without length (LeavesTwoHalves) is refused. A failure is reported
    /// ("IHXConnector_DoSplit(<step>)") and leaves what was set.
    std::shared_ptr<IHXObject> DoSplit(double x, double y, std::shared_ptr<IHXConnector>& left,
                                       std::shared_ptr<IHXConnector>& right) override;
    /// Whether a split at (x, y) leaves two halves each at least the attach tolerance long; when not,
    /// the user is told in a box and DoSplit changes nothing and gives nothing. Failures pass to the caller.
    bool LeavesTwoHalves(double x, double y);
    /// Moves the end `side` ("Start" or "End", exactly) from `target` (an engine connect point) onto a
    /// new connect point made from the definition of the range object whose allowed angle matches
    /// `angle`; the drawing's transaction records the target's delete, the new point and the line.
    void Reconnect(const ObjectPtr& target, const std::string& side, double angle) override;
    /// As Reconnect, onto a definition of `range` (by default the symbol `target` lies in). True once
    /// the target is given up (off the map): the end has then moved, or at worst is free.
    bool ReconnectOnto(const ObjectPtr& target, const std::string& side, double angle, std::shared_ptr<IRuzObject> range);

    /// What an end ending at `target` connects into: the symbol holding what target's smart label
    /// watches (or target itself outside a label), else target. Nothing, reported, for a label that
    /// watches nothing.
    static std::shared_ptr<IRuzObject> FindRangeObject(const std::shared_ptr<IRuzObject>& target);
    /// The connect point of the range object of that member name (its allowed angle nearest
    /// `angle`), with its point and the angle's number; nothing for "" or when none has the name.
    static std::shared_ptr<IRuzObject> FeatureNamed(const std::string& name, double angle, double& outX, double& outY,
                                                    int32_t& angleIndex, const std::shared_ptr<IRuzObject>& rangeObject,
                                                    IRuzApplication& engine);
    /// The connect point of the range object whose allowed angle, as the object is turned, lies
    /// within 0.01 of `angle` and that is nearest (x, y); `outX`, `outY` its nearest point (x, y
    /// without one) and `angleIndex` the angle's number. Nothing when none matches.
    static std::shared_ptr<IRuzObject> ClosestFeatureWithAngle(double x, double y, double angle, double& outX, double& outY,
                                                               int32_t& angleIndex, const std::shared_ptr<IRuzObject>& rangeObject,
                                                               IRuzApplication& engine);
    /// The server reference of the connect point the end (0 start, 1 finish) was sent on, which this
    /// client has not drawn (yet); "" for an end free or on a drawn point.
    std::string LooseEnd(int32_t end);
    /// Whether the connector has a vertex; False when the engine cannot tell.
    static bool HasVertices(const std::shared_ptr<IRuzConnector>& connector);
    /// Glues each label (one hung on a line split, or one holding its arrow or note) to the line
    /// string of the half its attach point lies nearest, at that point, whatever it watched before.
    /// The user's split and the server's hang what hung on the line so. Engine failures pass.
    static void RehangOnHalves(const std::vector<std::shared_ptr<IRuzSmartLabel>>& labels,
                               const std::shared_ptr<IRuzConnector>& first, const std::shared_ptr<IRuzConnector>& second);

    /// Reads the connector's element (`SubClass`/`Connector` with its ends, inner points, style and
    /// gaps; identity, flags, represented object, category and parts); False after a failure, which
    /// is recorded in the context and reported ("Connector ReadState <step>"). Both ends on one
    /// connect point are kept as sent, with the warning "HXConnectorProxy::ReadState: connector <id>
    /// has both ends on connect point <point's id>".
    bool ReadItem(const XmlNodeObject& element, const std::shared_ptr<HXContext>& context) override;
    /// Whether an end still names, free, the connect point of `awaited`.
    bool KeepsLooseReferenceTo(const std::string& awaited) override;
    /// Each end the element puts on the connect point of `awaited` keeps it as its loose end.
    void KeepLooseReference(pugi::xml_node element, const std::string& awaited) override;

    /// A connection identifier no operation uses; "" without the set or its attribute.
    std::string ConnectionID();
    void SetConnectionID(const std::string& id);

protected:
    const char* KindSetName() const override { return HXCnst::kConnectorSet; }
    /// The represented object, then `SubClass`/`Connector`.
    void WriteKindState(pugi::xml_node element) override;
    std::string WriteStateContext() const override { return "HXConnectorProxy::WriteState(" + CurrentStep() + ")"; }
    bool WritesParts() const override { return true; }
    /// What a pipe waits for is the connect point an end was on (LosingOwner): the warning names it.
    std::string OwnerNotDrawnWarning(const std::string& point) override;
    int32_t ContextMenuKind() const override { return 3; }
    std::string MenuContext(bool selected) const override {
        return selected ? "Connector::MenuItemSelected" : "Connector::GetContextMenu";
    }

private:
    void WriteEnd(pugi::xml_node connectorNode, int32_t end, const std::shared_ptr<IRuzObject>& object,
                  const std::shared_ptr<IHXAnnotationItem>& proxy, const std::vector<double>& vertices);
    /// Reads the connector's state; `step` names the step reached, for the report of a failure.
    void ReadConnector(const XmlNodeObject& element, const std::shared_ptr<HXContext>& context, const char*& step);
    /// The server reference of the connect point the end (0 start, 1 end) came on and could not be
    /// fixed to, kept while the end stays free so that it is sent on it still; "" when none.
    void KeepLooseEnd(int32_t end, const std::string& point);
    /// Fixes the end to its connect point (and snaps its angle), or frees it; a free end's vertex
    /// status becomes 3. Fails, the end left as it was, when what carries the point cannot be found.
    /// The warning of a connector whose end's connect point never came, naming both.
    std::string PointNotDrawnWarning(const std::string& serverId, const std::string& point) const;
    void ConnectEnd(IRuzConnector& connector, int32_t end, pugi::xml_node endNode, const std::shared_ptr<IRuzObject>& object,
                    int32_t& status);
    static void FreeConnectPoint(const std::shared_ptr<IRuzObject>& point);
    /// The warning for a message that puts both ends on the point `endNode` names.
    void WarnBothEndsOnOnePoint(const std::string& serverId, pugi::xml_node endNode) const;
    void ReadGaps(const std::shared_ptr<HXContext>& context, pugi::xml_node connectorNode);
    /// A new half forgets the identity of the represented object it was split with.
    void PostSplit();
    /// The smart labels hung on the pipe, on its line or on it as a whole: its labels, and those
    /// holding its arrows and notes.
    std::vector<std::shared_ptr<IRuzSmartLabel>> HungLabels();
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
    /// The attribute of the "HXConnector" set; nothing without the set or while the set lacks it.
    std::shared_ptr<IRuzAttribute> ConnectorAttribute(const char* name);
    /// Writes an attribute of the "HXConnector" set, adding the set, or the attribute with its type,
    /// when missing; a set the write added is taken off again when the write fails.
    void WriteConnectorAttribute(const char* name, VariantType type, const Variant& value);

    std::shared_ptr<HXConnectorEnd> end1_ = std::make_shared<HXConnectorEnd>();
    std::shared_ptr<HXConnectorEnd> end2_ = std::make_shared<HXConnectorEnd>();
};
