#pragma once
// The proxy of a connect point (proxy type 4): the place on a drawn symbol where a connector ends,
// an engine point in a smart label glued to one of the symbol's connect-point definitions. Valid
// with its item set and type 4, placed on its category layer by its connectability; its represented
// object is bound only while the item set is there. Its "HXConnFeature" set records, by position,
// the definition it was made from (index and name) and the connector end attached to it (the
// connector's server reference and "Start" or "End"); a missing set reads as -1 and "" and takes no
// writes. As a connector feature it never connects itself (the connector's end does) and hands out
// no definition; its `Connector` is the proxy of the connector ending on it. Its state is where it
// hangs, its graphic and its definition's name (HXConnectorFeatureProxyState.cpp).

#include <cstdint>
#include <memory>
#include <string>

#include "UserServiceInclude/library/IHXConnector.h"
#include "UserServiceInclude/library/IHXConnectorFeature.h"
#include "UserServiceInclude/library/IHXConnectorFeatureDef.h"
#include "annotations/HXItemProxy.h"
#include "core/HXCnst.h"

class LibraryServices;

class HXConnectorFeatureProxy : public HXItemProxy, public IHXConnectorFeature {
public:
    const char* ClassName() const override { return "HXConnectorFeatureProxy"; }
    bool IsValid() override;
    /// Places the point from the element: reference and flags, the attach record read and completed
    /// (9999 without one or without its symbol), the point in a smart label glued to the definition
    /// (made on the context's sheet, else re-glued), the label's position, the owner's layer for the
    /// label and the point, the definition's angles, a modification queued when the definition's
    /// index changed; then the `ConnectorFeature` items, each best effort; a record that hangs the point
    /// on itself is refused and ends the read there. Elements under `Parts` are warned of as not
    /// applied. False, always.
    bool ReadItem(const XmlNodeObject& element, const std::shared_ptr<HXContext>& context) override;

    /// Nothing: a connect point keeps only its definition's name and index.
    std::shared_ptr<IHXConnectorFeatureDef> Definition() override { return nullptr; }
    /// Records the definition's name and index; anything but a connect-point definition fails with
    /// "Type mismatch" (13) before anything is written.
    void SetDefinition(const std::shared_ptr<IHXConnectorFeatureDef>& definition) override;
    bool Connect(const std::shared_ptr<IHXConnectorFeature>&) override { return false; }
    bool Disconnect(const std::shared_ptr<IHXConnectorFeature>&) override { return false; }
    /// The proxy of the connector ending on the point; nothing without one, or after a reported
    /// failure.
    std::shared_ptr<IHXConnector> Connector() override;
    /// The attached connector's server reference; -1 without the set.
    int32_t ConnectorReference() override;
    /// "Start" or "End"; "" without the set.
    std::string ConnectorSide() override;

    /// A copy is a new point: it forgets the original's reference and the connector end that was
    /// attached to the original, which a symbol swap would otherwise move onto the copy.
    void OnPaste() override;

    void SetConnectorReference(int32_t reference);
    void SetConnectorSide(const std::string& side);
    std::string DefinitionName();
    void SetDefinitionName(const std::string& name);
    int32_t DefinitionIndex();
    void SetDefinitionIndex(int32_t index);

    /// The first connector (in the engine's order) among the point's dependents; nothing without
    /// one, while detached, or after a reported failure.
    std::shared_ptr<IRuzObject> GetConnector();
    /// The library services of the application object; fails while detached.
    LibraryServices& GetHXAppProxy();
    /// Copies the source's allowed angles onto a target that has none yet.
    static void InitialiseAngleSets(const std::shared_ptr<IRuzObject>& source, const std::shared_ptr<IRuzObject>& target);
    /// Puts the point where its smart label stands; a failure is reported.
    static void FixupConnectPointPosition(const std::shared_ptr<IRuzObject>& point, const std::shared_ptr<IRuzSmartLabel>& label);
    /// A diagnostic dump of every attribute set of the object, one report per line.
    static void DescribeAttributes(const std::shared_ptr<IRuzObject>& object);
    /// "HXConnectorFeatureProxy." + text.
    static std::string QualifiedName(const std::string& text) { return std::string("HXConnectorFeatureProxy.") + text; }

protected:
    const char* KindSetName() const override { return HXCnst::kConnFeatureSet; }
    /// The attach record when the point hangs in a label, the graphic, `SubClass`/`ConnectorFeature`
    /// with the definition's name; never the connector end.
    void WriteKindState(pugi::xml_node element) override;
    std::string WriteStateContext() const override { return "HXConnectorFeature_WriteState"; }
    bool RepresentsOnlyWithItemSet() const override { return true; }
    std::string OnDeleteContext() const override { return "HXConnectotFeatureProxy::IHXAnnotationItem_OnDelete"; }

private:
    bool Place(pugi::xml_node node, const std::shared_ptr<HXContext>& context);
    static bool IndexChanged(const Variant& sent, const Variant& completed);
    /// A point drawn as a member of its symbol rather than in a label glued to it.
    static bool HeldBySymbol(const std::shared_ptr<IRuzObject>& point);
    void ReadConnectorEnd(pugi::xml_node node);
    /// An item of the "HXConnFeature" set by position; Empty without the set.
    Variant FeatureItem(int32_t position);
    void SetFeatureItem(int32_t position, const Variant& value);
};
