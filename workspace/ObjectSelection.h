#pragma once
// Selection of undrawn objects: the application object lets the user pick one of the server objects
// of a class that are not drawn yet. The server lists them ("DwgAppDiagram::ListUndrawnObjects",
// waited for), the user picks one by name in frmObjectSelectionUI at a screen position the caller
// gives, and the chosen object's server id comes back.

#include <cstdint>
#include <memory>
#include <string>

#include "UserServiceInclude/library/IHXDwgApp.h"

namespace ObjectSelection {

/// Asks the server for the undrawn objects of the class and lets the user pick one; True with `oid`
/// set to the object's "OID" when the user selected a listed name (the first object of that exact
/// name), False otherwise, `oid` then untouched. No dialog is shown when the server lists none.
/// (x, y) is where the dialog's top-left corner goes, in the caller's units. Failures pass to the
/// caller: no workspace or a failed call, a reply without a root element (91), an "Object" without
/// the "Name" or "OID" being read (94).
bool SelectUndrawnObject(const std::shared_ptr<IHXDwgApp>& application, const std::string& className, int32_t x,
                         int32_t y, std::string& oid);

}  // namespace ObjectSelection
