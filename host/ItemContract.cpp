/*
 * Has an item's proxy write itself into an empty XML document, then compares the element that
 * comes out with what the item says of itself.
 */
#include "host/ItemContract.h"

#include <string>

#include "xml/XmlDom.h"

bool KeepsItemContract(const std::shared_ptr<IHXAnnotationItem>& item) {
    const auto proxy = QueryInterface<IHXObject>(item);
    if (!proxy || !item->IsValid() || !item->Exists()) return false;
    const XmlDocumentPtr document = NewXmlDocument();
    Variant target{ObjectPtr(std::make_shared<XmlNodeObject>(document, document->root()))};
    if (!proxy->WriteState(target, false)) return false;
    const pugi::xml_node element = document->first_child();
    const std::string category = item->Category();
    // A missing Category attribute reads as empty text, so an item without a category passes too,
    // while a ClientId of any value fails.
    return std::string(element.name()) == "AnnotationElement" &&
           element.attribute("ServerReference").value() == item->ServerId() && !element.attribute("ClientId") &&
           element.attribute("Category").value() == category;
}
