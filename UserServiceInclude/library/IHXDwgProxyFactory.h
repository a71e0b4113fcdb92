#pragma once
// The maker of proxies. The application object implements it: the proxy type stored on an engine
// object (attribute "ProxyType" of its "HXAnnotationItem" set) says which class to make, so a
// proxy can be made again for any tagged engine object at any time.

#include <cstdint>
#include <memory>

#include "UserServiceInclude/engine/IRuzObject.h"
#include "UserServiceInclude/library/IHXObject.h"
#include "foundation/automation/AutomationObject.h"

/// Proxy types: the kind of proxy an engine object carries, stored in its drawing, so the numbers
/// must never change.
namespace ProxyTypes {
constexpr int32_t Untagged = -1;  ///< no "HXAnnotationItem" set: the object has no proxy
constexpr int32_t Document = 0;
constexpr int32_t AnnotationItem = 1;  ///< a symbol
constexpr int32_t EquipmentItem = 2;
constexpr int32_t Connector = 3;
constexpr int32_t ConnectorFeature = 4;  ///< a connect point
constexpr int32_t Label = 5;
constexpr int32_t PresentedObject = 6;
constexpr int32_t ConnectorFeatureDefinition = 7;
constexpr int32_t HoldCloud = 8;
constexpr int32_t Arrow = 9;
constexpr int32_t SheetConnector = 10;
constexpr int32_t EquipmentAnnotation = 11;  ///< equipment written as a plain "EquipmentAnnotation"
}  // namespace ProxyTypes

class IHXDwgProxyFactory : public virtual AutomationObject {
public:
    /// A new, unattached proxy of the class for the proxy type; nothing, with a report, for a type
    /// without a class.
    virtual ObjectPtr NewProxyByType(int32_t type) = 0;
    /// The proxy of a tagged engine object, attached to it; nothing for an untagged object. Failures
    /// are reported and give nothing.
    virtual std::shared_ptr<IHXObject> NewProxyFromObject(const std::shared_ptr<IRuzObject>& object) = 0;
    /// Makes a new engine object an item of the proxy type: gives it the attribute sets of the type,
    /// tags it, and gives back its proxy, attached. Nothing, and no set defined, when the object may
    /// not carry that type (nothing, an object tagged otherwise, a kind the type does not fit, -1).
    /// Failures are reported and give nothing; sets defined before one stay on the object.
    virtual std::shared_ptr<IHXObject> InitialiseObjectAsType(const std::shared_ptr<IRuzObject>& object,
                                                              int32_t type) = 0;
};
