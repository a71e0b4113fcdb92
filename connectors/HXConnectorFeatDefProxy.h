#pragma once
// The proxy of a connect-point definition (proxy type 7): a primitive of a symbol that marks where a
// connector may end on it, and that connect points are made from. Valid with its item set and type
// 7; it reads nothing, keeps its category without moving, has no category of its own to give, and
// is neither pasted nor deleted on its own. Its name is item 1 of its "HXConnFeatureDef" set.
//
// It is a connector feature and its own definition at once. Connect and CanConnect are double
// dispatches with the other party, guarded by a busy flag so that two definitions asked about each
// other both answer False instead of calling each other for ever. A definition on a symbol whose
// item is not connectable refuses every connection, and one on a sheet connector refuses once any
// connect point of that sheet connector has a connector.

#include <memory>
#include <string>

#include "UserServiceInclude/library/IHXConnector.h"
#include "UserServiceInclude/library/IHXConnectorFeature.h"
#include "UserServiceInclude/library/IHXConnectorFeatureDef.h"
#include "annotations/HXItemProxy.h"
#include "core/HXCnst.h"

class HXConnectorFeatDefProxy : public HXItemProxy, public IHXConnectorFeature, public IHXConnectorFeatureDef {
public:
    const char* ClassName() const override { return "HXConnectorFeatDefProxy"; }
    bool IsValid() override;
    std::string Category() override { return ""; }
    /// Reads nothing: False.
    bool ReadState(const Variant& persistState, const Variant& context) override {
        return AnnotationItemReadState(persistState, context);
    }
    /// Reports "Not Implemented" and changes nothing.
    void OnPaste() override;
    /// Reports "Not Implemented"; nothing.
    std::shared_ptr<IHXObject> OnDelete() override;

    /// The definition itself; setting another is ignored.
    std::shared_ptr<IHXConnectorFeatureDef> Definition() override { return Self(); }
    void SetDefinition(const std::shared_ptr<IHXConnectorFeatureDef>&) override {}
    /// Asks the other party to connect to this definition, unless this one is already asking; its
    /// answer, or False when busy. The other party's failure reaches the caller, and leaves the
    /// definition ready for the next call.
    bool Connect(const std::shared_ptr<IHXConnectorFeature>& feature) override;
    bool Disconnect(const std::shared_ptr<IHXConnectorFeature>&) override { return false; }
    std::shared_ptr<IHXConnector> Connector() override { return nullptr; }
    int32_t ConnectorReference() override { return 0; }
    std::string ConnectorSide() override { return ""; }

    /// False when busy or when this definition's symbol takes no connection; otherwise the other
    /// party's answer to the same question about this one.
    bool CanConnect(const std::shared_ptr<IHXConnectorFeatureDef>& definition) override;
    /// The definition itself, whatever the arguments.
    std::shared_ptr<IHXConnectorFeature> CreateConnectorFeature(const Variant&, const Variant&) override { return Self(); }

    /// Whether this definition's symbol takes a connection: True outside a symbol; False when the
    /// symbol's item is not connectable, or is a sheet connector with a connect point that has a
    /// connector. A failure is reported and gives what was found before it.
    bool IsValidConnectionRequest(const std::shared_ptr<IHXConnectorFeatureDef>& definition);
    /// Item 1 of the "HXConnFeatureDef" set; "" without the set.
    std::string name();
    /// "HXConnectorFeatDefProxy." + text.
    static std::string QualifiedName(const std::string& text) { return std::string("HXConnectorFeatDefProxy.") + text; }

protected:
    const char* KindSetName() const override { return HXCnst::kConnFeatureDefSet; }
    bool MovesToCategoryLayer() const override { return false; }
    bool RepresentsOnlyWithItemSet() const override { return true; }
    /// Where the definition lies in its owner (without a transform) and its graphic.
    void WriteKindState(pugi::xml_node element) override;

private:
    std::shared_ptr<HXConnectorFeatDefProxy> Self();
    /// Runs one side of a double dispatch with the busy flag set, clearing it however the call ends.
    template <class Call>
    bool WhileBusy(Call&& call);

    bool busy_ = false;
};
