#pragma once
// What the host checks of each equipment item of the server (equipment, hold clouds, sheet
// connectors) once a drawing is open, and the line it prints for it: its proxy is an equipment
// proxy handing out its symbol and the annotations hanging on it, every connect-point definition of
// its symbol is a valid definition with its name, the symbol lies on its category's layer (the
// non-editable twin when the item takes no connection), and its context menu is the equipment's.

#include <cstdint>
#include <memory>
#include <string>

#include "UserServiceInclude/engine/IRuzObject.h"
#include "UserServiceInclude/library/IHXDwgProxyFactory.h"
#include "platform/components/OutsideComponents.h"

/// Whether items of the proxy type are drawn as equipment symbols.
bool IsEquipmentKind(int32_t proxyType);

/// "equipment 1006: connect points Inlet Outlet, layer Equipment, context menu 2, annotations hanging on it: 0";
/// `kept` says whether the item keeps the contract above. `menus` is what the pop-up menu
/// component was asked.
std::string DescribeEquipment(IHXDwgProxyFactory& factory, const std::shared_ptr<IRuzObject>& symbol,
                              PopUpScript& menus, bool& kept);
