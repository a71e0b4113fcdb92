/*
 * Reads attributes and finds child elements among other kinds of node. The getAttribute functions
 * report a failure and carry on with an empty or false value, while the Required functions and the
 * two navigation functions let it reach the caller.
 */
#include "xml/XmlReaders.h"

#include "xml/XML_IO.h"
#include "xml/XmlDom.h"

#include "core/StringUtilities.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/Variant.h"

namespace XML_IO {

namespace {

void RequireElement(const pugi::xml_node& node) {
    // Comes first so that an empty handle fails with its own error; a document or text node gets
    // past it and is refused below.
    RequireXmlNode(node);
    if (node.type() != pugi::node_element)
        throw AutomationError(AutomationErrors::MemberNotFound, "", "Object doesn't support this property or method");
}

}  // namespace

std::string getAttributeAsString(pugi::xml_node element, const char* name) {
    return Trap([&] { return std::string("getAttributeAsString ") + name; }, std::string(), [&] {
        RequireElement(element);
        return std::string(element.attribute(name).value());
    });
}

bool getAttributeAsBoolean(pugi::xml_node element, const char* name) {
    return StringUtilities::StringToBoolean(Variant(getAttributeAsString(element, name)));
}

std::string RequiredAttribute(pugi::xml_node element, const char* name) {
    RequireElement(element);
    const pugi::xml_attribute attribute = element.attribute(name);
    // Tests for presence, not content: an attribute that is there with an empty value is returned
    // as an empty string.
    if (!attribute) throw AutomationError(AutomationErrors::InvalidUseOfNull, "", "Invalid use of Null");
    return attribute.value();
}

double RequiredDouble(pugi::xml_node element, const char* name) {
    return XMLReadDbl(RequiredAttribute(element, name));
}

pugi::xml_node FirstChildElement(pugi::xml_node node) {
    RequireXmlNode(node);
    const pugi::xml_node first = node.first_child();
    // NextSiblingElement never returns the node it starts from, so the first child has to be
    // tested here. With a comment followed by element A, the result is A.
    if (!first || first.type() == pugi::node_element) return first;
    return NextSiblingElement(first);
}

pugi::xml_node NextSiblingElement(pugi::xml_node node) {
    RequireXmlNode(node);
    for (pugi::xml_node sibling = node.next_sibling(); sibling; sibling = sibling.next_sibling())
        if (sibling.type() == pugi::node_element) return sibling;
    return {};
}

}  // namespace XML_IO
