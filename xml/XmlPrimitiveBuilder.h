#pragma once
// Building the engine graphic a `Primitive` element describes: its optional `Style`, then exactly
// one geometry element (a point, line, arc, circle, ellipse, elliptical arc, line string, rectangle,
// text box, symbol instance or smart label hosting a symbol), drawn on the context's sheet in the
// drawing's units. Making an item from XML calls it for every kind drawn by its primitive.

#include <memory>

#include <pugixml.hpp>

#include "UserServiceInclude/engine/IRuzObject.h"

class HXContext;

namespace XML_IO {

/// Makes the graphic of a `Primitive` element on the context's sheet and gives it its style. A
/// symbol or smart label whose definition file cannot be found gives nothing (the user is told); a
/// symbol that cannot be placed from its file is reported as XML error 8. Gives nothing for a
/// geometry element of no known kind, or none. Any failure is reported with the context
/// "XML_IO::ConstructPrimitive" and gives the graphic made so far (nothing when the failure came
/// before it), which then stays on the sheet without its style.
std::shared_ptr<IRuzObject> ConstructPrimitive(const std::shared_ptr<HXContext>& context, pugi::xml_node primitive);

}  // namespace XML_IO
