/*
 * Resolves one connector end to coordinates and, for a fixed end, to the drawn point. The
 * coordinates written in the XML count just for a free end or one still waiting for its point;
 * otherwise the point found in the context supplies them.
 */
#include "xml/XmlConnectorEnds.h"

#include <string>

#include "UserServiceInclude/engine/IRuzApplication.h"
#include "core/HXContext.h"
#include "xml/XML_IO.h"
#include "xml/XmlGeometryReaders.h"
#include "xml/XmlReaders.h"

namespace XML_IO {

namespace {

// The XML error of a connector end whose connect point is not in the drawing.
constexpr int16_t kConnectPointNotFound = 4;

}  // namespace

bool ReadConnectorPointRef(const std::shared_ptr<HXContext>& context, pugi::xml_node end, double& x, double& y,
                           std::shared_ptr<IRuzObject>& referenced, std::string* notDrawn) {
    const pugi::xml_node reference = FirstChildElement(end);
    // Cleared before the kind of end is known, so a free end does not keep an object from an
    // earlier call.
    referenced.reset();
    if (std::string(reference.name()) != XML_DTD.sConnectorPointRef) {
        ReadPoint2d(reference, x, y);
        return true;
    }
    HXContext& ctx = RequireObject(context, "XML_IO");
    const std::string serverReference = getAttributeAsString(reference, XML_DTD.sServerId);
    if (!serverReference.empty()) referenced = ctx.FindObjectByServerId(Variant(serverReference));
    const std::string clientId = getAttributeAsString(reference, XML_DTD.sClientId);
    if (!referenced && !clientId.empty()) referenced = ctx.FindObjectByClientId(clientId);
    // Waiting needs a server reference; an end with a client id alone goes on to the error.
    if (!referenced && notDrawn && !serverReference.empty()) {
        ReadPoint2d(reference, x, y);
        *notDrawn = serverReference;
        return true;
    }
    if (!referenced) RaiseXMLError(*GetXMLError(kConnectPointNotFound), clientId);
    const auto point = RuzAs<IRuzPoint>(referenced);
    x = point->X();
    y = point->Y();
    return true;
}

}  // namespace XML_IO
