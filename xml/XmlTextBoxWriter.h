#pragma once
// A text box in the XML state format: its frame, border, justification, alignment, margins, fill,
// font and text as one `TextBox` element. The primitive writer calls it for text boxes; the text-box
// reader reads what it writes.

#include <memory>
#include <string>

#include <pugixml.hpp>

#include "UserServiceInclude/engine/IRuzTextBox.h"

namespace XML_IO {

/// The border line style written for a box whose frame is not drawn, and read back as no border.
/// Part of the stored drawings' format: do not change it.
inline constexpr const char* kNoBorder = "NONE";

/// Appends `TextBox` to `parent` and leaves `parent` on it, then writes its attributes and children
/// in the order the format fixes. `BorderStyle`, `Justification`, `FillColour` and `TextContent`
/// are left out when they cannot be appended. Any other failure is reported with the context
/// "WriteTextBox" and ends the writing, with what was written kept.
void WriteTextBox(pugi::xml_node& parent, const std::shared_ptr<IRuzTextBox>& box);

/// The text with every carriage return followed by a line feed, as the server's text expects; a
/// line feed already there is kept, so CR LF becomes CR LF LF.
std::string ExpandLineBreaks(const std::string& text);

}  // namespace XML_IO
