#include "annotations/HXEquipmentItemProxy.h"

#include "UserServiceInclude/PlatformPorts.h"
#include "platform/trace/TraceLog.h"

void HXEquipmentItemProxy::SetCategory(const std::string& category) {
    TraceLog::Instance().Trace("IHXAnnotationItem_Category(sNewValue As String)");
    HXMenuItemProxy::SetCategory(category);
}

bool HXEquipmentItemProxy::AnnotationItemReadState(const Variant&, const Variant&) {
    UserInterfacePort().MsgBox("In IHXAnnotationItem_ReadState", MessageBox::OkOnly, "");
    return false;
}
