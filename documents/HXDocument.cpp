#include "documents/HXDocument.h"

#include "UserServiceInclude/IHXDwgProxyFactory.h"
#include "app/CHXDwgApp.h"
#include "core/HXCnst.h"
#include "core/ProxyUtilities.h"
#include "documents/CLayerSvcs.h"
#include "platform/automation/ErrorTrap.h"
#include "platform/trace/TraceLog.h"

namespace {

// Positions 1 to 5 are the same in every drawing; later attributes are addressed by name, since
// older drawings had them appended in another order.
constexpr int32_t kDiagramIdPosition = 1;
constexpr int32_t kDiagramNamePosition = 2;

[[noreturn]] void ThrowNotImplemented() {
    throw AutomationError(AutomationErrors::LibraryError, "HXDocument", "Function not implemented");
}

}  // namespace

std::string HXDocument::DiagramId() {
    if (!attributes_) return "";
    return attributes_->Item(kDiagramIdPosition)->Value().ToText();
}

std::string HXDocument::Status() {
    return TryOr(std::string(), [&] {
        if (!attributes_) return std::string();
        return attributes_->Item("DocumentStatus")->Value().ToText();
    });
}

int32_t HXDocument::Case() {
    if (!attributes_) {
        TraceLog::Instance().ReportError("HXDocument", "m_DocumentAttributeSet is undefined", "", 0, 0,
                                         "Property Get IHXDocument_Case");
        return 0;
    }
    return attributes_->Item("DocumentCase")->Value().ToInt32();
}

std::string HXDocument::DiagramName() {
    if (!attributes_) return "";
    return attributes_->Item(kDiagramNamePosition)->Value().ToText();
}

std::shared_ptr<IRuzObject> HXDocument::FindDrawingObject(const std::string& serverReference) {
    return Trap("IHXDocument::FindDrawingObject", std::shared_ptr<IRuzObject>(), [&] {
        CHXDwgApp& application = CHXDwgApp::Of(document_);
        if (!map_) map_ = application.GetDocumentAnnotationMap(DiagramId(), Status());
        if (!map_) return std::shared_ptr<IRuzObject>();
        const auto entry = map_->Item(serverReference);
        if (!entry) return std::shared_ptr<IRuzObject>();
        return ProxyUtilities::FindRUZObject(application.RUZApplication(), entry->ClientId());
    });
}

bool HXDocument::ReadOnly() {
    if (!attributes_) return false;
    return attributes_->Item("ReadOnly")->Value().ToBoolean();
}

std::shared_ptr<CLayerSvcs> HXDocument::LayerServices() {
    auto layers = std::make_shared<CLayerSvcs>();
    layers->Init(RuzAs<IRuzDocument>(document_)->ActiveSheet(), CHXDwgApp::Of(document_).NonEditableStyle(), !ReadOnly());
    return layers;
}

bool HXDocument::Attach(const std::shared_ptr<IRuzObject>& object) {
    document_ = object;
    attributes_ = HXCnst::GetAttributeSet(object, HXCnst::kDocumentSet);
    return attributes_ != nullptr;
}

int32_t HXDocument::ProxyType() { return ProxyTypes::Document; }

std::shared_ptr<IRuzObject> HXDocument::RUZobject() { return document_; }

std::string HXDocument::ServerId() { ThrowNotImplemented(); }
bool HXDocument::Detach() { ThrowNotImplemented(); }
bool HXDocument::ReadState(const Variant&, const Variant&) { ThrowNotImplemented(); }
bool HXDocument::WriteState(Variant&, bool) { ThrowNotImplemented(); }
bool HXDocument::IsValid() { ThrowNotImplemented(); }
bool HXDocument::Exists() { ThrowNotImplemented(); }
