/*
 * Serves both sides of writing a proxy's state. Inside a proxy, XMLDomNodeFromVariant makes the
 * element, the proxy fills it, and VariantToXMLText hands it back through the same Variant, which
 * must keep its type in between because both check it for text. From outside, WriteProxyXML starts
 * a proxy's WriteState, and WrittenAlone does so with a fresh document as the target.
 */
#include "xml/XmlProxyState.h"

#include "UserServiceInclude/library/IHXObject.h"
#include "foundation/automation/ErrorTrap.h"
#include "xml/XML_IO.h"

namespace XML_IO {

namespace {

constexpr int16_t kInvalidTargetCode = 2;

std::shared_ptr<XmlNodeObject> AppendTo(const XmlNodeObject& target, const std::string& elementName) {
    return std::make_shared<XmlNodeObject>(target.Owner, AppendXmlElement(target.Node, elementName));
}

}  // namespace

bool WriteProxyXML(Variant& node, const ObjectPtr& proxy, bool recurse) {
    return Trap("XML_IO::WriteProxyXML()", false, [&] {
        return RequireObject(QueryInterface<IHXObject>(proxy), "XML_IO").WriteState(node, recurse);
    });
}

std::shared_ptr<XmlNodeObject> WrittenAlone(const ObjectPtr& proxy, bool recurse) {
    const XmlDocumentPtr document = NewXmlDocument();
    Variant target(std::make_shared<XmlNodeObject>(document, *document));
    // An answer of true does not prove that an element was written, so the root is checked too. It
    // is read from the document, not from target, since VariantToXMLText replaces what the Variant
    // holds.
    if (!WriteProxyXML(target, proxy, recurse) || !document->document_element()) return nullptr;
    return std::make_shared<XmlNodeObject>(document, document->document_element());
}

std::shared_ptr<XmlNodeObject> XMLDomNodeFromVariant(const Variant& persistState, const std::string& elementName) {
    // Updated before each stage so that the error handler at the end can report where the failure
    // happened.
    std::string step = "Query for DOMDocument";
    return TrapWith(
        std::shared_ptr<XmlNodeObject>(),
        [&]() -> std::shared_ptr<XmlNodeObject> {
            // Telling a document from a node must not fail on a value that is neither.
            const auto target = TryOr(std::shared_ptr<XmlNodeObject>(), [&] {
                return InterfaceCast<XmlNodeObject>(persistState.ToObject());
            });
            if (target && target->Node.type() == pugi::node_document) {
                step = "Handling DOMDocument";
                return AppendTo(*target, elementName);
            }
            step = "Query for IXMLNode";
            if (target) {
                step = "Handling an IXMLNode";
                return AppendTo(*target, elementName);
            }
            if (persistState.Type() != VariantType::String) RaiseXMLError(*GetXMLError(kInvalidTargetCode), "");
            step = "Handling string type";
            // The text already held is not parsed; VariantToXMLText later appends this new
            // document's text to it.
            const XmlDocumentPtr document = NewXmlDocument();
            return std::make_shared<XmlNodeObject>(document, AddElement(*document, elementName));
        },
        [&](const AutomationError& error) { ReportTrappedError(error, ErrorContext("XMLDomNodeFromVariant", step)); });
}

void VariantToXMLText(const std::shared_ptr<XmlNodeObject>& element, Variant& persistState) {
    const XmlNodeObject& written = RequireObject(element, "XML_IO");
    if (persistState.Type() == VariantType::String) {
        persistState = Variant(persistState.ToText() + XmlText(written.Node.root()));
        return;
    }
    // From here on the Variant refers to the new element instead of its parent, so writing a
    // second proxy through the same Variant would nest it inside the first.
    persistState = Variant(element);
}

}  // namespace XML_IO
