#pragma once
// A drawing item's graphic in the XML state format: one `Primitive` element holding the item's line
// style (`Style`, except for text boxes) and exactly one element describing its geometry, chosen by
// the engine kind of the item's object. The item proxies write their graphic through
// WritePrimitive; the equipment proxy, which writes its symbol itself, calls WriteStyle. The
// builders and geometry readers read what these write.
//
//   <Primitive><Style BaseStyle="Normal" StyleName="Normal"><Colour Value="255"/>
//     <Width Value="0.5"/><LineStyle Name="Continuous"/></Style><Line2d x1="0" .../></Primitive>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <pugixml.hpp>

#include "UserServiceInclude/engine/IRuzApplication.h"
#include "UserServiceInclude/library/IHXAnnotationItem.h"

namespace XML_IO {

/// Appends the item's `Primitive` to `parent`: `Style` unless the item is a text box, then the
/// geometry element of its kind (a symbol relative to the assembly transform when one is given).
/// A kind without a geometry element (a connector, a smart label) gets `Style` alone. True when
/// written; a failure (XML error 5 for a symbol without definition file among them) is reported
/// with the context "WritePrimitive" and gives False, with what was appended before it left in
/// place.
bool WritePrimitive(pugi::xml_node parent, const std::shared_ptr<IHXAnnotationItem>& item,
                    const std::shared_ptr<IRuzTransform>& assemblyTransform);

/// What a line style is written with, each part read on its own: a name that cannot be read stays
/// "", any other part that cannot be read is left unknown. Never fails.
struct StyleDescription {
    std::string Name;
    std::string BaseName;                    ///< "" without a base style
    std::optional<std::string> PatternName;  ///< "Continuous" without a pattern
    std::optional<int32_t> Colour;
    std::optional<double> Width;
};
StyleDescription DescribeStyle(IRuzLinearStyle& style);
/// Appends `Style` with `BaseStyle` and `StyleName` where not empty, then `Colour`, `Width` and
/// `LineStyle` for the parts known, or for all three with `withUnreadChildren` (0, 0 and "" standing
/// for what could not be read). Never fails; gives the element.
pugi::xml_node AddStyle(pugi::xml_node parent, const StyleDescription& style, bool withUnreadChildren);
/// Appends the `Style` of the item's line style; of an "As Drawn" style (by its name or its base's)
/// only the names. Never fails and never reports: an item without a line style writes nothing.
void WriteStyle(pugi::xml_node parent, const std::shared_ptr<IHXAnnotationItem>& item);

}  // namespace XML_IO
