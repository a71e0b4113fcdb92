#pragma once
// XML compared by structure: a text parsed (white-space-only text dropped) and written back raw, so
// that two texts with the same elements, attributes in order and children compare equal however
// they were laid out.
//
//   EXPECT_EQ(CanonicalXml(call->RequestText()), CanonicalXml(R"(<View Name="V"/>)"));

#include <cmath>
#include <sstream>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "foundation/automation/Variant.h"

inline std::string CanonicalXml(const std::string& text) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_string(text.c_str());
    if (!parsed) return std::string("not XML (") + parsed.description() + "): " + text;
    std::ostringstream out;
    document.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

/// The text with every connector's, equipment item's and label's element emptied of what the kind writes
/// (represented object, attach record, `Primitive`, `SubClass`; an equipment item keeps its `Parts`),
/// for tests about which operations a request holds rather than what the items say.
inline std::string WithoutKindContent(const std::string& text) {
    pugi::xml_document document;
    if (!document.load_string(text.c_str())) return text;
    const char* const kinds = "//AnnotationElement[SubClass/Connector or SubClass/EquipmentAnnotation or SubClass/HoldCloud or "
                              "SubClass/SheetConnector or SubClass/Label]";
    for (pugi::xpath_node found : document.select_nodes(kinds)) {
        pugi::xml_node element = found.node();
        for (pugi::xml_node child = element.first_child(); child;) {
            const pugi::xml_node next = child.next_sibling();
            if (std::string_view(child.name()) != "Parts") element.remove_child(child);
            child = next;
        }
    }
    std::ostringstream out;
    document.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

/// The text canonical, with every number rounded to nine places: the engine keeps arcs by their
/// angles and turns symbols through sines, so points read back carry rounding noise.
inline std::string Rounded(const std::string& text) {
    struct Rounder : pugi::xml_tree_walker {
        bool for_each(pugi::xml_node& node) override {
            for (pugi::xml_attribute attribute : node.attributes()) {
                double value = 0;
                if (!ParseDouble(attribute.value(), value)) continue;
                value = std::round(value * 1e9) / 1e9;
                attribute.set_value(FormatDouble(value == 0 ? 0 : value).c_str());
            }
            return true;
        }
    } rounder;
    pugi::xml_document document;
    document.load_string(text.c_str());
    document.traverse(rounder);
    std::ostringstream out;
    document.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}
