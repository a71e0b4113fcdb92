#pragma once
// Reading attributes and walking child elements, for every reader of the XML state format, the
// server operation handlers and the proxies. Missing attributes read as "" where the caller does
// not care, and fail where a value is required, so that the caller's error handling takes over.
// Nodes are pugi handles; an empty handle is "nothing".

#include <string>

#include <pugixml.hpp>

namespace XML_IO {

/// The attribute's text; "" when the element lacks it or the value is empty. For nothing or a node
/// that is no element, reports under "getAttributeAsString " + name and gives "".
std::string getAttributeAsString(pugi::xml_node element, const char* name);
/// The attribute read loosely as a Boolean ("True", "yes", "1", blanks and letter case aside); a
/// missing or empty attribute gives False.
bool getAttributeAsBoolean(pugi::xml_node element, const char* name);
/// The attribute's text when the element has it. Fails with 94 ("Invalid use of Null") when it does
/// not, and with 91 for nothing, as reading a missing attribute into a value does.
std::string RequiredAttribute(pugi::xml_node element, const char* name);
/// The required attribute read as a real number by the module's number formatter; fails as
/// RequiredAttribute does, and with 13 for a text that is no number.
double RequiredDouble(pugi::xml_node element, const char* name);

/// The node's first child that is an element; nothing when none. Takes a document as well as an
/// element; fails with 91 for nothing.
pugi::xml_node FirstChildElement(pugi::xml_node node);
/// The first sibling after the node that is an element (never the node itself); nothing when none.
/// Fails with 91 for nothing.
pugi::xml_node NextSiblingElement(pugi::xml_node node);

}  // namespace XML_IO
