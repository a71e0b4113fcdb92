#include "annotations/HXAnnotationItem.h"

#include "UserServiceInclude/IHXDwgProxyFactory.h"
#include "annotations/AttachData.h"
#include "core/HXContext.h"
#include "core/ProxyUtilities.h"
#include "platform/automation/TextCase.h"
#include "platform/automation/ErrorTrap.h"
#include "UserServiceInclude/PlatformPorts.h"
#include "platform/trace/TraceLog.h"
#include "xml/XML_IO.h"
#include "xml/XmlPrimitiveModifier.h"
#include "xml/XmlPrimitiveWriters.h"
#include "xml/XmlProxyState.h"
#include "xml/XmlReaders.h"

namespace {

// Only a spelled-out false leaves the flag alone; any other text sets it.
bool MarksUp(const std::string& text) {
    const std::string trimmed = TrimBlanks(text);
    return !trimmed.empty() && ToLowerAscii(trimmed) != "false";
}

}  // namespace

bool HXAnnotationItem::MarkUp() {
    const Variant flag = Read("MarkUp");
    const bool markUp = !flag.IsEmpty() && flag.ToBoolean();
    TraceLog::Instance().Trace(std::string("The val of get is ") + XML_IO::BooleanToXML(markUp));
    return markUp;
}

void HXAnnotationItem::SetMarkUp(bool markUp) {
    OperationScope scope(*this);
    if (!ItemSet()) return;
    TraceLog::Instance().Trace(std::string("The val of LET is ") + XML_IO::BooleanToXML(markUp));
    Write("MarkUp", Variant(markUp));
}

bool HXAnnotationItem::AnnotationItemReadState(const Variant&, const Variant&) {
    UserInterfacePort().MsgBox("In IHXAnnotationItem_ReadState", MessageBox::OkOnly, "");
    return false;
}

bool HXAnnotationItem::AnnotationItemWriteState(Variant& persistState, bool recurse) {
    UserInterfacePort().MsgBox("In IHXAnnotationItem_WriteState for HXAnnotationItem", MessageBox::OkOnly, "");
    return WriteState(persistState, recurse);
}

bool HXAnnotationItem::ReadItem(const XmlNodeObject& element, const std::shared_ptr<HXContext>& context) {
    const pugi::xml_node node = element.Node;
    ChangeServerId(XML_IO::getAttributeAsString(node, XML_DTD.sServerId), *context);
    AttachData attach;
    attach.Initialise(GetApplication());
    if (attach.ReadXML(node))
        ReportTrappedError(AutomationError(AutomationErrors::LibraryError, ClassName(), "Function not implemented"),
                           "MHXAttachData::ProcessAttach");
    if (context->State() == ContextState::Modify) XML_IO::ModifyGeometry(context, RUZobject(), node);
    if (ProxyType() == ProxyTypes::Arrow)
        ReportTrappedError(AutomationError(AutomationErrors::LibraryError, ClassName(), "Function not implemented"),
                           ReadStateContext());
    ReadCategory(node);
    if (MarksUp(XML_IO::getAttributeAsString(node, XML_DTD.sMarkUp))) SetMarkUp(true);
    TrapStep(ReadStateContext(), [&] { ReadParts(element, context); });
    return true;
}

void HXAnnotationItem::WriteKindState(pugi::xml_node node) {
    if (MarkUp()) XML_IO::SetAttribute(node, XML_DTD.sMarkUp, XML_IO::BooleanToXML(true));
    Step("Initialise attach data");
    AttachData attach;
    attach.Initialise(GetApplication());
    if (attach.GetAssemblyRef(RUZobject())) {
        Step("WriteAssemblyRefEx");
        attach.WriteXML(node);
    }
    Step("WritePrimitive");
    XML_IO::WritePrimitive(node, shared_from_this(), attach.Transform);
    Step("Write sub class");
    WriteSubClass(node);
}

void HXAnnotationItem::WriteSubClass(pugi::xml_node element) {
    const int32_t type = ProxyType();
    if (type != ProxyTypes::AnnotationItem && type != ProxyTypes::HoldCloud && type != ProxyTypes::Arrow) return;
    pugi::xml_node subClass = XML_IO::AddElement(element, XML_DTD.sSubClass);
    if (type == ProxyTypes::Arrow)
        throw AutomationError(AutomationErrors::LibraryError, ClassName(), "Function not implemented");
    if (type == ProxyTypes::HoldCloud)
        XML_IO::AddElement(subClass, XML_DTD.sHoldCloud);
    else if (RUZobject()->Type() == ruzSymbol2d)
        XML_IO::AddElement(subClass, XML_DTD.sSymbol);
}
