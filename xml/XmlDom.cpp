/*
 * Puts strict checks around pugixml's lenient parsing and tree building. ParseXml tests the
 * characters, parses a fragment and then walks its top level; a refusal at any stage becomes an
 * offset and a reason, which DescribeXmlFault can place in a line when given the same text. The
 * other functions print, extend or walk nodes through handles that do not own their document.
 */
#include "xml/XmlDom.h"

#include <algorithm>
#include <vector>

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
XmlDocumentPtr ParseXml(const std::string& text, bool keepWhiteSpace, XmlFault* fault) {
    // Writes the fault on refusal alone; after a successful parse the caller's `fault` holds
    // whatever it held before.
    const auto refuse = [&](size_t offset, const char* reason) {
        if (fault) *fault = {offset, reason};
        return nullptr;
    };
    if (const size_t at = XmlTextFault(text); at != std::string::npos)
        return refuse(at, "not XML 1.0 text");
    auto document = NewXmlDocument();
    const unsigned options =
        pugi::parse_default | pugi::parse_fragment | (keepWhiteSpace ? pugi::parse_ws_pcdata : 0u);
    if (const pugi::xml_parse_result parsed = document->load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
        !parsed)
        return refuse(static_cast<size_t>(parsed.offset), parsed.description());
    // pugixml gives a negative offset when it has none; clamped to 0, it cannot turn into a huge
    // size_t.
    const auto offsetOf = [](pugi::xml_node node) { return static_cast<size_t>(std::max<ptrdiff_t>(node.offset_debug(), 0)); };
    int elements = 0;
    for (pugi::xml_node node = document->first_child(); node;) {
        // Fetched before the checks because remove_child destroys the node, and its link to the
        // next sibling with it.
        const pugi::xml_node next = node.next_sibling();
        if (node.type() == pugi::node_element && ++elements > 1) return refuse(offsetOf(node), "a second root element");
        if (node.type() == pugi::node_cdata) return refuse(offsetOf(node), "a CDATA section outside the root element");
        if (node.type() == pugi::node_pcdata) {
            if (!IsWhiteSpaceOnly(node.value())) return refuse(offsetOf(node), "text outside the root element");
            document->remove_child(node);
        }
        node = next;
    }
    // A fragment parse succeeds without any element, so empty or blank text gets this far and is
    // refused with its end as the offset.
    return elements == 1 ? document : refuse(text.size(), "no root element");
}

std::string DescribeXmlFault(const std::string& text, const XmlFault& fault) {
    const size_t at = std::min(fault.Offset, text.size());
    const size_t lineStart = at == 0 ? 0 : text.rfind('\n', at - 1) + 1;  // npos + 1 is 0
    const size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<ptrdiff_t>(lineStart), '\n'));
    std::string excerpt;
    // The limit counts bytes of the text, not characters written: 40 escaped bytes make 160
    // characters.
    for (size_t i = at; i < text.size() && i < at + kXmlFaultExcerpt && text[i] != '\n'; ++i) {
        // Unsigned, since a byte such as 0xC3 could be negative as a char and its shift would then
        // index outside kHex.
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte < 0x7F) {
            excerpt += static_cast<char>(byte);
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            excerpt += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
        }
    }
    return "at line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1) + " (" + fault.Reason +
           ")" + (excerpt.empty() ? "" : ": " + excerpt);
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
    // pugixml would accept a second root, so this has to be tested before appending. Elements as
    // parents skip the test and may hold many children.
    if (parent.type() == pugi::node_document && parent.find_child([](pugi::xml_node n) {
            return n.type() == pugi::node_element;
        }))
        throw AutomationError(kXmlSecondRootError, "msxml6.dll",
                              "Only one top level element is allowed in an XML document.");
    pugi::xml_node element = parent.append_child(name.c_str());
    // append_child gives an empty handle when the parent's type cannot hold an element, a text
    // node for example.
    if (!element)
        throw AutomationError(AutomationErrors::InvalidProcedureCall, "",
                              "This operation cannot be performed with a node of this type.");
    return element;
}

void VisitXmlTree(pugi::xml_node node, const std::function<void(pugi::xml_node)>& visit) {
    std::vector<pugi::xml_node> pending{node};
    while (!pending.empty()) {
        const pugi::xml_node at = pending.back();
        pending.pop_back();
        visit(at);
        // Children are read after the visit, so those the visitor adds are visited too, but it
        // must not remove this node or one still pending. The last child is taken first: a root
        // with children b and c is visited as root, c, b.
        for (const pugi::xml_node child : at.children()) pending.push_back(child);
    }
}
