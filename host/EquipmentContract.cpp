/*
 * Checks one equipment symbol against what the host expects and turns the result into a line of
 * text. The symbol's proxy is asked for four interfaces, and the rest runs only when all are
 * there. Definitions, layer and context menu are then tested in turn, each able to turn `kept`
 * false but not back to true, while the text is still completed. The menu test reads what the
 * pop-up component noted in the shared `PopUpScript`, so that record is emptied just before the
 * menu is asked for.
 */
#include "host/EquipmentContract.h"

#include "UserServiceInclude/engine/IRuzApplication.h"
#include "UserServiceInclude/library/IHXAnnotationItem.h"
#include "UserServiceInclude/library/IHXEquipmentAnnotation.h"
#include "UserServiceInclude/library/IHXObjectAssembly.h"
#include "UserServiceInclude/library/IHXObjectUI.h"
#include "connectors/HXConnectorFeatDefProxy.h"
#include "core/ProxyUtilities.h"
#include "foundation/automation/TextCase.h"
#include "layers/CLayerSvcs.h"

namespace {

// The kind of context menu the pop-up component is asked for on equipment.
constexpr int32_t kEquipmentMenu = 2;

// Kinds without a word of their own, equipment annotations among them, are printed as equipment.
const char* KindName(int32_t proxyType) {
    switch (proxyType) {
    case ProxyTypes::HoldCloud: return "hold cloud";
    case ProxyTypes::SheetConnector: return "sheet connector";
    default: return "equipment";
    }
}

// The names of the symbol's connect-point definitions, each after a blank; `valid` turns false at
// a definition whose proxy does not hold.
std::string DefinitionNames(IHXDwgProxyFactory& factory, const std::shared_ptr<IRuzObject>& symbol, bool& valid) {
    std::string names;
    const auto members = RuzAs<IRuzSymbol>(symbol)->DrawingObjects();
    // Members are numbered from 1 to the count inclusive; those that are no connect-point
    // definition are skipped without affecting `valid`.
    for (int32_t position = 1; position <= members->Count(); ++position) {
        const auto definition = QueryInterface<HXConnectorFeatDefProxy>(factory.NewProxyFromObject(members->Item(position)));
        if (!definition) continue;
        valid = valid && definition->IsValid() && !definition->name().empty();
        names += " " + definition->name();
    }
    return names.empty() ? " none" : names;
}

}  // namespace

bool IsEquipmentKind(int32_t proxyType) {
    return proxyType == ProxyTypes::EquipmentItem || proxyType == ProxyTypes::HoldCloud ||
           proxyType == ProxyTypes::SheetConnector || proxyType == ProxyTypes::EquipmentAnnotation;
}

std::string DescribeEquipment(IHXDwgProxyFactory& factory, const std::shared_ptr<IRuzObject>& symbol,
                              PopUpScript& menus, bool& kept) {
    const ObjectPtr proxy = factory.NewProxyFromObject(symbol);
    const auto item = QueryInterface<IHXAnnotationItem>(proxy);
    const auto equipment = QueryInterface<IHXEquipmentAnnotation>(proxy);
    const auto assembly = QueryInterface<IHXObjectAssembly>(proxy);
    const auto menu = QueryInterface<IHXObjectUI>(proxy);
    // All four pointers are used further down without another test, so a symbol lacking one must
    // leave at the return below.
    kept = item && equipment && assembly && menu && equipment->RUZSymbol() == symbol;
    if (!kept) return "symbol " + ProxyUtilities::RUZPath(symbol) + " is no equipment item";

    const std::string definitions = DefinitionNames(factory, symbol, kept);
    const std::string layer = symbol->Layer();
    const std::string categoryLayer =
        CLayerSvcs::LayerNameFromCategory(item->Category(), item->IsRepresentedObjConnectable());
    kept = kept && EqualsIgnoringCase(layer, categoryLayer);
    // Without the clearing, a kind left by the previous item could pass for this one's. After it,
    // an empty list means no menu was asked for and gives 0, which fails the check.
    menus.Kinds.clear();
    ObjectPtr shown;
    menu->GetContextMenu(shown);
    const int32_t menuKind = menus.Kinds.empty() ? 0 : menus.Kinds.back();
    kept = kept && menuKind == kEquipmentMenu;
    size_t parts = 0;
    // The parts are counted for the printed line alone; having none does not break the contract.
    for (const auto walk = assembly->Parts(); walk->NextObject();) ++parts;
    return std::string(KindName(item->ProxyType())) + " " + item->ServerId() + ": connect points" + definitions +
           ", layer " + layer + ", context menu " + std::to_string(menuKind) + ", annotations hanging on it: " +
           std::to_string(parts);
}
