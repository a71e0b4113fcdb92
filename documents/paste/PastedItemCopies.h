#pragma once
// How a pasted item's represented server objects become new: the item, the connect points it
// carries and every annotation hanging on it, depth first, owner first, drop their server identity;
// the represented object is named after the item's path, and the transaction asks the server for a
// copy (or clone) of the object it represented before. Labels, connect points and arrows ask for
// none. A link keeps the represented objects and records nothing. The change queue and the paste
// context share it, and the one box that tells the user what became of what was pasted without
// the item it hangs on.

#include <cstdint>
#include <memory>
#include <string>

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

/// What a paste took apart from the item it hangs on: labels and arrows left out (each is pasted
/// only with its item) and notes sent as notes of their own.
struct LonePasted {
    int32_t LeftOut = 0;
    int32_t NotesAlone = 0;
};
/// One modal box saying what became of them, titled `title`; none when nothing was. A failure
/// passes to the caller.
void TellUser(const LonePasted& lone, const std::string& title);

}  // namespace PastedItemCopies
