/*
 * Holds a constant table that pairs each proxy type with the functions and the flag that differ
 * between types, and finds a row by using the type number as an index. Through a row a caller can
 * test an engine type, make the proxy and create the extra attribute sets. Twelve types share
 * eight proxy classes, so these rules hang on the type and not on the class.
 */
#include "documents/ProxyKinds.h"

#include <array>

#include "UserServiceInclude/engine/RuzTypes.h"
#include "UserServiceInclude/library/IHXDwgProxyFactory.h"
#include "annotations/HXAnnotationItem.h"
#include "annotations/HXEquipmentItemProxy.h"
#include "annotations/HXLabelProxy.h"
#include "connectors/HXConnectorFeatDefProxy.h"
#include "connectors/HXConnectorFeatureProxy.h"
#include "connectors/HXConnectorProxy.h"
#include "core/HXCnst.h"
#include "core/OperationLookups.h"
#include "core/SystemFunctions.h"
#include "documents/HXDocument.h"
#include "workspace/stockpile/HXPresentedObjectProxy.h"

namespace {

// Each instantiation is a plain function, which is what a row's MakeProxy pointer can hold.
template <class Proxy>
ObjectPtr Make() {
    return std::make_shared<Proxy>();
}

bool AnyKind(int32_t) { return true; }
// Used for presented objects: no engine object can be turned into one.
bool NoKind(int32_t) { return false; }
bool SymbolOnly(int32_t kind) { return kind == ruzSymbol2d; }
bool SymbolOrLabel(int32_t kind) { return kind == ruzSymbol2d || kind == ruzSmartLabel2d; }
bool SymbolOrConnector(int32_t kind) { return kind == ruzConnector2d || kind == ruzSymbol2d; }

void NoKindSets(const std::shared_ptr<IRuzObject>&) {}

// A new drawing's "HXDocument" set starts with its own client id, case 0, editable.
void DocumentSets(const std::shared_ptr<IRuzObject>& document) {
    HXCnst::CreateDocumentAttributeSet(document);
    const auto set = HXCnst::GetAttributeSet(document, HXCnst::kDocumentSet);
    if (!set) return;
    OperationLookups::ForgetContainers();
    HXCnst::WriteValue(set, "ClientId", Variant(SystemFunctions::CreateGUID()));
    // The explicit Int16 asks for a 16-bit value, which a plain int argument would not; Privileges
    // below is written the same way.
    HXCnst::Attribute(set, "DocumentCase")->SetValue(Variant::Int16(0));
    HXCnst::WriteValue(set, "ReadOnly", Variant(false));
    HXCnst::Attribute(set, "Privileges")->SetValue(Variant::Int16(0));
}

// A new label's definition is not on the server yet.
void LabelSets(const std::shared_ptr<IRuzObject>& object) {
    HXCnst::CreateLabelAttributeSet(object);
    const auto set = HXCnst::GetAttributeSet(object, HXCnst::kLabelSet);
    RequireObject(set);
    HXCnst::Attribute(set, "ServerRequiresDefinition")->SetValue(true);
}

void ConnectPointSets(const std::shared_ptr<IRuzObject>& object) { HXCnst::CreateConnFeatureAttributeSet(object); }
void DefinitionSets(const std::shared_ptr<IRuzObject>& object) { HXCnst::CreateConnFeatureDefAttributeSet(object); }
void ArrowSets(const std::shared_ptr<IRuzObject>& object) { HXCnst::CreateArrowAttributeSet(object); }

// Row n must describe the type whose number is n, because FindProxyKind goes by position and never
// reads the Type field. A new type therefore goes at the end with the next number, and the array
// size grows with it.
const std::array<ProxyKind, 12> kKinds{{
    {ProxyTypes::Document, Make<HXDocument>, AnyKind, DocumentSets, false},
    {ProxyTypes::AnnotationItem, Make<HXAnnotationItem>, AnyKind, NoKindSets, false},
    {ProxyTypes::EquipmentItem, Make<HXEquipmentItemProxy>, SymbolOnly, NoKindSets, true},
    {ProxyTypes::Connector, Make<HXConnectorProxy>, SymbolOrConnector, NoKindSets, false},
    {ProxyTypes::ConnectorFeature, Make<HXConnectorFeatureProxy>, AnyKind, ConnectPointSets,
     false},
    {ProxyTypes::Label, Make<HXLabelProxy>, SymbolOrLabel, LabelSets, false},
    {ProxyTypes::PresentedObject, Make<HXPresentedObjectProxy>, NoKind, NoKindSets, false},
    {ProxyTypes::ConnectorFeatureDefinition, Make<HXConnectorFeatDefProxy>, AnyKind,
     DefinitionSets, false},
    {ProxyTypes::HoldCloud, Make<HXEquipmentItemProxy>, SymbolOnly, NoKindSets, true},
    {ProxyTypes::Arrow, Make<HXAnnotationItem>, SymbolOrLabel, ArrowSets, false},
    {ProxyTypes::SheetConnector, Make<HXEquipmentItemProxy>, SymbolOnly, NoKindSets, false},
    {ProxyTypes::Kind11, Make<HXEquipmentItemProxy>, SymbolOnly, NoKindSets, false},
}};

}  // namespace

const ProxyKind* FindProxyKind(int32_t type) {
    // Types 0 to 11 have a row; -1 and 12 both give nothing. The pointer refers to the table
    // itself, so it stays valid while the program runs and must not be freed.
    if (type < 0 || static_cast<size_t>(type) >= kKinds.size()) return nullptr;
    return &kKinds[static_cast<size_t>(type)];
}
