#include "xml/XmlDom.h"

#include <cstdint>
#include <cstring>

#include "foundation/automation/AutomationError.h"

XmlDocumentPtr NewXmlDocument() { return std::make_shared<pugi::xml_document>(); }

namespace {
bool IsWhiteSpaceOnly(const char* text) {
    for (; *text; ++text)
        if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n') return false;
    return true;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the UTF-8 sequence at `at`, 0 when it is not one: no overlong forms, no surrogates,
// nothing beyond U+10FFFF.
size_t Utf8SequenceLength(const unsigned char* at, const unsigned char* end) {
    const unsigned char lead = at[0];
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (static_cast<size_t>(end - at) < length || at[1] < low || at[1] > high) return 0;
    for (size_t index = 2; index < length; ++index)
        if (!IsContinuation(at[index])) return 0;
    return length;
}

// pugixml takes the bytes of a text that is not UTF-8 as they are and would hand them on to the
// server in later requests; the editor's own parser refuses such a text as not well formed.
bool IsUtf8(const std::string& text) {
    const auto* at = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = at + text.size();
    constexpr uint64_t kHighBits = 0x8080808080808080u;
    while (at < end) {
        // Messages are mostly ASCII: eight bytes at a time until one has its high bit set.
        if (end - at >= 8) {
            uint64_t word = 0;
            std::memcpy(&word, at, sizeof word);
            if ((word & kHighBits) == 0) {
                at += 8;
                continue;
            }
        }
        if (*at < 0x80) {
            ++at;
            continue;
        }
        const size_t length = Utf8SequenceLength(at, end);
        if (length == 0) return false;
        at += length;
    }
    return true;
}
}  // namespace

// pugixml on its own accepts several top-level elements and drops text beside them, so the text is
// parsed as a fragment and the top level checked: one element, nothing but white space beside it
// (then dropped).
XmlDocumentPtr ParseXml(const std::string& text, bool keepWhiteSpace) {
    if (!IsUtf8(text)) return nullptr;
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
