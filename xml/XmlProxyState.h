#pragma once
// The one calling convention of every proxy's WriteState, and the way a transaction asks a proxy to
// write itself. The persist-state argument holds one of three things, and the proxy's element goes
// where it says:
//   - a document (an XmlNodeObject on a document node): the element becomes its root, and a
//     document that already has one is refused;
//   - a node (an XmlNodeObject on an element): the element becomes its last child;
//   - a text: the element is written into a new document whose text is appended to it.
//
//   auto element = XML_IO::XMLDomNodeFromVariant(persistState, XML_DTD.sAnnotationElement);
//   ... write attributes and children into element->Node ...
//   XML_IO::VariantToXMLText(element, persistState);   // a node or document target now holds element

#include <memory>
#include <string>

#include "foundation/automation/AutomationObject.h"
#include "foundation/automation/Variant.h"
#include "xml/XmlDom.h"

namespace XML_IO {

/// Asks the proxy (as IHXObject) to write itself into the node. What its WriteState answered: False
/// when it could not write its state whole (it reports why); a failure, or an object that is no
/// proxy, is reported and gives False.
bool WriteProxyXML(Variant& node, const ObjectPtr& proxy, bool recurse);

/// The proxy's element written alone (with its parts when `recurse`), as the root of a document of
/// its own; nothing when it could not write its state whole (it reports why).
std::shared_ptr<XmlNodeObject> WrittenAlone(const ObjectPtr& proxy, bool recurse);

/// Makes the proxy's own element under the target the persist state names (see above) and gives
/// it, keeping its document alive. Any other value is XML error 2. Failures, the refused document
/// included, are reported and give nothing.
std::shared_ptr<XmlNodeObject> XMLDomNodeFromVariant(const Variant& persistState, const std::string& elementName);

/// Hands the written element back: a text target gets the XML of the element's whole document
/// appended; any other target is replaced by the element itself. Fails with 91 for no element.
void VariantToXMLText(const std::shared_ptr<XmlNodeObject>& element, Variant& persistState);

}  // namespace XML_IO
