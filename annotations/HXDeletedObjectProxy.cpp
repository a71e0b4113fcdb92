/*
 * Reduces an item to plain values while its engine object can still be asked, so WriteState needs
 * only those later.
 */
#include "annotations/HXDeletedObjectProxy.h"

#include "UserServiceInclude/library/IHXDwgProxyFactory.h"
#include "core/ProxyUtilities.h"
#include "xml/XML_IO.h"
#include "xml/XmlProxyState.h"

void HXDeletedObjectProxy::InitialzeFromObject(IHXObject& item) {
    serverId_ = item.ServerId();
    proxyType_ = item.ProxyType();
    // The path is worked out now because this record's own RUZobject() gives nullptr by the time
    // WriteState runs.
    clientId_ = ProxyUtilities::RUZPath(item.RUZobject());
}

bool HXDeletedObjectProxy::WriteState(Variant& persistState, bool) {
    const char* name = proxyType_ == ProxyTypes::Document ? XML_DTD.sDocument : XML_DTD.sAnnotationElement;
    const auto element = XML_IO::XMLDomNodeFromVariant(persistState, name);
    XML_IO::AddReferenceAttribute(RequireObject(element, "HXDeletedObjectProxy").Node, clientId_, serverId_);
    XML_IO::VariantToXMLText(element, persistState);
    return true;
}
