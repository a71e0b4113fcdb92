/*
 * Maps a class tag to a newly made proxy object of that class, one case per tag, and returns it
 * through the common object pointer with no engine object attached yet.
 */
#include "documents/ProxyClasses.h"

#include "annotations/HXAnnotationItem.h"
#include "annotations/HXEquipmentItemProxy.h"
#include "annotations/HXLabelProxy.h"
#include "connectors/HXConnectorFeatDefProxy.h"
#include "connectors/HXConnectorFeatureProxy.h"
#include "connectors/HXConnectorProxy.h"
#include "documents/HXDocument.h"
#include "workspace/stockpile/HXPresentedObjectProxy.h"

ObjectPtr NewProxyOfClass(ServedBy servedBy) {
    switch (servedBy) {
        case ServedBy::Nothing: return nullptr;
        case ServedBy::Document: return std::make_shared<HXDocument>();
        case ServedBy::AnnotationItem: return std::make_shared<HXAnnotationItem>();
        case ServedBy::EquipmentItem: return std::make_shared<HXEquipmentItemProxy>();
        case ServedBy::Connector: return std::make_shared<HXConnectorProxy>();
        case ServedBy::ConnectPoint: return std::make_shared<HXConnectorFeatureProxy>();
        case ServedBy::ConnectPointDefinition: return std::make_shared<HXConnectorFeatDefProxy>();
        case ServedBy::Label: return std::make_shared<HXLabelProxy>();
        case ServedBy::PresentedObject: return std::make_shared<HXPresentedObjectProxy>();
    }
    // Reached only by a value outside the listed cases. With no default label, compilers that
    // check switches can warn when a new enumerator has no case here.
    return nullptr;
}
