#pragma once
// Applying a `TextBox` element of the XML state format to an engine text box: locks, size, angle,
// orientation, alignment, units, flow, the text and its format (bold, italic, underline, font, size,
// colour), shadow, border, fill, justification and margins, in that fixed order. Building a text box
// from XML calls it after placing the box; the text-box writer writes what it reads.

#include <memory>

#include <pugixml.hpp>

#include "UserServiceInclude/engine/IRuzTextBox.h"

namespace XML_IO {

/// Applies the element to the box. Locks, orientation and flow absent from the element become 0 and
/// units 12; an absent size or angle leaves the box's own. Line feeds of the text become carriage
/// returns. Each value that cannot be read or set is reported with the context
/// "XML_IO::ReadTextBox" and the message "<description> - <step>", and the reading goes on with the
/// next value. No element is reported once and leaves the box alone.
void ReadTextBox(pugi::xml_node element, const std::shared_ptr<IRuzTextBox>& box);

}  // namespace XML_IO
