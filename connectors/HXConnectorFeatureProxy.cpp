/*
 * Keeps a connect point's links to its definition and to its connector end as items of one
 * attribute set, and finds the connector that ends on the point. The stored accessors go through
 * FeatureItem and SetFeatureItem, which address items by position and cope with a missing set.
 * GetConnector and Connector do not use the stored reference: they follow the engine's dependents.
 * The record and the actual attachment are therefore separate, and code that changes one has to
 * see to the other.
 */
#include "connectors/HXConnectorFeatureProxy.h"

#include "UserServiceInclude/engine/IRuzGraphics.h"
#include "UserServiceInclude/engine/RuzTypes.h"
#include "UserServiceInclude/library/IHXDwgProxyFactory.h"
#include "connectors/HXConnectorFeatDefProxy.h"
#include "connectors/SymbolAndConnectorUtilities.h"
#include "core/HXCnst.h"
#include "core/HXContext.h"
#include "core/LibraryServices.h"
#include "core/ProxyUtilities.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/trace/TraceLog.h"
#include "xml/XML_IO.h"
#include "xml/XmlReaders.h"

namespace {

// The positions of the "HXConnFeature" items: part of the stored drawings, do not change.
constexpr int32_t kDefinitionIndex = 1;
constexpr int32_t kDefinitionName = 2;
// This item and the next describe the attached connector end; they are the two that a paste
// empties.
constexpr int32_t kConnectorReference = 3;
constexpr int32_t kConnectorSide = 4;

}  // namespace

bool HXConnectorFeatureProxy::IsValid() {
    OperationScope scope(*this);
    return ItemSet() && ProxyType() == ProxyTypes::ConnectorFeature;
}

// A missing set gives an Empty value, which the text getters turn into "". The number getters test
// HasKindSet themselves, so that a missing set reads as -1 and not as a converted Empty.
Variant HXConnectorFeatureProxy::FeatureItem(int32_t position) {
    OperationScope scope(*this);
    const auto set = KindSet();
    return set ? HXCnst::AttributeAt(set, position)->Value() : Variant();
}

void HXConnectorFeatureProxy::SetFeatureItem(int32_t position, const Variant& value) {
    OperationScope scope(*this);
    if (const auto set = KindSet()) HXCnst::AttributeAt(set, position)->SetValue(value);
}

int32_t HXConnectorFeatureProxy::ConnectorReference() {
    OperationScope scope(*this);
    return HasKindSet() ? FeatureItem(kConnectorReference).ToInt32() : -1;
}

void HXConnectorFeatureProxy::SetConnectorReference(int32_t reference) { SetFeatureItem(kConnectorReference, Variant(reference)); }
std::string HXConnectorFeatureProxy::ConnectorSide() { return FeatureItem(kConnectorSide).ToText(); }
void HXConnectorFeatureProxy::SetConnectorSide(const std::string& side) { SetFeatureItem(kConnectorSide, Variant(side)); }
std::string HXConnectorFeatureProxy::DefinitionName() { return FeatureItem(kDefinitionName).ToText(); }
void HXConnectorFeatureProxy::SetDefinitionName(const std::string& name) { SetFeatureItem(kDefinitionName, Variant(name)); }

// The items are emptied, not removed, so the positions of the others hold. The definition's index
// and name stay, and the copy still knows what it was made from.
void HXConnectorFeatureProxy::OnPaste() {
    HXItemProxy::OnPaste();
    SetFeatureItem(kConnectorReference, Variant());
    SetFeatureItem(kConnectorSide, Variant());
}

int32_t HXConnectorFeatureProxy::DefinitionIndex() {
    OperationScope scope(*this);
    return HasKindSet() ? FeatureItem(kDefinitionIndex).ToInt32() : -1;
}

void HXConnectorFeatureProxy::SetDefinitionIndex(int32_t index) { SetFeatureItem(kDefinitionIndex, Variant(index)); }

// The concrete proxy class is needed because name() and the engine object are read from it. The
// type is checked before the set, so a foreign definition fails even on a point without a set,
// while a proper one is then quietly ignored.
void HXConnectorFeatureProxy::SetDefinition(const std::shared_ptr<IHXConnectorFeatureDef>& definition) {
    const auto own = InterfaceCast<HXConnectorFeatDefProxy>(definition);
    if (!own) throw AutomationError(AutomationErrors::TypeMismatch, ClassName(), "Type mismatch");
    OperationScope scope(*this);
    if (!HasKindSet()) return;
    SetDefinitionName(own->name());
    // The index is the definition graphic's engine index as it stands now, stored as a plain
    // number; it does not follow later changes in the engine.
    SetDefinitionIndex(RuzAs<IRuzGraphic>(own->RUZobject())->Index());
}

// When several connectors depend on the point, the rest are passed over; dependents of other types
// are skipped.
std::shared_ptr<IRuzObject> HXConnectorFeatureProxy::GetConnector() {
    return Trap("HXConnectorFeatureProxy::GetConnector()", std::shared_ptr<IRuzObject>(), [&]() -> std::shared_ptr<IRuzObject> {
        if (!RUZobject()) return nullptr;
        for (const auto& dependent : RuzAs<IRuzGraphic>(RUZobject())->Dependents())
            if (dependent->Type() == ruzConnector2d) return dependent;
        return nullptr;
    });
}

// GetConnector traps its own failures, so one there arrives here as null and is not reported a
// second time.
std::shared_ptr<IHXConnector> HXConnectorFeatureProxy::Connector() {
    return Trap("IHXConnectorFeature_Connector", std::shared_ptr<IHXConnector>(), [&]() -> std::shared_ptr<IHXConnector> {
        const auto connector = GetConnector();
        if (!connector) return nullptr;
        const auto factory = RequireObject(ProxyUtilities::DwgAppOf(connector), ClassName()).ProxyFactory();
        return QueryInterface<IHXConnector>(RequireObject(factory, ClassName()).NewProxyFromObject(connector));
    });
}

LibraryServices& HXConnectorFeatureProxy::GetHXAppProxy() { return *LibraryServices::Of(RUZobject()); }

void HXConnectorFeatureProxy::InitialiseAngleSets(const std::shared_ptr<IRuzObject>& source,
                                                  const std::shared_ptr<IRuzObject>& target) {
    SymbolAndConnectorUtilities::InitialiseAngleSets(source, target);
}

void HXConnectorFeatureProxy::FixupConnectPointPosition(const std::shared_ptr<IRuzObject>& point,
                                                        const std::shared_ptr<IRuzSmartLabel>& label) {
    // The label's origin is read into locals first, so a failure in reading it leaves the point
    // where it was.
    TrapStep("FixupConnectPointPosition", [&] {
        double x = 0, y = 0;
        RuzRequire(label).GetOrigin(x, y);
        RuzAs<IRuzPoint>(point)->SetOrigin(x, y);
    });
}

// The engine's collections count from 1, hence both loops run from 1 up to and including Count. An
// object with one set of two items gives four reports: the set's name, two attributes and the
// closing line. Without an object or its sets nothing is written, not even the closing line.
void HXConnectorFeatureProxy::DescribeAttributes(const std::shared_ptr<IRuzObject>& object) {
    if (!object) return;
    const auto sets = object->AttributeSets();
    if (!sets) return;
    TraceLog& trace = TraceLog::Instance();
    for (int32_t position = 1; position <= sets->Count(); ++position) {
        const auto set = sets->Item(position);
        trace.ReportError("Attribute Set Name :" + set->Name(), "", "", 0, 0, "", 48);
        for (int32_t item = 1; item <= set->Count(); ++item) {
            const auto attribute = set->Item(item);
            trace.ReportError("", "Attribute Name :" + attribute->Name() + " : " + attribute->Value().ToText(), "", 0, 0, "", 48);
        }
    }
    trace.ReportError("End of Attribute Set for this object ", "", "", 0, 0, "", 48);
}
