#pragma once
// XML compared by structure: a text parsed (white-space-only text dropped) and written back raw, so
// that two texts with the same elements, attributes in order and children compare equal however
// they were laid out.
//
//   EXPECT_EQ(CanonicalXml(call->RequestText()), CanonicalXml(R"(<View Name="V"/>)"));

#include <sstream>
#include <string>

#include <pugixml.hpp>

inline std::string CanonicalXml(const std::string& text) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_string(text.c_str());
    if (!parsed) return std::string("not XML (") + parsed.description() + "): " + text;
    std::ostringstream out;
    document.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

/// The text with every connector's element emptied of its children (represented object and
/// `SubClass`), for tests about which operations a request holds rather than what a connector says.
inline std::string WithoutConnectorContent(const std::string& text) {
    pugi::xml_document document;
    if (!document.load_string(text.c_str())) return text;
    for (pugi::xpath_node found : document.select_nodes("//AnnotationElement[SubClass/Connector]")) {
        pugi::xml_node element = found.node();
        while (element.first_child()) element.remove_child(element.first_child());
    }
    std::ostringstream out;
    document.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}
