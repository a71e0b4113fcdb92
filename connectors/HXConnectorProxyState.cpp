// The connector's state in the server's XML: its represented object, then in `SubClass`/`Connector`
// the flow direction, the line style, the gaps, both ends (each free, as a `Point2d`, or on a connect
// point, as a `ConnectorPointRef`) with their routing flag and angle, and the inner vertices.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "UserServiceInclude/engine/IRuzGraphics.h"
#include "UserServiceInclude/engine/RuzTypes.h"
#include "UserServiceInclude/library/IHXDwgProxyFactory.h"
#include "connectors/ConnectorUtils.h"
#include "connectors/GappingRoutines.h"
#include "connectors/HXConnectorProxy.h"
#include "core/HXCnst.h"
#include "core/HXContext.h"
#include "core/ProxyUtilities.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/TextCase.h"
#include "foundation/trace/TraceLog.h"
#include "workspace/stockpile/HXPresentedObjectProxy.h"
#include "xml/XML_IO.h"
#include "xml/XmlConnectorEnds.h"
#include "xml/XmlReaders.h"

namespace {

// The flow directions as the server spells them, by value.
constexpr const char* kFlowWords[] = {"Normal", "Reverse", "Bidirectional", "Unspecified"};
// Vertex statuses the proxy gives: an end on a connect point, a free end or an inner point without one.
constexpr int32_t kAttachedStatus = 1;
constexpr int32_t kFreeStatus = 3;

const char* FlowWord(int32_t direction) {
    return direction >= 0 && direction < FlowDirections::Unspecified ? kFlowWords[direction]
                                                                     : kFlowWords[FlowDirections::Unspecified];
}

int32_t FlowDirectionOf(const std::string& word) {
    const std::string lower = ToLowerAscii(word);
    for (int32_t direction = 0; direction < FlowDirections::Unspecified; ++direction)
        if (lower == ToLowerAscii(kFlowWords[direction])) return direction;
    return FlowDirections::Unspecified;
}

// A vertex list's entry, refused past its end: a connector without vertices has no end points.
double Coordinate(const std::vector<double>& coordinates, size_t index) {
    if (index >= coordinates.size())
        throw AutomationError(AutomationErrors::SubscriptOutOfRange, "HXConnectorProxy", "Subscript out of range");
    return coordinates[index];
}

int32_t StatusOf(pugi::xml_node point) {
    const std::string text = point.attribute(XML_DTD.sStatus).value();
    if (text.empty()) return kFreeStatus;
    const int32_t status = Variant(text).ToInt32();
    if (status < std::numeric_limits<int16_t>::min() || status > std::numeric_limits<int16_t>::max())
        throw AutomationError(AutomationErrors::Overflow, "HXConnectorProxy", "Overflow");
    return status;
}

}  // namespace

void HXConnectorProxy::WriteKindState(pugi::xml_node element) {
    Step("Represented object");
    Variant represented{ObjectPtr(std::make_shared<XmlNodeObject>(nullptr, element))};
    OwnedRepresented().WriteState(represented, false);
    pugi::xml_node connectorNode = XML_IO::AddElement(XML_IO::AddElement(element, XML_DTD.sSubClass), XML_DTD.sConnector);
    XML_IO::SetAttribute(connectorNode, XML_DTD.sFlowDirection, FlowWord(FlowDirection()));
    const auto connector = RuzAs<IRuzConnector>(RUZobject());
    std::shared_ptr<IRuzObject> ends[2], carriers[2];
    int32_t ignored = 0;
    Step("m_RUZobject.GetConnectObject ruzStart");
    connector->GetEnd(0, ends[0], ignored, carriers[0]);
    Step("m_RUZobject.GetConnectObject ruzEnd");
    connector->GetEnd(1, ends[1], ignored, carriers[1]);
    const auto factory = RequireObject(GetApplication(), ClassName()).ProxyFactory();
    std::shared_ptr<IHXAnnotationItem> endProxies[2];
    Step("Set objIHXStart = objIHXApp.ProxyFactory.NewProxyFromObject(objStart)");
    if (ends[0]) endProxies[0] = QueryInterface<IHXAnnotationItem>(RequireObject(factory, ClassName()).NewProxyFromObject(ends[0]));
    Step("Set objIHXEnd = objIHXApp.ProxyFactory.NewProxyFromObject(objEnd)");
    if (ends[1]) endProxies[1] = QueryInterface<IHXAnnotationItem>(RequireObject(factory, ClassName()).NewProxyFromObject(ends[1]));
    Step("IHXObject_RUZobject.GetVertices nVertices, dVertices, Statuses");
    std::vector<double> vertices;
    std::vector<int32_t> statuses;
    connector->GetVertices(vertices, statuses);
    const size_t count = vertices.size() / 2;
    if (count == 0)
        TraceLog::Instance().Trace("IHXObject_RUZobject.GetVertices(nVertices, dVertices, Statuses) nVertices = " +
                                   std::to_string(count));
    WriteConnectorStyle(connectorNode);
    Step("Gapping");
    std::vector<double> gaps;
    GappingRoutines::GetGapSegments(RUZobject(), gaps);
    if (const int32_t gapCount = GappingRoutines::GapCount(gaps); gapCount > 0) {
        pugi::xml_node style = XML_IO::AddElement(connectorNode, XML_DTD.sGapStyle);
        for (int32_t gap = 0; gap < gapCount; ++gap) {
            pugi::xml_node element = XML_IO::AddElement(style, XML_DTD.sGap);
            XML_IO::SetAttribute(element, XML_DTD.sGapStart, XML_IO::XMLWriteDbl(Coordinate(gaps, static_cast<size_t>(2 * gap))));
            XML_IO::SetAttribute(element, XML_DTD.sGapFinish, XML_IO::XMLWriteDbl(Coordinate(gaps, static_cast<size_t>(2 * gap + 1))));
        }
    }
    WriteEnd(connectorNode, 0, ends[0], endProxies[0], vertices);
    WriteEnd(connectorNode, 1, ends[1], endProxies[1], vertices);
    Step("Intermediate points");
    if (count <= 2) return;
    pugi::xml_node inner = XML_IO::AddElement(connectorNode, XML_DTD.sIntermediatePoints);
    for (size_t vertex = 1; vertex + 1 < count; ++vertex) {
        pugi::xml_node point = XML_IO::AddElement(inner, XML_DTD.sConnectorPoint);
        XML_IO::SetAttribute(point, XML_DTD.sStatus, std::to_string(vertex < statuses.size() ? statuses[vertex] : 0));
        XML_IO::WritePoint(point, XML_DTD.sX, vertices[2 * vertex], XML_DTD.sY, vertices[2 * vertex + 1]);
    }
}

// An end on an object with a proxy names it; anything else is a point. The step texts are the ones
// failure reports have always named the statements by.
void HXConnectorProxy::WriteEnd(pugi::xml_node connectorNode, int32_t end, const std::shared_ptr<IRuzObject>& object,
                                const std::shared_ptr<IHXAnnotationItem>& proxy, const std::vector<double>& vertices) {
    const auto connector = RuzAs<IRuzConnector>(RUZobject());
    const bool start = end == 0;
    pugi::xml_node node = XML_IO::AddElement(connectorNode, start ? XML_DTD.sConnectorStart : XML_DTD.sConnectorEnd);
    Step(start ? "dStartAngle = Me.IHXObject_RUZobject.EndAngle(ruzStart)" : "dEndAngle = Me.IHXObject_RUZobject.EndAngle(ruzEnd)");
    const double angle = connector->EndAngle(end);
    Step("If Me.IHXObject_RUZobject.HorizontalVertical(ruzStart) Then");
    XML_IO::SetAttribute(node, XML_DTD.sOrthogonal, XML_IO::BooleanToXML(connector->HorizontalVertical(end)));
    Step(start ? "SetAttribute objIXMLStartNode, XML_DTD.sConnectAngle, XMLWriteDbl(dStartAngle)"
               : "SetAttribute objIXMLEndNode, XML_DTD.sConnectAngle, XMLWriteDbl(dEndAngle)");
    XML_IO::SetAttribute(node, XML_DTD.sConnectAngle, XML_IO::XMLWriteDbl(angle));
    const size_t x = start ? 0 : vertices.size() - 2, y = start ? 1 : vertices.size() - 1;
    if (proxy) {
        Step(start ? "WriteServerAndCLientIDs objIXMLRefNode, ClientPath(objStart), objIHXStart.ServerId  'ServerID(objStart)   "
                     "'ClientPath(objStart.RUZobject), ServerId(objStart)"
                   : "WriteServerAndCLientIDs objIXMLRefNode, ClientPath(objEnd), objIHXEnd.ServerId 'ServerID(objStart)    "
                     "'ClientPath(objEnd.RUZobject), ServerId(objEnd)");
        pugi::xml_node reference = XML_IO::AddElement(node, XML_DTD.sConnectorPointRef);
        XML_IO::AddReferenceAttribute(reference, ProxyUtilities::RUZPath(object), proxy->ServerId());
        // The point is named where it lies, as reading the end puts it there: a pipe moved whole
        // keeps its ends on their points.
        Step(start ? "WritePoint objIXMLRefNode, objStart.X, objStart.Y" : "WritePoint objIXMLRefNode, objEnd.X, objEnd.Y");
        const auto point = RuzAs<IRuzPoint>(object);
        XML_IO::WritePoint(reference, XML_DTD.sX, point->X(), XML_DTD.sY, point->Y());
        KeepLooseEnd(end, "");
        return;
    }
    // An end the server put on a point this client never drew still names that point, where it is now.
    if (const std::string loose = LooseEnd(end); !loose.empty()) {
        pugi::xml_node reference = XML_IO::AddElement(node, XML_DTD.sConnectorPointRef);
        XML_IO::AddReferenceAttribute(reference, "", loose);
        XML_IO::WritePoint(reference, XML_DTD.sX, Coordinate(vertices, x), XML_DTD.sY, Coordinate(vertices, y));
        return;
    }
    Step(start ? "WritePoint objIXMLPointNode, XML_DTD.sX, dVertices(0), XML_DTD.sY, dVertices(1)"
               : "WritePoint objIXMLPointNode, XML_DTD.sX, dVertices(nVertices * 2 - 2), XML_DTD.sY, dVertices(nVertices * 2 - 1)");
    XML_IO::WritePoint(XML_IO::AddElement(node, XML_DTD.sPoint2d), XML_DTD.sX, Coordinate(vertices, x), XML_DTD.sY,
                       Coordinate(vertices, y));
}

// Every failure ends the read: it is recorded in the message's context, naming the connector and the
// step, and reported; what earlier steps changed stays.
bool HXConnectorProxy::ReadItem(const XmlNodeObject& element, const std::shared_ptr<HXContext>& context) {
    const pugi::xml_node node = element.Node;
    const std::string serverId = XML_IO::getAttributeAsString(node, XML_DTD.sServerId);
    const char* step = "";  // fixed texts: a read that does not fail puts none of them together
    return TrapWith(
        false,
        [&] {
            ReadConnector(element, context, step);
            return true;
        },
        [&](const AutomationError& error) {
            context->RecordError(error.Description(), error.Number(), "Connector(ServerId=" + serverId + ")" + step,
                                 error.Source(), "HXConnectorProxy::IHXObject_ReadState");
            ReportTrappedError(error, std::string("Connector ReadState ") + step);
        });
}

void HXConnectorProxy::ReadConnector(const XmlNodeObject& element, const std::shared_ptr<HXContext>& context,
                                     const char*& step) {
    const pugi::xml_node node = element.Node;
    const auto refuse = [&](int32_t number, const char* source, const std::string& what) {
        throw AutomationError(number, source, "Updating connector " + OwnedRepresented().ObjectName() + what);
    };
    step = "Setting server and client IDs";
    const std::string serverId = XML_IO::getAttributeAsString(node, XML_DTD.sServerId);
    if (!serverId.empty()) ChangeServerId(serverId, *context);
    ReadRepresentedObjFlags(node);
    step = "Processing represented object data";
    if (const pugi::xml_node represented = node.child(XML_DTD.sPresentedObjectReference))
        OwnedRepresented().ReadState(Variant(ObjectPtr(std::make_shared<XmlNodeObject>(element.Owner, represented))));
    step = "Processing subclass node";
    const pugi::xml_node subClass = node.child(XML_DTD.sSubClass);
    if (!subClass) refuse(AutomationErrors::LibraryError, ClassName(), " - Subclass node is missing from Server message");
    step = "Processing connector node";
    const pugi::xml_node connectorNode = subClass.child(XML_DTD.sConnector);
    if (!connectorNode) refuse(AutomationErrors::LibraryError, ClassName(), " - Connector node is missing from Server message");
    step = "Flow Direction";
    SetFlowDirection(FlowDirectionOf(connectorNode.attribute(XML_DTD.sFlowDirection).value()));
    step = "checking for start end and intermediate nodes";
    const pugi::xml_node startNode = connectorNode.child(XML_DTD.sConnectorStart);
    const pugi::xml_node endNode = connectorNode.child(XML_DTD.sConnectorEnd);
    const pugi::xml_node inner = connectorNode.child(XML_DTD.sIntermediatePoints);
    if (!startNode || !endNode)
        refuse(1, ClassName(), " - Server message does not specify the start and/or end of connector ");

    std::vector<double> vertices;
    std::vector<int32_t> statuses;
    // An end on a point not drawn yet is read free where the message puts it; the pipe waits for the
    // point like a hung item for its owner.
    const auto readEnd = [&](pugi::xml_node end, std::shared_ptr<IRuzObject>& object) {
        double x = 0, y = 0;
        std::string notDrawn;
        if (!XML_IO::ReadConnectorPointRef(context, end, x, y, object, &notDrawn))
            refuse(4, "", " - cannot find the point to attach the connector to");
        // A point this client deleted since the element was written: the end is free by the user's word.
        if (!notDrawn.empty() && context->DeletionSent(notDrawn)) notDrawn.clear();
        if (!notDrawn.empty()) WaitFor(notDrawn, element, *context, PointNotDrawnWarning(serverId, notDrawn));
        KeepLooseEnd(end == startNode ? 0 : 1, notDrawn);
        vertices.insert(vertices.end(), {x, y});
        statuses.push_back(kAttachedStatus);
    };
    std::shared_ptr<IRuzObject> startObject, endObject;
    step = "searching for start connector feature";
    readEnd(startNode, startObject);
    step = "processing intermediate points";
    for (pugi::xml_node point = inner ? XML_IO::FirstChildElement(inner) : pugi::xml_node(); point;
         point = XML_IO::NextSiblingElement(point)) {
        vertices.insert(vertices.end(), {XML_IO::XMLReadDbl(point.attribute(XML_DTD.sX).value()),
                                         XML_IO::XMLReadDbl(point.attribute(XML_DTD.sY).value())});
        statuses.push_back(StatusOf(point));
    }
    step = "searching for end connector feature";
    readEnd(endNode, endObject);
    // Kept as the server has it, since stored drawings and the server may hold such a pipe; only told
    // of, as a loop on one point is most likely a slip of whoever drew it.
    if (startObject && startObject == endObject) WarnBothEndsOnOnePoint(serverId, endNode);

    const auto connector = RuzAs<IRuzConnector>(RUZobject());
    step = "Setting range clearance and minimum segment length";
    connector->SetRangeClearance(0.002);
    connector->SetMinimumSegmentLength(0.001);
    step = "Setting HorizontalVertical for start";
    connector->SetHorizontalVertical(0, std::string_view(startNode.attribute(XML_DTD.sOrthogonal).value()) != "False");
    step = "Setting HorizontalVertical for end";
    connector->SetHorizontalVertical(1, std::string_view(endNode.attribute(XML_DTD.sOrthogonal).value()) != "False");
    step = "Making connections for start";
    ConnectEnd(*connector, 0, startNode, startObject, statuses.front());
    step = "Making connections for end";
    ConnectEnd(*connector, 1, endNode, endObject, statuses.back());
    step = "Setting vertices";
    connector->SetVertices(static_cast<int32_t>(statuses.size()), vertices, statuses);
    step = "Reading connector styles";
    ReadConnectorStyle(context, connectorNode);
    step = "Setting category";
    ReadCategory(node);
    step = "processing gapping information";
    ReadGaps(context, connectorNode);
    step = "Processing Parts";
    ReadParts(element, context);
    step = "Exit";
}

bool HXConnectorProxy::KeepsLooseReferenceTo(const std::string& awaited) {
    return !awaited.empty() && (LooseEnd(0) == awaited || LooseEnd(1) == awaited);
}

void HXConnectorProxy::KeepLooseReference(pugi::xml_node element, const std::string& awaited) {
    const pugi::xml_node connector = element.child(XML_DTD.sSubClass).child(XML_DTD.sConnector);
    const pugi::xml_node ends[] = {connector.child(XML_DTD.sConnectorStart), connector.child(XML_DTD.sConnectorEnd)};
    for (int32_t end : {0, 1}) {
        const pugi::xml_node point = ends[end].child(XML_DTD.sConnectorPointRef);
        if (!awaited.empty() && point.attribute(XML_DTD.sServerId).value() == awaited) KeepLooseEnd(end, awaited);
    }
}

std::string HXConnectorProxy::LooseEnd(int32_t end) {
    const auto set = ItemSet();
    return set ? HXCnst::ReadOptionalText(set, end == 0 ? HXCnst::kLooseStart : HXCnst::kLooseEnd) : "";
}

void HXConnectorProxy::KeepLooseEnd(int32_t end, const std::string& point) {
    if (const auto set = ItemSet()) HXCnst::WriteOptionalText(set, end == 0 ? HXCnst::kLooseStart : HXCnst::kLooseEnd, point);
}

std::string HXConnectorProxy::PointNotDrawnWarning(const std::string& serverId, const std::string& point) const {
    return ReadStateContext() + ": connector " + serverId + " ends on connect point " + point +
           ", which is not drawn: that end stays free";
}

std::string HXConnectorProxy::OwnerNotDrawnWarning(const std::string& point) {
    return PointNotDrawnWarning(TryOr(std::string(), [&] { return ServerId(); }), point);
}

// The point is named as the message names it: by server reference, else by client id.
void HXConnectorProxy::WarnBothEndsOnOnePoint(const std::string& serverId, pugi::xml_node endNode) const {
    const pugi::xml_node reference = endNode.child(XML_DTD.sConnectorPointRef);
    std::string point = XML_IO::getAttributeAsString(reference, XML_DTD.sServerId);
    if (point.empty()) point = XML_IO::getAttributeAsString(reference, XML_DTD.sClientId);
    TraceLog::Instance().LogWarning(ReadStateContext() + ": connector " + serverId + " has both ends on connect point " + point);
}

// A free end lets go of the connect point it ended on: a dynamic point goes with its holder label,
// a definition of a symbol stays. An attached end is fixed to its point in the symbol that holds it;
// when that symbol cannot be found (FindRangeObject reports why), the read ends there and the end
// stays as it was rather than hang on a point that nothing carries.
void HXConnectorProxy::ConnectEnd(IRuzConnector& connector, int32_t end, pugi::xml_node endNode,
                                  const std::shared_ptr<IRuzObject>& object, int32_t& status) {
    const pugi::xml_attribute angle = endNode.attribute(XML_DTD.sConnectAngle);
    if (object) {
        const auto carrier = FindRangeObject(object);
        RequireObject(carrier, ClassName());
        connector.SetEnd(end, object, 1, carrier);
        if (angle)
            ConnectorUtils::SelectClosestConnectAngle(RuzAs<IRuzConnector>(RUZobject()), end, XML_IO::XMLReadDbl(angle.value()));
        return;
    }
    std::shared_ptr<IRuzObject> old, carrier;
    int32_t ignored = 0;
    connector.GetEnd(end, old, ignored, carrier);
    if (old) FreeConnectPoint(old);
    status = kFreeStatus;
    connector.SetEnd(end, nullptr, 1, nullptr);
    if (angle) connector.SetEndAngle(end, XML_IO::XMLReadDbl(angle.value()));
}

// Deleting the point's parent whatever it is would take a definition's symbol with it, and a
// deleted holder label takes its point along; so the holder goes only when it is a smart label, and
// the point only when it still lies in no symbol.
void HXConnectorProxy::FreeConnectPoint(const std::shared_ptr<IRuzObject>& point) {
    const auto holder = point->Parent();
    const bool inLabel = holder && holder->Type() == ruzSmartLabel2d;
    if (inLabel) holder->Delete();
    if (inLabel) return;
    if (!ProxyUtilities::FindParentOfType(point, ruzSymbol2d)) point->Delete();
}

void HXConnectorProxy::ReadGaps(const std::shared_ptr<HXContext>& context, pugi::xml_node connectorNode) {
    std::vector<double> gaps;
    const pugi::xml_node style = connectorNode.child(XML_DTD.sGapStyle);
    for (pugi::xml_node gap = style ? XML_IO::FirstChildElement(style) : pugi::xml_node(); gap;
         gap = XML_IO::NextSiblingElement(gap)) {
        gaps.push_back(XML_IO::XMLReadDbl(gap.attribute(XML_DTD.sGapStart).value()));
        gaps.push_back(XML_IO::XMLReadDbl(gap.attribute(XML_DTD.sGapFinish).value()));
    }
    if (gaps.empty())
        GappingRoutines::RemoveAllGaps(RUZobject());
    else
        GappingRoutines::SetGapSegments(context->Document(), RUZobject(), gaps);
}
