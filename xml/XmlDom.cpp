#include "xml/XmlDom.h"

#include "foundation/automation/AutomationError.h"
#include "xml/XmlCharacters.h"

XmlDocumentPtr NewXmlDocument() { return std::make_shared<pugi::xml_document>(); }

namespace {
bool IsWhiteSpaceOnly(const char* text) {
    for (; *text; ++text)
        if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n') return false;
    return true;
}
}  // namespace

// pugixml on its own accepts several top-level elements and drops text beside them, so the text is
// parsed as a fragment and the top level checked: one element, nothing but white space beside it
// (then dropped).
XmlDocumentPtr ParseXml(const std::string& text, bool keepWhiteSpace) {
    if (!IsXmlText(text)) return nullptr;
    auto document = NewXmlDocument();
    const unsigned options =
        pugi::parse_default | pugi::parse_fragment | (keepWhiteSpace ? pugi::parse_ws_pcdata : 0u);
    if (!document->load_buffer(text.data(), text.size(), options, pugi::encoding_utf8)) return nullptr;
    int elements = 0;
    for (pugi::xml_node node = document->first_child(); node;) {
        const pugi::xml_node next = node.next_sibling();
        if (node.type() == pugi::node_element) ++elements;
        if (node.type() == pugi::node_cdata) return nullptr;
        if (node.type() == pugi::node_pcdata) {
            if (!IsWhiteSpaceOnly(node.value())) return nullptr;
            document->remove_child(node);
        }
        node = next;
    }
    return elements == 1 ? document : nullptr;
}

namespace {

// Appends what pugixml writes straight to one text: a transaction of thousands of items is written
// once, not into a stream's buffer first and copied out of it.
class TextWriter : public pugi::xml_writer {
public:
    explicit TextWriter(std::string& text) : text_(text) {}
    void write(const void* data, size_t size) override { text_.append(static_cast<const char*>(data), size); }

private:
    std::string& text_;
};

}  // namespace

std::string XmlText(const pugi::xml_node& node) {
    std::string text;
    TextWriter writer(text);
    node.print(writer, "", pugi::format_raw | pugi::format_no_declaration);
    return text;
}

void RequireXmlNode(const pugi::xml_node& node) {
    if (!node) RaiseObjectVariableNotSet("");
}

pugi::xml_node AppendXmlElement(pugi::xml_node parent, const std::string& name) {
    RequireXmlNode(parent);
    if (parent.type() == pugi::node_document && parent.find_child([](pugi::xml_node n) {
            return n.type() == pugi::node_element;
        }))
        throw AutomationError(kXmlSecondRootError, "msxml6.dll",
                              "Only one top level element is allowed in an XML document.");
    pugi::xml_node element = parent.append_child(name.c_str());
    if (!element)
        throw AutomationError(AutomationErrors::InvalidProcedureCall, "",
                              "This operation cannot be performed with a node of this type.");
    return element;
}
