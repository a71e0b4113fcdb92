/*
 * Implements the label side of an annotation: its stored settings, its check number, its paste
 * behaviour and the object it reports on. Settings are read and written through two attribute
 * sets, KindSet and ItemSet, while the check number lives in the symbol's behaviour. The field
 * lookup tables are a cache over the attached object and are dropped whenever another is attached.
 * The definition object points back at the label, so construction and destruction must set and
 * clear that link.
 */
#include "annotations/HXLabelProxy.h"

#include "UserServiceInclude/components/IHXGenericServices.h"
#include "UserServiceInclude/ports/PlatformPorts.h"
#include "annotations/HXLabelDefinition.h"
#include "core/HXCnst.h"
#include "core/ProxyUtilities.h"
#include "core/SymbolUtilities.h"
#include "foundation/automation/ErrorTrap.h"
#include "xml/XmlRelatedObjects.h"

namespace {

constexpr char kThisDocumentOnly[] = "ThisDocumentOnly";
constexpr char kServerRequiresDefinition[] = "ServerRequiresDefinition";
constexpr char kCreateThisDocumentOnlyOption[] = "Label_CreateThisDocumentOnly";

}  // namespace

// The label shares ownership of its definition, which holds only a plain pointer back, so the two
// do not keep each other alive.
HXLabelProxy::HXLabelProxy() : definition_(std::make_shared<HXLabelDefinition>()) { definition_->Owner(this); }

// A definition handed out may outlive its label: it must not reach a label that is gone.
HXLabelProxy::~HXLabelProxy() {
    Detach();
    definition_->Owner(nullptr);
}

bool HXLabelProxy::Attach(const std::shared_ptr<IRuzObject>& object) {
    // The cached fields are attached to the former object's text boxes. They go before the base
    // class attaches, so even a failed attach leaves no stale fields to be found.
    valueFields_.reset();
    unitsFields_.reset();
    return HXMenuItemProxy::Attach(object);
}

void HXLabelProxy::OnPaste() {
    TrapStep("HXLabelProxy::IHXAnnotationItem_OnPaste", [&] {
        // A pasted copy must not pass for the label it came from, so its server id and frame are
        // emptied first.
        SetServerId("");
        SetFrame("");
        SetThisDocumentOnly(true);
        const Variant option = RequireObject(HXApplication(), ClassName()).Options(kCreateThisDocumentOnlyOption);
        // True is already set, so a null option leaves the copy in this document only; an option
        // of false overrides it.
        if (!option.IsNull()) SetThisDocumentOnly(option.ToBoolean());
    });
}

bool HXLabelProxy::AnnotationItemReadState(const Variant&, const Variant&) {
    UserInterfacePort().MsgBox("In IHXAnnotationItem_ReadState (label)", MessageBox::OkOnly, "");
    return false;
}

std::shared_ptr<IHXLabelDefinition> HXLabelProxy::Definition() { return definition_; }

std::string HXLabelProxy::LabelText(const char* attribute) {
    OperationScope scope(*this);
    // Without a kind set, reading gives "" and the setter below does nothing; neither reports it.
    const auto set = KindSet();
    return set ? HXCnst::Attribute(set, attribute)->Value().ToText() : "";
}

void HXLabelProxy::SetLabelText(const char* attribute, const std::string& value) {
    OperationScope scope(*this);
    if (const auto set = KindSet()) HXCnst::Attribute(set, attribute)->SetValue(Variant(value));
}

std::string HXLabelProxy::Checksum() {
    if (!RUZobject()) return "";
    // The number is given as decimal text, so 42 becomes "42"; "" means that no object is
    // attached.
    return std::to_string(SymbolUtilities::LoadSymbolBehaviour(RUZobject(), ClassName())->CheckNumber());
}

void HXLabelProxy::SetChecksum(const std::string& checksum) {
    if (!RUZobject()) return;
    const auto behaviour = SymbolUtilities::LoadSymbolBehaviour(RUZobject(), ClassName());
    behaviour->SetCheckNumber(Variant(checksum).ToInt32());
    // The behaviour is loaded, changed and stored back; without this last step the new number
    // would stay in the loaded copy. A failed conversion raises before anything is stored.
    behaviour->StoreInto(RUZobject());
}

bool HXLabelProxy::ServerRequiresDefinition() {
    OperationScope scope(*this);
    const auto set = KindSet();
    const auto attribute = set ? HXCnst::FindAttribute(set, kServerRequiresDefinition) : nullptr;
    // A missing set or attribute counts as true. Reading looks the attribute up without adding it;
    // only the setter adds it.
    return attribute ? attribute->Value().ToBoolean() : true;
}

void HXLabelProxy::SetServerRequiresDefinition(bool required) {
    OperationScope scope(*this);
    if (const auto set = KindSet())
        HXCnst::AttributeAddedWhenMissing(set, kServerRequiresDefinition, VariantType::Boolean)
            ->SetValue(Variant(required));
}

bool HXLabelProxy::ThisDocumentOnly() {
    OperationScope scope(*this);
    return Trap("Get HXLabel::ThisDocumentOnly", false, [&] {
        const auto set = ItemSet();
        RequireObject(set, ClassName());
        // Reading adds the attribute when it is missing, so even this getter can change the item.
        // A missing set is reported and gives false, whereas the setter passes over it silently.
        return HXCnst::AttributeAddedWhenMissing(set, kThisDocumentOnly, VariantType::Boolean)->Value().ToBoolean();
    });
}

void HXLabelProxy::SetThisDocumentOnly(bool only) {
    OperationScope scope(*this);
    TrapStep("Let HXLabel::ThisDocumentOnly", [&] {
        if (const auto set = ItemSet())
            HXCnst::AttributeAddedWhenMissing(set, kThisDocumentOnly, VariantType::Boolean)->SetValue(Variant(only));
    });
}

// The label watches a member of the item it reports on (a symbol's primitive, a connector's line):
// the item is the symbol or connector owning the first object it watches.
std::shared_ptr<IHXObject> HXLabelProxy::ReportedObject() {
    return Trap("HXLabelProxy::get_ReportedObject", std::shared_ptr<IHXObject>(), [&] {
        // A failure to get the first target is swallowed here, so a label that watches nothing
        // gives null without a report. Later failures, such as a missing application, reach the
        // outer trap.
        const auto watched =
            TryOr(std::shared_ptr<IRuzObject>(), [&] { return RuzAs<IRuzSmartLabel>(RUZobject())->Target(1); });
        const auto owner = watched ? XML_IO::ParentObject(watched) : nullptr;
        if (!owner) return std::shared_ptr<IHXObject>();
        return RequireObject(RequireObject(HXApplication(), ClassName()).ProxyFactory(), ClassName())
            .NewProxyFromObject(owner);
    });
}

// Failures end in a report and null, which is why the callers here wrap the result in
// RequireObject before using it.
std::shared_ptr<IHXDwgApp> HXLabelProxy::HXApplication() {
    return Trap("HXLabelproxy::HXApplication", std::shared_ptr<IHXDwgApp>(),
                [&] { return ProxyUtilities::DwgAppOf(RUZobject()); });
}
