/*
 * Adds tracing, paste handling and a walk over hung annotations to the menu item base, and builds
 * the names under which failures are reported.
 */
#include "annotations/HXEquipmentItemProxy.h"

#include "UserServiceInclude/ports/PlatformPorts.h"
#include "core/HXAnnotationAssembly.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/trace/TraceLog.h"

void HXEquipmentItemProxy::SetCategory(const std::string& category) {
    TraceLog::Instance().Trace("IHXAnnotationItem_Category(sNewValue As String)");
    HXMenuItemProxy::SetCategory(category);
}

void HXEquipmentItemProxy::OnPaste() {
    TrapStep(QualifiedName("IHXAnnotationItem_OnPaste"), [&] { SetServerId(""); });
}

// Ignores both arguments; the item's state comes in through ReadItem.
bool HXEquipmentItemProxy::AnnotationItemReadState(const Variant&, const Variant&) {
    UserInterfacePort().MsgBox("In IHXAnnotationItem_ReadState", MessageBox::OkOnly, "");
    return false;
}

std::shared_ptr<IHXObjectIterator> HXEquipmentItemProxy::Parts() {
    auto assembly = std::make_shared<HXAnnotationAssembly>();
    // Bound to the symbol held now: after ReadItem swaps the symbol, an earlier walk still has the
    // old one.
    assembly->Initialise(RUZobject());
    return assembly;
}

// Without a step the brackets stay empty: "RehangFrom" gives "HXEquipmentItemProxy::RehangFrom()".
std::string HXEquipmentItemProxy::QualifiedName(const std::string& procedure, const std::string& step) {
    return "HXEquipmentItemProxy::" + procedure + "(" + step + ")";
}
