#pragma once
// How a pasted item's represented server objects become new: the item, the connect points it
// carries and every annotation hanging on it, depth first, owner first, drop their server identity;
// the represented object is named after the item's path, and the transaction asks the server for a
// copy (or clone) of the object it represented before. Labels, connect points and arrows ask for
// none. A link keeps the represented objects and records nothing. The change queue and the paste
// context share it.

#include <cstdint>
#include <memory>

#include "UserServiceInclude/library/IHXDwgTransaction.h"
#include "UserServiceInclude/library/IHXObject.h"

namespace PastedItemCopies {

/// What a pasted drawing object is sent as, by its engine kind and its proxy type (Untagged
/// without a proxy).
enum class PastedKind {
    Primitive,          ///< a plain graphic: tagged as an annotation item and constructed
    Item,               ///< equipment or a hold cloud: its represented objects renewed, then constructed
    IdentityOnly,       ///< another symbol item: only drops its server identity
    Connector,          ///< a connector item: sent as a copy
    UntaggedConnector,  ///< a connector without its connector proxy: taken off, never sent
    SmartLabel,
    Ignored,            ///< a point with a proxy of its own kind
    Other,
};
PastedKind KindOfPasted(int32_t type, int32_t proxyType);

/// By paste type (PasteTypes): copy, clone or link; any other type does nothing. Failures pass to
/// the caller.
void RenewRepresentedObjects(IHXDwgTransaction& transaction, const std::shared_ptr<IHXObject>& proxy, int32_t pasteType);

}  // namespace PastedItemCopies
