/*
 * Answers every question about a proxy type from one constant table, so that no caller compares
 * types itself. An engine object's tag is read from its item set as a number, and that number
 * picks the row; numbers outside the table and untagged objects get fallback rows, so a lookup
 * always yields a row. Rows hold function pointers as well as flags: one tests whether an engine
 * object may become an item of the type, the other adds the sets special to it. The tables never
 * change at run time, so a returned row may be held for as long as the program runs.
 */
#include "core/ProxyKinds.h"

#include <array>

#include "UserServiceInclude/engine/IRuzApplication.h"
#include "UserServiceInclude/engine/RuzTypes.h"
#include "UserServiceInclude/library/IHXDwgProxyFactory.h"
#include "core/HXCnst.h"
#include "core/OperationLookups.h"
#include "core/SystemFunctions.h"

namespace {

// Each row holds one of these tests, so callers need no null check. NoKind stands in the rows that
// no engine object may be turned into: presented objects, untagged objects and unknown tags.
bool AnyKind(int32_t) { return true; }
bool NoKind(int32_t) { return false; }
bool SymbolOnly(int32_t kind) { return kind == ruzSymbol2d; }
bool SymbolOrLabel(int32_t kind) { return kind == ruzSymbol2d || kind == ruzSmartLabel2d; }
bool SymbolOrConnector(int32_t kind) { return kind == ruzConnector2d || kind == ruzSymbol2d; }

// Lets a caller run CreateKindSets for any row, including types that have no sets of their own.
void NoKindSets(const std::shared_ptr<IRuzObject>&) {}

// A new drawing's "HXDocument" set starts with its own client id, case 0, editable.
void DocumentSets(const std::shared_ptr<IRuzObject>& document) {
    HXCnst::CreateDocumentAttributeSet(document);
    const auto set = HXCnst::GetAttributeSet(document, HXCnst::kDocumentSet);
    // Without the set nothing is written and the kept paths stay, since the client id has not
    // changed.
    if (!set) return;
    // RUZPath builds paths from the document's client id, so any path or step kept under the
    // previous id would no longer match once the new one is written.
    OperationLookups::ForgetContainers();
    HXCnst::WriteValue(set, "ClientId", Variant(SystemFunctions::CreateGUID()));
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

// A new type needs its row at the index equal to its value, and a larger array size. Flags left
// out are false and Drawn is Primitive. A size larger than the number of rows would add rows of
// Type 0, which the check below rejects.
constexpr std::array<ProxyKind, 12> kKinds{{
    {.Type = ProxyTypes::Document, .Class = ServedBy::Document, .TakesEngineKind = AnyKind,
     .CreateKindSets = DocumentSets, .Drawn = DrawnAs::Drawing},
    {.Type = ProxyTypes::AnnotationItem, .Class = ServedBy::AnnotationItem, .TakesEngineKind = AnyKind,
     .CreateKindSets = NoKindSets, .Plain = true},
    {.Type = ProxyTypes::EquipmentItem, .Class = ServedBy::EquipmentItem, .TakesEngineKind = SymbolOnly,
     .CreateKindSets = NoKindSets, .PastesAsItem = true, .CarriesConnectPoints = true, .Linkable = true,
     .HasKindTexts = true, .Published = true},
    {.Type = ProxyTypes::Connector, .Class = ServedBy::Connector, .TakesEngineKind = SymbolOrConnector,
     .CreateKindSets = NoKindSets, .Drawn = DrawnAs::Connector, .Linkable = true, .HasKindTexts = true,
     .Published = true},
    {.Type = ProxyTypes::ConnectorFeature, .Class = ServedBy::ConnectPoint, .TakesEngineKind = AnyKind,
     .CreateKindSets = ConnectPointSets, .ConnectPoint = true, .PartOfAnother = true, .GoesWithOwner = true},
    {.Type = ProxyTypes::Label, .Class = ServedBy::Label, .TakesEngineKind = SymbolOrLabel,
     .CreateKindSets = LabelSets, .Drawn = DrawnAs::SmartLabel, .PartOfAnother = true},
    {.Type = ProxyTypes::PresentedObject, .Class = ServedBy::PresentedObject, .TakesEngineKind = NoKind,
     .CreateKindSets = NoKindSets},
    {.Type = ProxyTypes::ConnectorFeatureDefinition, .Class = ServedBy::ConnectPointDefinition,
     .TakesEngineKind = AnyKind, .CreateKindSets = DefinitionSets, .InItsSymbol = true},
    {.Type = ProxyTypes::HoldCloud, .Class = ServedBy::EquipmentItem, .TakesEngineKind = SymbolOnly,
     .CreateKindSets = NoKindSets, .PastesAsItem = true, .Linkable = true},
    {.Type = ProxyTypes::Arrow, .Class = ServedBy::AnnotationItem, .TakesEngineKind = SymbolOrLabel,
     .CreateKindSets = ArrowSets, .PartOfAnother = true, .GoesWithOwner = true, .LiesOnAPipe = true},
    {.Type = ProxyTypes::SheetConnector, .Class = ServedBy::EquipmentItem, .TakesEngineKind = SymbolOnly,
     .CreateKindSets = NoKindSets, .StaysOnItsSheet = true, .Linkable = true},
    {.Type = ProxyTypes::EquipmentAnnotation, .Class = ServedBy::EquipmentItem, .TakesEngineKind = SymbolOnly,
     .CreateKindSets = NoKindSets},
}};

// An object without the item set has no proxy, and may become an item of any type.
constexpr ProxyKind kUntagged{.Type = ProxyTypes::Untagged, .Class = ServedBy::Nothing, .TakesEngineKind = NoKind,
                              .CreateKindSets = NoKindSets, .Plain = true};
// A tag that no class serves: kept as it is, never taken for another type.
constexpr ProxyKind kUnknown{.Type = ProxyTypes::Untagged, .Class = ServedBy::Nothing, .TakesEngineKind = NoKind,
                             .CreateKindSets = NoKindSets};

// KindOf takes a row by its position.
constexpr bool RowsInTypeOrder() {
    for (size_t row = 0; row < kKinds.size(); ++row)
        if (kKinds[row].Type != static_cast<int32_t>(row)) return false;
    return true;
}
// Checked while compiling: the Connector row is fourth, at index 3, so the build stops unless
// ProxyTypes::Connector is 3.
static_assert(RowsInTypeOrder(), "row i of the kinds is proxy type i");

}  // namespace

const ProxyKind& KindOf(int32_t type) {
    // Tested before the range, since -1 would otherwise fall into kUnknown, whose Plain is false:
    // an untagged symbol may be given a type, an unknown tag may not.
    if (type == ProxyTypes::Untagged) return kUntagged;
    // With 12 rows, 11 is the last type served; 12 and -2 both give kUnknown. Its Type is Untagged
    // too, so Type alone does not tell the two fallback rows apart.
    if (type < 0 || static_cast<size_t>(type) >= kKinds.size()) return kUnknown;
    return kKinds[static_cast<size_t>(type)];
}

int32_t ProxyTypeOfObject(const std::shared_ptr<IRuzObject>& object) {
    const auto set = HXCnst::GetAttributeSet(object, HXCnst::kAnnotationItemSet);
    if (!set) return ProxyTypes::Untagged;
    // The stored number is returned unchecked, even when no row has it; KindOf deals with such
    // values.
    return HXCnst::ReadValue(set, "ProxyType").ToInt32();
}

std::vector<std::shared_ptr<IRuzObject>> MemberConnectPoints(const std::shared_ptr<IRuzObject>& symbol) {
    const auto members = RuzAs<IRuzContainer>(symbol)->DrawingObjects();
    const int32_t count = RuzRequire(members).Count();
    std::vector<std::shared_ptr<IRuzObject>> points;
    // Engine collections count from 1, so the last member is at position count.
    for (int32_t position = 1; position <= count; ++position) {
        auto member = members->Item(position);
        // The engine type is tested first, so the item set is looked up only for points. A point
        // that is untagged or tagged as another type is left out.
        if (member->Type() == ruzPoint2d && KindOf(ProxyTypeOfObject(member)).ConnectPoint) points.push_back(std::move(member));
    }
    return points;
}
