#pragma once
// A connector's look in its state XML: the `Style` child of its `Connector` element, naming the
// drawing's style the line is drawn in (and that style's base) and giving its colour, width and dash
// pattern. Reading picks a named style of the drawing's document (by `StyleName`, else `BaseStyle`,
// names compared exactly; "Normal" with a record in the context when neither is there), then lays
// the colour, a width above 0 and the pattern over it, unless the style's pattern is one the
// editor cannot name.
//
//   <Connector ...><Style BaseStyle="Utility" StyleName="Steam"><Colour Value="255"/>
//     <Width Value="0.5"/><LineStyle Name="Continuous"/></Style></Connector>

#include <memory>

#include <pugixml.hpp>

#include "UserServiceInclude/engine/IRuzObject.h"

class HXContext;

namespace ConnectorStyle {

/// Appends `Style` with all three children to the `Connector` element; a part that cannot be read
/// is written with its default, and nothing is written when the line has no style to read. A
/// failure is reported as "HXConnectorProxy::WriteConnectorStyle".
void Write(pugi::xml_node connectorElement, const std::shared_ptr<IRuzObject>& connector);
/// Applies the element's `Style` child, when there is one, to the engine connector. A failure ends
/// it, reported as "HXConnectorProxy::ReadConnectorStyle"; what was set before it stays.
void Read(const std::shared_ptr<HXContext>& context, pugi::xml_node connectorElement,
          const std::shared_ptr<IRuzObject>& connector);

}  // namespace ConnectorStyle
