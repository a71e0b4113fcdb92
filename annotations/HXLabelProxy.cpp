#include "annotations/HXLabelProxy.h"

#include "UserServiceInclude/PlatformPorts.h"

bool HXLabelProxy::AnnotationItemReadState(const Variant&, const Variant&) {
    UserInterfacePort().MsgBox("In IHXAnnotationItem_ReadState (label)", MessageBox::OkOnly, "");
    return false;
}
