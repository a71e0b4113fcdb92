#include "host/ServedDrawing.h"

#include <algorithm>
#include <sstream>

#include <pugixml.hpp>

#include "host/HostFiles.h"

namespace {

std::string Quoted(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string Attribute(const char* name, const std::string& value) {
    return std::string(" ") + name + "=\"" + Quoted(value) + "\"";
}

// A reference that keeps a generated drawing's items apart from the demo drawing's and new ones.
constexpr size_t kFirstGeneratedReference = 100001;
constexpr size_t kLineSpacing = 2;
constexpr size_t kLineLength = 20;

}  // namespace

ServedDrawing ServedDrawing::FromFile(const std::string& path) {
    ServedDrawing drawing;
    const std::string text = ReadHostFile(path);
    pugi::xml_document document;
    const pugi::xml_node root = document.load_string(text.c_str()) ? document.document_element() : pugi::xml_node();
    if (std::string_view(root.name()) != "Document") {
        drawing.asItIs_ = text;
        return drawing;
    }
    const auto keep = [&](const char* name, std::string& field) {
        if (const pugi::xml_attribute attribute = root.attribute(name)) field = attribute.value();
    };
    keep("ServerReference", drawing.reference_);
    keep("Status", drawing.status_);
    keep("Name", drawing.name_);
    keep("Privileges", drawing.privileges_);
    keep("SheetSizeOption", drawing.sheetSizeOption_);
    for (const pugi::xml_node item : root.children()) {
        if (item.type() != pugi::node_element) continue;
        std::ostringstream out;
        item.print(out, "", pugi::format_raw);
        drawing.items_.push_back(out.str());
    }
    return drawing;
}

ServedDrawing ServedDrawing::Generated(size_t lines) {
    ServedDrawing drawing;
    drawing.name_ = "Generated drawing of " + std::to_string(lines) + " lines";
    drawing.items_.reserve(lines);
    for (size_t index = 0; index < lines; ++index) {
        const std::string y = std::to_string(index * kLineSpacing);
        drawing.items_.push_back(
            "<AnnotationElement ServerReference=\"" + std::to_string(kFirstGeneratedReference + index) +
            "\" Category=\"Process\"><Primitive><Line2d x1=\"0\" y1=\"" + y + "\" x2=\"" +
            std::to_string(kLineLength) + "\" y2=\"" + y + "\"/></Primitive><SubClass/></AnnotationElement>");
    }
    return drawing;
}

std::string ServedDrawing::Element(const std::string& extraAttributes, size_t first, size_t end) const {
    std::string text = "<Document" + Attribute("ServerReference", reference_) + Attribute("Status", status_) +
                       Attribute("Name", name_) + Attribute("Privileges", privileges_) +
                       Attribute("SheetSizeOption", sheetSizeOption_) + extraAttributes;
    if (first >= end) return text + "/>";
    text += ">";
    for (size_t index = first; index < end; ++index) text += items_[index];
    return text + "</Document>";
}

std::string ServedDrawing::Whole() const { return asItIs_ ? *asItIs_ : Element("", 0, items_.size()); }

std::string ServedDrawing::Empty() const { return Element("", 0, 0); }

std::string ServedDrawing::Batch(size_t start, size_t count) const {
    const size_t first = std::min(start, items_.size());
    const size_t end = std::min(items_.size(), first + count);
    return Element(Attribute("Incremental", "1") + Attribute("Last", end >= items_.size() ? "1" : "0"), first, end);
}
