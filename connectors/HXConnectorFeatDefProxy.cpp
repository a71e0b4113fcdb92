/*
 * Answers whether a connector may end on a connect-point definition, and passes the connecting
 * itself to the other party. CanConnect first checks this definition's own symbol through
 * IsValidConnectionRequest and only then puts the question to the other side; Connect skips the
 * symbol check, so a caller that cares asks CanConnect first. Both run their outgoing call under
 * the one busy_ flag, so either is refused while the other is under way.
 */
#include "connectors/HXConnectorFeatDefProxy.h"

#include "UserServiceInclude/engine/RuzTypes.h"
#include "UserServiceInclude/library/IHXDwgProxyFactory.h"
#include "UserServiceInclude/library/IHXObjectAssembly.h"
#include "core/HXCnst.h"
#include "core/ProxyKinds.h"
#include "core/ProxyUtilities.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/ScopeGuard.h"
#include "foundation/trace/TraceLog.h"
#include "xml/XmlPrimitiveWriters.h"
#include "xml/XmlSymbolWriters.h"

namespace {

void ReportNotImplemented(const char* context) {
    TraceLog::Instance().ReportError("HXConnectorFeatDefProxy", "Not Implemented", "", 0, 0, context, 48, 0, 0);
}

// The null tests come first because the later ones dereference both pointers. Connector() is left
// to the end: on a connect point it searches the engine object's dependents and asks the factory
// for a proxy.
bool HasConnector(const ObjectPtr& part) {
    const auto item = QueryInterface<IHXObject>(part);
    const auto feature = QueryInterface<IHXConnectorFeature>(part);
    return item && feature && KindOf(item->ProxyType()).ConnectPoint && feature->Connector() != nullptr;
}

}  // namespace

bool HXConnectorFeatDefProxy::IsValid() {
    OperationScope scope(*this);
    return ItemSet() && ProxyType() == ProxyTypes::ConnectorFeatureDefinition;
}

void HXConnectorFeatDefProxy::OnPaste() { ReportNotImplemented("IHXAnnotationItem_OnPaste"); }

std::shared_ptr<IHXObject> HXConnectorFeatDefProxy::OnDelete() {
    ReportNotImplemented("IHXAnnotationItem_OnDelete");
    return nullptr;
}

std::shared_ptr<HXConnectorFeatDefProxy> HXConnectorFeatDefProxy::Self() {
    return std::static_pointer_cast<HXConnectorFeatDefProxy>(shared_from_this());
}

// Left set after a failing call, the flag would make the definition refuse every later connection.
template <class Call>
bool HXConnectorFeatDefProxy::WhileBusy(Call&& call) {
    busy_ = true;
    // The guard is set up before the call so that an exception passing through also clears the
    // flag.
    ScopeGuard idle([&] { busy_ = false; });
    return call();
}

bool HXConnectorFeatDefProxy::Connect(const std::shared_ptr<IHXConnectorFeature>& feature) {
    if (busy_) return false;
    return WhileBusy([&] { return RequireObject(feature, ClassName()).Connect(Self()); });
}

// With two definitions A and B: A turns busy and asks B, B turns busy and asks A, A answers False
// at once, and that False travels back through B to the first caller.
bool HXConnectorFeatDefProxy::CanConnect(const std::shared_ptr<IHXConnectorFeatureDef>& definition) {
    if (busy_ || !IsValidConnectionRequest(definition)) return false;
    return WhileBusy([&] { return RequireObject(definition, ClassName()).CanConnect(Self()); });
}

// The argument is not looked at: only this side's symbol is judged, and the other side judges its
// own when its CanConnect runs. The verdict starts as True, so a failure before a refusal leaves
// the connection allowed.
bool HXConnectorFeatDefProxy::IsValidConnectionRequest(const std::shared_ptr<IHXConnectorFeatureDef>&) {
    bool valid = true;
    TrapStep("HXConnectorFeatDefProxy::IsValidConnectionRequest", [&] {
        const auto symbol = ProxyUtilities::FindParentOfType(RUZobject(), ruzSymbol2d);
        if (!symbol) return;
        const auto factory = RequireObject(ProxyUtilities::DwgAppOf(symbol), ClassName()).ProxyFactory();
        const auto owner = QueryInterface<IHXAnnotationItem>(RequireObject(factory, ClassName()).NewProxyFromObject(symbol));
        if (!RequireObject(owner, ClassName()).IsRepresentedObjConnectable()) {
            valid = false;
            return;
        }
        // Ordinary symbols stop here and may carry any number of connectors.
        if (!KindOf(owner->ProxyType()).StaysOnItsSheet) return;
        // A sheet connector takes one connector: any connect point that has one closes all of them.
        const auto parts = RequireObject(QueryInterface<IHXObjectAssembly>(owner), ClassName()).Parts();
        for (auto part = parts->NextObject(); part; part = parts->NextObject())
            if (HasConnector(part)) valid = false;
    });
    return valid;
}

std::string HXConnectorFeatDefProxy::name() {
    OperationScope scope(*this);
    const auto set = KindSet();
    return set ? HXCnst::AttributeAt(set, 1)->Value().ToText() : "";
}

void HXConnectorFeatDefProxy::WriteKindState(pugi::xml_node element) {
    Step("Write assembly reference");
    // Needed only as an argument of the next call; the primitive is written with a null transform
    // instead.
    std::shared_ptr<IRuzTransform> ownerTransform;
    XML_IO::WriteAssemblyReference(element, RUZobject(), ownerTransform);
    Step("Write primitive");
    XML_IO::WritePrimitive(element, shared_from_this(), nullptr);
}
