#include "annotations/HXItemProxy.h"

#include "UserServiceInclude/IHXDwgProxyFactory.h"
#include "app/CHXDwgApp.h"
#include "core/HXCnst.h"
#include "core/HXContext.h"
#include "core/HXDeletedObjectProxy.h"
#include "core/ProxyUtilities.h"
#include "documents/CLayerSvcs.h"
#include "platform/automation/ErrorTrap.h"
#include "annotations/HXAnnotationAssembly.h"
#include "workspace/stockpile/HXPresentedObjectProxy.h"
#include "xml/XML_IO.h"
#include "xml/XmlProxyState.h"

bool HXItemProxy::HasSet() const { return object_ && object_->IsAttributeSetPresent(HXCnst::kAnnotationItemSet); }

Variant HXItemProxy::Read(const char* attribute) const {
    if (!HasSet()) return Variant();
    return object_->AttributeSets()->Item(HXCnst::kAnnotationItemSet)->Item(attribute)->Value();
}

void HXItemProxy::Write(const char* attribute, const Variant& value) {
    if (HasSet()) object_->AttributeSets()->Item(HXCnst::kAnnotationItemSet)->Item(attribute)->SetValue(value);
}

std::string HXItemProxy::ServerId() { return Read("ServerId").ToText(); }

int32_t HXItemProxy::ProxyType() {
    const Variant type = Read("ProxyType");
    return type.IsEmpty() ? ProxyTypes::Untagged : type.ToInt32();
}

void HXItemProxy::SetType(const std::string& type) { Write("Type", Variant(type)); }

void HXItemProxy::SetAuxData(const std::string& auxData) { Write("AuxData", Variant(auxData)); }

bool HXItemProxy::IgnoreModify() { return HXCnst::GetIgnoreModify(object_); }

std::shared_ptr<IHXObject> HXItemProxy::OnDelete(const Variant& context) {
    auto record = std::make_shared<HXDeletedObjectProxy>();
    record->InitialzeFromObject(*this);
    const std::string serverId = record->ServerId();
    if (serverId.empty()) return record;
    if (context.IsEmpty()) {
        RemoveFromOwnDrawingMap(serverId);
        return record;
    }
    RequireObject(QueryInterface<HXContext>(context.ToObject()), "HXItemProxy").RemoveItemFromDocumentMap(serverId);
    return record;
}

// A drawing without an id map has nothing to take the item off.
void HXItemProxy::RemoveFromOwnDrawingMap(const std::string& serverId) {
    CHXDwgApp& application = CHXDwgApp::Of(object_);
    const auto document = std::dynamic_pointer_cast<IHXDocument>(
        application.NewProxyFromObject(RuzAs<IRuzGraphic>(object_)->Document()));
    IHXDocument& drawing = RequireObject(document, "HXItemProxy");
    if (const auto map = application.GetDocumentAnnotationMap(drawing.DiagramId(), drawing.Status()))
        map->Remove(serverId);
}

std::string HXItemProxy::Category() { return Read("Category").ToText(); }

// An item already on its category layer (the usual case when the server changes it) needs no layer
// services: setting them up costs more than the rest of the change.
void HXItemProxy::SetCategory(const std::string& category) {
    Write("Category", category);
    const bool editable = CategoryLayerEditable();
    if (TryOr(false, [&] { return CLayerSvcs::IsOnCategoryLayer(object_, category, editable); })) return;
    const auto layers = CHXDwgApp::Of(object_).LayerServicesOf(object_);
    if (CLayerSvcs::IsHighlightLayer(ProxyUtilities::LayerOf(object_))) return;
    RequireObject(layers, "HXItemProxy").SetCategoryLayerForObject(object_, category, editable);
}

bool HXItemProxy::ReadFlag(const char* attribute) const {
    const Variant flag = Read(attribute);
    return flag.IsEmpty() || flag.ToBoolean();
}

bool HXItemProxy::ReadBoolean(const char* attribute) const {
    const Variant flag = Read(attribute);
    return !flag.IsEmpty() && flag.ToBoolean();
}

bool HXItemProxy::IsRepresentedObjEditable() { return ReadFlag("IsRepresentedObjEditable"); }

bool HXItemProxy::IsRepresentedObjConnectable() { return ReadFlag("IsRepresentedObjConnectable"); }

std::shared_ptr<IHXPresentedObject> HXItemProxy::Represents() {
    if (!object_ || !object_->IsAttributeSetPresent(HXCnst::kPresentedObjectSet)) return nullptr;
    auto represented = std::make_shared<HXPresentedObjectProxy>();
    represented->Attach(object_);
    return represented;
}

bool HXItemProxy::Attach(const std::shared_ptr<IRuzObject>& object) {
    object_ = object;
    return HasSet();
}

bool HXItemProxy::Detach() {
    object_.reset();
    return true;
}

bool HXItemProxy::ReadState(const Variant&, const Variant&) {
    throw AutomationError(AutomationErrors::LibraryError, "HXItemProxy", "Function not implemented");
}

bool HXItemProxy::WriteState(Variant& persistState, bool recurse) {
    const auto element = XML_IO::XMLDomNodeFromVariant(persistState, XML_DTD.sAnnotationElement);
    XmlNodeObject& node = RequireObject(element, "HXItemProxy");
    XML_IO::AddReferenceAttribute(node.Node, ProxyUtilities::RUZPath(object_), ServerId());
    if (recurse) {
        HXAnnotationAssembly assembly;
        assembly.Initialise(object_);
        while (const auto part = assembly.NextItem()) {
            Variant parent(element);
            XML_IO::WriteProxyXML(parent, part, false);
        }
    }
    XML_IO::VariantToXMLText(element, persistState);
    return true;
}
