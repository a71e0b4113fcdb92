#include "annotations/HXItemProxy.h"

#include "UserServiceInclude/IHXDwgProxyFactory.h"
#include "app/CHXDwgApp.h"
#include "core/HXCnst.h"
#include "core/HXContext.h"
#include "core/HXDeletedObjectProxy.h"
#include "core/ProxyUtilities.h"
#include "documents/CLayerSvcs.h"

bool HXItemProxy::HasSet() const { return object_ && object_->IsAttributeSetPresent(HXCnst::kAnnotationItemSet); }

Variant HXItemProxy::Read(const char* attribute) const {
    if (!HasSet()) return Variant();
    return object_->AttributeSets()->Item(HXCnst::kAnnotationItemSet)->Item(attribute)->Value();
}

void HXItemProxy::Write(const char* attribute, const std::string& text) {
    if (HasSet()) object_->AttributeSets()->Item(HXCnst::kAnnotationItemSet)->Item(attribute)->SetValue(text);
}

std::string HXItemProxy::ServerId() { return Read("ServerId").ToText(); }

int32_t HXItemProxy::ProxyType() {
    const Variant type = Read("ProxyType");
    return type.IsEmpty() ? ProxyTypes::Untagged : type.ToInt32();
}

void HXItemProxy::SetType(const std::string& type) { Write("Type", type); }

void HXItemProxy::SetAuxData(const std::string& auxData) { Write("AuxData", auxData); }

std::shared_ptr<IHXObject> HXItemProxy::OnDelete(const Variant& context) {
    auto record = std::make_shared<HXDeletedObjectProxy>();
    record->InitialzeFromObject(*this);
    const std::string serverId = record->ServerId();
    if (!serverId.empty())
        RequireObject(QueryInterface<HXContext>(context.ToObject()), "HXItemProxy").RemoveItemFromDocumentMap(serverId);
    return record;
}

std::string HXItemProxy::Category() { return Read("Category").ToText(); }

void HXItemProxy::SetCategory(const std::string& category) {
    Write("Category", category);
    const auto layers = CHXDwgApp::Of(object_).LayerServicesOf(object_);
    if (CLayerSvcs::IsHighlightLayer(ProxyUtilities::LayerOf(object_))) return;
    RequireObject(layers, "HXItemProxy").SetCategoryLayerForObject(object_, category, CategoryLayerEditable());
}

bool HXItemProxy::ReadFlag(const char* attribute) const {
    const Variant flag = Read(attribute);
    return flag.IsEmpty() || flag.ToBoolean();
}

bool HXItemProxy::IsRepresentedObjEditable() { return ReadFlag("IsRepresentedObjEditable"); }

bool HXItemProxy::IsRepresentedObjConnectable() { return ReadFlag("IsRepresentedObjConnectable"); }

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

bool HXItemProxy::WriteState(Variant&, bool) {
    throw AutomationError(AutomationErrors::LibraryError, "HXItemProxy", "Function not implemented");
}
