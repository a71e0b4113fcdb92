#pragma once
// Changing an item's existing engine graphic in place from the `Primitive` element of a server
// modify: its optional `Style`, then one geometry element, laid out as the primitive writers write
// it. The graphic keeps its identity, attribute sets and connections; a modify may change its
// coordinates, transform and style but never its kind. The annotation item proxy's ReadState calls
// it while a server modify is applied.

#include <memory>

#include <pugixml.hpp>

#include "UserServiceInclude/engine/IRuzObject.h"

class HXContext;

namespace XML_IO {

/// Applies the item element's `Primitive` to the object: a text box takes its origin and box
/// values whatever its kind; the symbol elements ("SymbolInstance", "Label", "Symbol", "HoldCloud",
/// "Arrow") move a symbol to the new transform, and leave it untouched when it is there already;
/// each other geometry element sets its own kind's shape. An element naming another kind than the
/// object's is refused with XML error 9 (detail " from: <Type> to: <kind>"). An unknown element
/// changes nothing but the style. The style is applied last, after a change that did not fail.
/// No `Primitive` is reported as "Missing Primitive element" (context "XMLIO::ModifyGeometry").
/// Every failure ends the change and is reported with the context "XML_IO::ModifyGeometry" and
/// " @ " and the step it failed in after the description; what was changed before it stays.
void ModifyGeometry(const std::shared_ptr<HXContext>& context, const std::shared_ptr<IRuzObject>& object,
                    pugi::xml_node element);

}  // namespace XML_IO
