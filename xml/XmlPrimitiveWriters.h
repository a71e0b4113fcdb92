#pragma once
// A drawing item's graphic in the XML state format: one `Primitive` element holding the item's line
// style (`Style`, except for text boxes) and exactly one element describing its geometry, chosen by
// the engine kind of the item's object. The item proxies write their graphic through
// WritePrimitive; the equipment proxy, which writes its symbol itself, calls WriteStyle. The
// builders and geometry readers read what these write.
//
//   <Primitive><Style BaseStyle="Normal" StyleName="Normal"><Colour Value="255"/>
//     <Width Value="0.5"/><LineStyle Name="Continuous"/></Style><Line2d x1="0" .../></Primitive>

#include <memory>

#include <pugixml.hpp>

#include "UserServiceInclude/IHXAnnotationItem.h"
#include "UserServiceInclude/IRuzApplication.h"

namespace XML_IO {

/// Appends the item's `Primitive` to `parent`: `Style` unless the item is a text box, then the
/// geometry element of its kind (a symbol relative to the assembly transform when one is given).
/// A kind without a geometry element (a connector, a smart label) gets `Style` alone. True when
/// written; a failure (XML error 5 for a symbol without definition file among them) is reported
/// with the context "WritePrimitive" and gives False, with what was appended before it left in
/// place.
bool WritePrimitive(pugi::xml_node parent, const std::shared_ptr<IHXAnnotationItem>& item,
                    const std::shared_ptr<IRuzTransform>& assemblyTransform);

/// Appends `Style` with the names of the item's line style and its base, and, unless either name is
/// "As Drawn", the children `Colour`, `Width` and `LineStyle` (the pattern, "Continuous" without
/// one). Never fails and never reports: an item without a line style writes nothing, and a part
/// that cannot be read is left out.
void WriteStyle(pugi::xml_node parent, const std::shared_ptr<IHXAnnotationItem>& item);

}  // namespace XML_IO
