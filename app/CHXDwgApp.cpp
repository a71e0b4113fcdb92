#include "app/CHXDwgApp.h"

#include "UserServiceInclude/ports/PlatformPorts.h"
#include "app/DocumentReference.h"
#include "app/QualifiedName.h"
#include "core/DocumentUtilities.h"
#include "core/HXCnst.h"
#include "core/OperationLookups.h"
#include "core/ProxyKinds.h"
#include "core/ProxyUtilities.h"
#include "documents/HXDocument.h"
#include "documents/ProxyClasses.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/trace/TraceLog.h"
#include "layers/CLayerSvcs.h"

namespace {

// The editor's command that imports a plant exchange file: the editor's number.
constexpr int32_t kImportXMpLantCommand = 12145;

// Whether the object may become an item of that proxy type: an object tagged as anything but a
// plain annotation item keeps its tag; otherwise the engine kind decides.
bool CanInitialiseAsProxyType(const std::shared_ptr<IRuzObject>& object, int32_t type) {
    const int32_t existing = ProxyTypeOfObject(object);
    if (!KindOf(existing).Plain) return existing == type;
    return KindOf(type).TakesEngineKind(object->Type());
}

// Every item carries "HXAnnotationItem" and "HXPresentedObject"; some kinds have a set of their own.
// The tag is written last, so an object whose sets could not all be made stays untagged.
void CreateAttributeSetsForProxyType(const std::shared_ptr<IRuzObject>& object, const ProxyKind& kind) {
    HXCnst::CreateAnnotationItemAttributeSet(object);
    HXCnst::CreatePresentedObjectAttributeSet(object);
    kind.CreateKindSets(object);
    const auto itemSet = HXCnst::GetAttributeSet(object, HXCnst::kAnnotationItemSet);
    RequireObject(itemSet);
    HXCnst::WriteValue(itemSet, "ProxyType", Variant(kind.Type));
}

}  // namespace

std::shared_ptr<CLayerSvcs> CHXDwgApp::LayerServicesOf(const std::shared_ptr<IRuzObject>& object) {
    const auto sheet = RuzRequire(object).Type() == ruzSheet ? object : ProxyUtilities::FindParentOfType(object, ruzSheet);
    const auto document = RuzAs<IRuzSheet>(sheet)->Document();
    const auto proxy = InterfaceCast<HXDocument>(NewProxyFromObject(document));
    auto layers = RequireObject(proxy, "CHXDwgApp").LayerServices(*this);
    layers->KeepCategoryLayersIn(categoryLayers_);
    return layers;
}

void CHXDwgApp::RefreshNonEditableStyleForAllDocuments() {
    const auto documents = RuzRequire(engine_).Documents();
    const int32_t count = RuzRequire(documents).Count();
    for (int32_t position = 1; position <= count; ++position) {
        const auto document = RuzAs<IRuzDocument>(documents->Item(position));
        const auto layers = LayerServicesOf(document->ActiveSheet());
        RequireObject(layers, "CHXDwgApp").InitialiseLayerGroups();
        DocumentUtilities::RepaintDocument(document);
    }
}

bool CHXDwgApp::Visible() {
    return Trap("CHXDwgApp::IHXDwgApp_Visible", false, [&] { return RequireObject(engine_).Visible(); });
}

void CHXDwgApp::SetVisible(bool visible) {
    TrapStep("CHXDwgApp::IHXDwgApp_Visible", [&] {
        RequireObject(engine_).SetVisible(visible);
        if (visible && underAutomation_) underAutomation_ = false;
    });
}

void CHXDwgApp::Quit() {
    TrapStep("CHXDwgApp::IHXDwgApp_Quit", [&] { RequireObject(engine_).Quit(); });
}

void CHXDwgApp::ImportXMpLantFile() {
    if (engine_) engine_->RunCommand(kImportXMpLantCommand);
}

bool CHXDwgApp::EnableEventHandler(bool enable) {
    return Trap("CHXDwgApp::IHXDwgEventMgmt_EnableEventHandler", false, [&] {
        int32_t level = 0;
        if (__builtin_add_overflow(eventDisableLevel_, enable ? -1 : 1, &level))
            throw AutomationError(AutomationErrors::Overflow, "CHXDwgApp", "Overflow");
        eventDisableLevel_ = level;
        const bool previous = eventsEnabled_;
        eventsEnabled_ = enable;
        // The caller puts back what this returns: a trace line that fails (the heap run out) must not
        // hide the switch, or a suspension would leave handling off.
        IgnoringFailure([&] {
            TraceLog::Instance().Trace("LEVEL = " + std::to_string(level));
            if (!enable && !previous) TraceLog::Instance().Trace("Nested disabling of event handler!!!");
        });
        return previous;
    });
}

std::shared_ptr<IRuzObject> CHXDwgApp::Find(const Variant& reference) {
    return Trap(QualifiedName("IHXDwgDrawings_Find"), std::shared_ptr<IRuzObject>(), [&] {
        const DocumentReference fields = DocumentReference::Read(reference);
        return opener_->OpenEngineDocument(fields.ServerReference, fields.Status);
    });
}

ObjectPtr CHXDwgApp::NewProxyByType(int32_t type) {
    if (proxyMaker_)
        if (ObjectPtr made = proxyMaker_(type)) return made;
    if (ObjectPtr made = NewProxyOfClass(KindOf(type).Class)) return made;
    TraceLog::Instance().ReportError("CHXDwgApp", "Unknown type requested", "", 0, 48, "IHXDwgProxyFactory_NewProxyByType");
    return nullptr;
}

std::shared_ptr<IHXObject> CHXDwgApp::NewProxyFromObject(const std::shared_ptr<IRuzObject>& object) {
    OperationLookups::Scope lookups;  // the tag read is the attach's first lookup
    return TrapWith(
        std::shared_ptr<IHXObject>(),
        [&] {
            const int32_t type = ProxyTypeOfObject(object);
            if (type == ProxyTypes::Untagged) return std::shared_ptr<IHXObject>();
            auto proxy = QueryInterface<IHXObject>(NewProxyByType(type));
            RequireObject(proxy, "CHXDwgApp").Attach(object);
            return proxy;
        },
        [&](const AutomationError& error) {
            const std::string which = object ? " RUZ object is " + TryOr(std::string(), [&] { return object->name(); })
                                             : " RUZ object is nothing ";
            ReportTrappedError(error, "IHXPFDApplication_NewProxyFromObject", " SupplementaryInfo: " + which);
        });
}

// A type without a proxy class is reported by NewProxyByType; the object is then left untagged
// rather than tagged with a type nothing can serve.
std::shared_ptr<IHXObject> CHXDwgApp::InitialiseObjectAsType(const std::shared_ptr<IRuzObject>& object,
                                                             int32_t type) {
    OperationLookups::Scope lookups;
    return Trap("IHXDwgProxyFactory_InitialiseObjectAsType", std::shared_ptr<IHXObject>(), [&] {
        if (!object || !CanInitialiseAsProxyType(object, type)) return std::shared_ptr<IHXObject>();
        auto proxy = QueryInterface<IHXObject>(NewProxyByType(type));
        if (!proxy) return proxy;
        CreateAttributeSetsForProxyType(object, KindOf(type));
        proxy->Attach(object);
        return proxy;
    });
}

std::shared_ptr<HXAnnotationMap> CHXDwgApp::GetDocumentAnnotationMap(const std::string& serverReference,
                                                                     const std::string& status) {
    return Trap("CHXDwgApp::GetDocumentAnnotationMap", std::shared_ptr<HXAnnotationMap>(), [&] {
        if (documentMaps_->Count() == 0) return std::shared_ptr<HXAnnotationMap>();
        return documentMaps_->Item(HXAnnotationMaps::Key(serverReference, status));
    });
}

void CHXDwgApp::RemoveDocumentAnnotationMap(const std::string& serverReference, const std::string& status) {
    TrapStep("CHXDwgApp::RemoveDocumentAnnotationMap", [&] {
        if (documentMaps_->Count() > 0) documentMaps_->Remove(HXAnnotationMaps::Key(serverReference, status));
    });
}
