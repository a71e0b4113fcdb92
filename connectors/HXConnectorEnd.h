#pragma once
// One end of a connector (the start, side 0, or the finish, side 1) as a connector feature, so that
// the host connects a line's end to a connect point or definition the way it connects any two
// features. An end is no engine object: it has no set, no server identity and no state of its own,
// and it is its own definition. Connecting attaches its side of the owner's engine connector to the
// other feature's object, in the symbol that carries it.
//
// The owning connector proxy holds both ends; an end refers to its owner without holding it, so an
// end kept after its owner is gone answers as an end without an owner.

#include <cstdint>
#include <memory>
#include <string>

#include "UserServiceInclude/engine/IRuzGraphics.h"
#include "UserServiceInclude/library/IHXAnnotationItem.h"
#include "UserServiceInclude/library/IHXConnector.h"
#include "UserServiceInclude/library/IHXConnectorFeature.h"
#include "UserServiceInclude/library/IHXConnectorFeatureDef.h"
#include "UserServiceInclude/library/IHXObject.h"

class HXConnectorEnd : public IHXConnectorFeature,
                       public IHXConnectorFeatureDef,
                       public IHXObject,
                       public std::enable_shared_from_this<HXConnectorEnd> {
public:
    /// The connector end: 0 the start, 1 the finish; -1 until set.
    void SetSide(int32_t side) { side_ = side; }
    void SetOwner(const std::weak_ptr<IHXAnnotationItem>& owner) { owner_ = owner; }
    bool HasOwner() const { return !owner_.expired(); }

    /// The end itself; setting another is ignored.
    std::shared_ptr<IHXConnectorFeatureDef> Definition() override { return shared_from_this(); }
    void SetDefinition(const std::shared_ptr<IHXConnectorFeatureDef>&) override {}
    /// Attaches the end to the feature's object, carried by the symbol it lies in (or by the object
    /// itself outside a symbol). True, also with no owner's connector to attach. Failures reach the
    /// caller.
    bool Connect(const std::shared_ptr<IHXConnectorFeature>& feature) override;
    /// Frees the end; False when there is no owner's connector.
    bool Disconnect(const std::shared_ptr<IHXConnectorFeature>& feature) override;
    /// The owner as a connector; nothing without one, and after a reported failure.
    std::shared_ptr<IHXConnector> Connector() override;
    int32_t ConnectorReference() override { return 0; }
    std::string ConnectorSide() override { return ""; }
    bool CanConnect(const std::shared_ptr<IHXConnectorFeatureDef>&) override { return true; }
    std::shared_ptr<IHXConnectorFeature> CreateConnectorFeature(const Variant&, const Variant&) override { return nullptr; }

    std::string ServerId() override { return ""; }
    int32_t ProxyType() override;
    std::shared_ptr<IRuzObject> RUZobject() override { return nullptr; }
    bool Attach(const std::shared_ptr<IRuzObject>&) override { return false; }
    bool Detach() override { return false; }
    bool ReadState(const Variant&, const Variant&) override { return false; }
    bool WriteState(Variant&, bool) override { return false; }
    bool IsValid() override { return true; }
    bool Exists() override { return false; }

private:
    /// The owner's engine connector; nothing without an owner or when its object is no connector.
    std::shared_ptr<IRuzConnector> EngineConnector();

    std::weak_ptr<IHXAnnotationItem> owner_;
    int32_t side_ = -1;
};
