#pragma once
// The library's thin layer over pugixml. A document is shared (`XmlDocumentPtr`); elements and
// other nodes are pugi::xml_node handles into a document that someone keeps alive, and an empty
// handle is "nothing". A node that must travel in a Variant (client data, arguments) goes as an
// XmlNodeObject, which keeps its document alive. A document holds one root element: a second one
// fails, as the XML DOM does.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "foundation/automation/AutomationObject.h"

using XmlDocumentPtr = std::shared_ptr<pugi::xml_document>;

/// The error the DOM raises for a second top-level element.
constexpr int32_t kXmlSecondRootError = static_cast<int32_t>(0xC00CE556u);

XmlDocumentPtr NewXmlDocument();
/// Where and why a text is not a document: the byte offset and a few words.
struct XmlFault {
    size_t Offset = 0;
    std::string Reason;
};
/// The most bytes of the text a fault's description quotes: a message may be megabytes long.
constexpr size_t kXmlFaultExcerpt = 40;

/// Parses a text that must be one XML allows (IsXmlText: UTF-8, no character it forbids, referred to
/// or not) and one document with one root element; nothing when it is not, with where and why in
/// `fault` when one is given.
/// White-space-only text inside the root is dropped unless `keepWhiteSpace` is set.
XmlDocumentPtr ParseXml(const std::string& text, bool keepWhiteSpace = false, XmlFault* fault = nullptr);
/// The fault as "at line 2, column 7 (reason): excerpt", counted in bytes from 1, the excerpt at
/// most kXmlFaultExcerpt bytes of the text from the fault to the end of its line, each byte outside
/// printable ASCII written as \xHH.
std::string DescribeXmlFault(const std::string& text, const XmlFault& fault);
/// A node, its children included, as text without added layout.
std::string XmlText(const pugi::xml_node& node);

/// Fails with 91 ("Object variable or With block variable not set") for an empty handle, as a call
/// on a node that is nothing does.
void RequireXmlNode(const pugi::xml_node& node);

/// Appends an element as the last child of a document or element and gives it back. Fails with an
/// AutomationError for an empty handle, a node that cannot hold elements, or a second root.
pugi::xml_node AppendXmlElement(pugi::xml_node parent, const std::string& name);

/// Visits the node and every node below it, parents before their children; no call deeper per level
/// of nesting.
void VisitXmlTree(pugi::xml_node node, const std::function<void(pugi::xml_node)>& visit);

/// A node (or a whole document) handed around as an automation object.
class XmlNodeObject : public virtual AutomationObject {
public:
    XmlNodeObject(XmlDocumentPtr owner, pugi::xml_node node) : Owner(std::move(owner)), Node(node) {}
    XmlDocumentPtr Owner;  ///< keeps the node's document alive
    pugi::xml_node Node;
};
