#pragma once
// Reading a connector end (`ConnectorStart`, `ConnectorEnd`) back: a free end is a `Point2d`; an end
// fixed to a connect point is a `ConnectorPointRef` naming that point by server reference or, while
// the point is not on the server yet, by client id. The connector proxy's ReadState calls it and
// reports what fails.

#include <memory>
#include <string>

#include <pugixml.hpp>

#include "UserServiceInclude/engine/IRuzObject.h"

class HXContext;

namespace XML_IO {

/// Reads the end element's first child. A `Point2d` (or any element that is no `ConnectorPointRef`)
/// gives its x, y and no object. A `ConnectorPointRef` gives the point found by its server reference,
/// else by its client id, and that point's coordinates; when neither finds it, XML error 4 is raised
/// with the client id as detail. Given `notDrawn`, a point named by a server reference that is not
/// drawn (yet) gives no object, the x, y the element states and that reference in `notDrawn`, for
/// the connector to wait for it. Gives True; every failure passes to the caller.
bool ReadConnectorPointRef(const std::shared_ptr<HXContext>& context, pugi::xml_node end, double& x, double& y,
                           std::shared_ptr<IRuzObject>& referenced, std::string* notDrawn = nullptr);

}  // namespace XML_IO
