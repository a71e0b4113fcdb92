#include "annotations/HXItemProxy.h"

#include "UserServiceInclude/engine/IRuzApplication.h"
#include "UserServiceInclude/library/IHXDwgProxyFactory.h"
#include "UserServiceInclude/ports/PlatformPorts.h"
#include "annotations/AttachData.h"
#include "annotations/HXDeletedObjectProxy.h"
#include "core/HXAnnotationAssembly.h"
#include "core/HXCnst.h"
#include "core/HXContext.h"
#include "core/LibraryServices.h"
#include "core/NestingLimit.h"
#include "core/ProxyKinds.h"
#include "core/ProxyUtilities.h"
#include "core/StringUtilities.h"
#include "core/WaitingHangs.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/ScopeGuard.h"
#include "foundation/automation/TextCase.h"
#include "foundation/trace/TraceLog.h"
#include "layers/CLayerSvcs.h"
#include "messages/XmlOperationHandlers.h"
#include "workspace/stockpile/HXPresentedObjectProxy.h"
#include "xml/XML_IO.h"
#include "xml/XmlProxyState.h"
#include "xml/XmlReaders.h"

namespace {

constexpr const char* kDefaultCategory = "Default";

}  // namespace

HXItemProxy::HXItemProxy() : represented_(std::make_shared<HXPresentedObjectProxy>()) {}

// A represented object handed out stays bound for whoever still holds it once the proxy is gone.
HXItemProxy::~HXItemProxy() = default;

std::shared_ptr<IRuzAttributeSet> HXItemProxy::ItemSet() {
    return object_ ? HXCnst::FindAttributeSet(object_, HXCnst::kAnnotationItemSet) : nullptr;
}

std::shared_ptr<IRuzAttributeSet> HXItemProxy::KindSet() {
    const char* kindSet = KindSetName();
    return kindSet && object_ ? HXCnst::FindAttributeSet(object_, kindSet) : nullptr;
}

std::shared_ptr<IRuzAttributeSet> HXItemProxy::AddKindSet() {
    const char* kindSet = KindSetName();
    if (!kindSet) throw AutomationError(AutomationErrors::LibraryError, ClassName(), "The item has no set of its kind");
    return HXCnst::AddAttributeSet(object_, kindSet);
}

Variant HXItemProxy::Read(const char* attribute) {
    const auto set = ItemSet();
    return set ? HXCnst::ReadValue(set, attribute) : Variant();
}

void HXItemProxy::Write(const char* attribute, const Variant& value) {
    if (const auto set = ItemSet()) HXCnst::WriteValue(set, attribute, value);
}

bool HXItemProxy::ReadFlag(const char* attribute, bool absent) {
    const Variant flag = Read(attribute);
    return flag.IsEmpty() ? absent : flag.ToBoolean();
}

void HXItemProxy::SetIsRepresentedObjEditable(bool editable) {
    WriteRequired("IsRepresentedObjEditable", Variant(editable));
}

void HXItemProxy::SetIsRepresentedObjConnectable(bool connectable) {
    WriteRequired("IsRepresentedObjConnectable", Variant(connectable));
}

void HXItemProxy::WriteRequired(const char* attribute, const Variant& value) {
    const auto set = ItemSet();
    RequireObject(set, ClassName());
    HXCnst::WriteValue(set, attribute, value);
}

std::shared_ptr<IHXDwgApp> HXItemProxy::GetApplication() {
    return object_ ? ProxyUtilities::DwgAppOf(object_) : nullptr;
}

std::string HXItemProxy::ServerId() { return Read("ServerId").ToText(); }

void HXItemProxy::SetServerId(const std::string& serverId) { Write("ServerId", Variant(serverId)); }

int32_t HXItemProxy::ProxyType() {
    const Variant type = Read("ProxyType");
    return type.IsEmpty() ? ProxyTypes::Untagged : type.ToInt32();
}

std::string HXItemProxy::Type() { return Read("Type").ToText(); }
void HXItemProxy::SetType(const std::string& type) { Write("Type", Variant(type)); }
std::string HXItemProxy::AuxData() { return Read("AuxData").ToText(); }
void HXItemProxy::SetAuxData(const std::string& auxData) { Write("AuxData", Variant(auxData)); }
bool HXItemProxy::IgnoreModify() { return HXCnst::GetIgnoreModify(object_); }
void HXItemProxy::SetIgnoreModify(bool ignore) { HXCnst::SetIgnoreModify(object_, ignore); }
bool HXItemProxy::IsRepresentedObjEditable() { return ReadFlag("IsRepresentedObjEditable", true); }
bool HXItemProxy::IsRepresentedObjConnectable() { return ReadFlag("IsRepresentedObjConnectable", true); }
std::string HXItemProxy::Category() { return Read("Category").ToText(); }

std::shared_ptr<IHXPresentedObject> HXItemProxy::Represents() {
    if (!represented_->RUZobject()) return nullptr;
    return represented_;
}

void HXItemProxy::SetRepresents(const std::shared_ptr<IHXPresentedObject>& other) {
    represented_->AssignmentOperator(other);
}

// The represented object binds to the object's own presented-object set; an object without one
// represents nothing, and attaching gives it none.
bool HXItemProxy::Attach(const std::shared_ptr<IRuzObject>& object) {
    OperationScope scope(*this);
    Detach();
    object_ = object;
    const bool represents = object_ && HXCnst::HasAttributeSet(object_, HXCnst::kPresentedObjectSet);
    if (represents && (!RepresentsOnlyWithItemSet() || ItemSet())) represented_->Attach(object_);
    return IsValid();
}

bool HXItemProxy::Detach() {
    represented_->Detach();
    object_.reset();
    return true;
}

bool HXItemProxy::IsValid() { return ItemSet() != nullptr; }

std::shared_ptr<HXContext> HXItemProxy::ContextOfDrawing() {
    auto context = std::make_shared<HXContext>();
    context->SetDocument(RuzAs<IRuzGraphic>(object_)->Document());
    context->SetRUZApplication(RuzRequire(object_->Application()).RUZApplication());
    context->SetIHXApplication(RuzRequire(object_->Application()).dbserver());
    return context;
}

// The user's deletion: what the item waited for in a load or was left loose for goes with it.
std::shared_ptr<IHXObject> HXItemProxy::OnDelete() {
    std::shared_ptr<HXContext> context;
    const std::string serverId = TryOr(std::string(), [&] { return ServerId(); });
    auto record = OnDelete([&]() -> HXContext& {
        context = ContextOfDrawing();
        return *context;
    });
    // A word is noted on a reference: an item awaiting its construct's reply has none yet.
    if (record && context && !serverId.empty()) context->NoteUsersWord(serverId, HXAnnotationMap::UsersWord::Deleted);
    return record;
}

std::shared_ptr<IHXObject> HXItemProxy::OnDelete(HXContext& context) {
    return OnDelete([&]() -> HXContext& { return context; });
}

// The record is whole only once the drawing's map no longer names the item: a record of an item
// the map still names would leave later messages reaching a deleted object.
std::shared_ptr<IHXObject> HXItemProxy::OnDelete(const std::function<HXContext&()>& contextOfDrawing) {
    return Trap([this] { return OnDeleteContext(); }, std::shared_ptr<IHXObject>(),
                [&]() -> std::shared_ptr<IHXObject> {
                    OperationScope scope(*this);
                    auto record = std::make_shared<HXDeletedObjectProxy>();
                    record->InitialzeFromObject(*this);
                    const std::string serverId = ServerId();
                    if (serverId.empty()) {
                        // Awaiting the reply to its construct, which must not draw it again.
                        IgnoringFailure([&] { NoteIfAwaitingReply(contextOfDrawing(), HXAnnotationMap::BeforeReply::Deleted); });
                        return record;
                    }
                    if (!contextOfDrawing().RemoveItemFromDocumentMap(serverId))
                        throw AutomationError(AutomationErrors::LibraryError, ClassName(),
                                              "The server id " + serverId + " could not be taken off its drawing's map");
                    return record;
                });
}

void HXItemProxy::ForgetEditBeforeReply() {
    IgnoringFailure([&] {
        const auto context = ContextOfDrawing();
        if (context->NotedBeforeReply()) context->TakeBeforeReply(ProxyUtilities::RUZPath(object_));
    });
}

void HXItemProxy::NoteEditedBeforeReply() {
    IgnoringFailure([&] {
        if (ServerId().empty()) NoteIfAwaitingReply(*ContextOfDrawing(), HXAnnotationMap::BeforeReply::Edited);
    });
}

void HXItemProxy::NoteIfAwaitingReply(HXContext& context, HXAnnotationMap::BeforeReply change) {
    const std::string clientId = ProxyUtilities::RUZPath(object_);
    const AwaitedReplies* awaited = context.Awaited();
    if (awaited && awaited->Awaits(clientId)) context.NoteBeforeReply(clientId, change);
}

void HXItemProxy::UndoOnDelete() {
    TrapStep(std::string(ClassName()) + "::UndoOnDelete", [&] {
        const std::string serverId = ServerId();
        if (!serverId.empty()) ContextOfDrawing()->AddItemToDocumentMap(serverId, ProxyUtilities::RUZPath(object_));
    });
}

// An item already on its category layer (the usual case when the server changes it) needs no layer
// services: setting them up costs more than the rest of the change.
void HXItemProxy::SetCategory(const std::string& category) {
    OperationScope scope(*this);
    Write("Category", Variant(category));
    if (MovesToCategoryLayer()) MoveToCategoryLayer(category);
}

void HXItemProxy::MoveToCategoryLayer(const std::string& category) {
    OperationScope scope(*this);
    const bool editable = CategoryLayerEditable();
    using Placement = std::optional<CLayerSvcs::Placement>;
    const auto placed = TryOr(Placement(), [&] { return Placement(CLayerSvcs::PlacementOf(object_)); });
    if (placed && placed->IsOnCategoryLayer(category, editable)) return;
    const auto layers = LibraryServices::Of(object_)->LayerServicesOf(object_);
    // Outside a smart label the object shows on its own layer, read just now.
    const std::string own = placed && !placed->IsLabel ? placed->Layer : ProxyUtilities::LayerOf(object_);
    if (CLayerSvcs::IsHighlightLayer(own)) return;
    RequireObject(layers, ClassName()).SetCategoryLayerForObject(object_, category, editable, placed);
}

void HXItemProxy::ChangeServerId(const std::string& newId, HXContext& context, bool removeNewWhenOldEmpty) {
    OperationScope scope(*this);
    TrapWith(
        false,
        [&] {
            const std::string old = ServerId();
            if (newId == old) return true;
            // The path is read before anything changes: a failing read must not leave the item
            // carrying a reference its drawing's map does not know.
            const std::string path = newId.empty() ? std::string() : ProxyUtilities::RUZPath(object_);
            if (!old.empty()) context.RemoveItemFromDocumentMap(old);
            if (old.empty() && removeNewWhenOldEmpty && !newId.empty()) context.RemoveItemFromDocumentMap(newId);
            SetServerId(newId);
            if (!newId.empty() && !context.AddItemToDocumentMap(newId, path))
                throw AutomationError(AutomationErrors::LibraryError, ClassName(),
                                      "Failed to change server id " + old + " to " + newId);
            return true;
        },
        [&](const AutomationError& error) {
            const std::string where = ChangeServerIdContext();
            ReportTrappedError(error, where);
            // The report names the procedure; the user needs to know which item the server can no
            // longer reach.
            TraceLog::Instance().LogWarning(where + ": the item of server id " + newId + " is not in its drawing's map");
        });
}

std::string HXItemProxy::ReadStateContext() const { return std::string(ClassName()) + "::ReadState"; }
std::string HXItemProxy::WriteStateContext() const { return std::string(ClassName()) + "::WriteState - " + step_; }
std::string HXItemProxy::ChangeServerIdContext() const { return std::string(ClassName()) + "::ChangeServerId"; }

bool HXItemProxy::ReadState(const Variant& persistState, const Variant& contextValue) {
    OperationScope scope(*this);
    step_.clear();
    return Trap([this] { return ReadStateContext(); }, false, [&] {
        const auto element = XML_Utilities::NodeFromVariant(persistState);
        const auto context = QueryInterface<HXContext>(contextValue.ToObject());
        RequireObject(context, ClassName());
        const XmlNodeObject& node = RequireObject(element, ClassName());
        // The newest word on the item: it waits only for what this read finds missing, neither for
        // what an earlier element of it (one the user deleted since, when this constructs it again)
        // was kept for, here or from an earlier message, nor past what the user did to it before.
        if (WaitingHangs* waiting = context->WaitingForOwners()) {
            const std::string reference = XML_IO::getAttributeAsString(node.Node, XML_DTD.sServerId);
            waiting->Forget(reference);
            context->ForgetLoose(reference);
        }
        const bool read = ReadItem(node, context);
        // An item that could not take its reference is one the server can never reach: not applied.
        const std::string reference = XML_IO::getAttributeAsString(node.Node, XML_DTD.sServerId);
        return read && (reference.empty() || ServerId() == reference);
    });
}

bool HXItemProxy::ReadItem(const XmlNodeObject& element, const std::shared_ptr<HXContext>& context) {
    return StandardReadSteps(element, context);
}

bool HXItemProxy::StandardReadSteps(const XmlNodeObject& element, const std::shared_ptr<HXContext>& context) {
    ChangeServerId(XML_IO::getAttributeAsString(element.Node, XML_DTD.sServerId), *context);
    ReadKindState(element, context);
    ReadCategory(element.Node);
    ReadParts(element, context);
    return true;
}

// Only a spelled-out false leaves the flag alone; any other text sets it.
bool HXItemProxy::MarksUp(pugi::xml_node element) {
    const std::string trimmed = TrimBlanks(XML_IO::getAttributeAsString(element, XML_DTD.sMarkUp));
    return !trimmed.empty() && ToLowerAscii(trimmed) != "false";
}

// The system layers are the library's own (pending, highlight, compare, the non-editable twins): an
// item put on one by its category would be shown, locked or cleared as what the layer is for, and a
// highlight layer keeps what it holds. Only a mark-up item belongs on the mark-up layer.
void HXItemProxy::ReadCategory(pugi::xml_node element) {
    const std::string category = XML_IO::getAttributeAsString(element, XML_DTD.sCategory);
    if (CLayerSvcs::IsSystemLayer(category) && !(CLayerSvcs::IsMarkupLayer(category) && MarksUp(element))) {
        TraceLog::Instance().LogWarning(std::string(ClassName()) + "::ReadCategory: the category " + category +
                                        " of server id " + ServerId() +
                                        " names a system layer; the item keeps its category and layer");
        return;
    }
    SetCategory(category.empty() ? kDefaultCategory : category);
}

// A new path that cannot be read leaves the entry at the old one: the report names the item, so that
// the user can tell which one the server may no longer reach. The reading goes on.
void HXItemProxy::FollowInDocumentMap(HXContext& context) {
    const std::string serverId = ServerId();
    if (serverId.empty()) return;
    TrapWith(
        false,
        [&] { return context.ChangeItemOnDocumentMap(serverId, ProxyUtilities::RUZPath(RUZobject())); },
        [&](const AutomationError& error) { ReportTrappedError(error, "FollowInDocumentMap", " - ServerId = " + serverId); });
}

void HXItemProxy::ReadRepresentedObjFlags(pugi::xml_node element, bool editableLeniently) {
    const auto text = [&](const char* name) {
        const std::string value = XML_IO::getAttributeAsString(element, name);
        return Variant(value.empty() ? std::string("TRUE") : value);
    };
    const auto flag = [&](const char* name) { return text(name).ToBoolean(); };
    SetIsRepresentedObjEditable(editableLeniently ? StringUtilities::StringToBoolean(text(XML_DTD.sIsRepresentedObjEditable))
                                                  : flag(XML_DTD.sIsRepresentedObjEditable));
    SetIsRepresentedObjConnectable(flag(XML_DTD.sIsRepresentedObjConnectable));
}

// Each part is handled as its own message element of the same kind as the one that brought it, inside
// the handler of the item that holds it. Parts nested beyond the limit are refused whole, so a message
// nested without end is reported once instead of exhausting the stack.
void HXItemProxy::ReadParts(const XmlNodeObject& element, const std::shared_ptr<HXContext>& context, std::string* step,
                            const std::function<void(const std::shared_ptr<IHXObject>&, pugi::xml_node)>& modified) {
    const auto mark = [&](const char* text) {
        if (step) *step = text;
    };
    const pugi::xml_node parts = element.Node.child(XML_DTD.sParts);
    if (!parts) return;
    const size_t depth = context->PartsDepth();
    if (depth + 1 >= kMaxNestingLevels)
        XML_IO::RaiseXMLError(*XML_IO::GetXMLError(XML_IO::kObjectNotFoundCode),
                              "Parts nested deeper than " + std::to_string(kMaxNestingLevels) + " levels in ServerId = " +
                                  ServerId());
    context->SetPartsDepth(depth + 1);
    ScopeGuard back([&] { context->SetPartsDepth(depth); });
    mark("Get first child element");
    for (pugi::xml_node child = XML_IO::FirstChildElement(parts); child; child = XML_IO::NextSiblingElement(child)) {
        mark("Select case");
        const auto part = std::make_shared<XmlNodeObject>(element.Owner, child);
        switch (context->State()) {
        case ContextState::Construct:
            mark("Parts Construct");
            XML_IO::OnConstruct(context, part);
            break;
        case ContextState::Modify: {
            mark("Parts Modify");
            const auto proxy = XML_IO::OnModify(context, part);
            if (modified && proxy) modified(proxy, child);
            break;
        }
        case ContextState::Delete:
            mark("Parts Delete");
            XML_IO::OnDelete(context, part);
            break;
        default: break;
        }
        // An item of ten thousand parts is as long as a drawing: what its parts found is not kept
        // without bound either.
        OperationLookups::BetweenElements();
    }
}

// A walk the engine fails refuses nothing: the glue that follows meets the same engine and reports it.
bool HXItemProxy::RefusesToHangOnItself(AttachData& record) {
    if (!TryOr(false, [&] { return record.HangsOn(object_); })) return false;
    ReportTrappedError(AutomationError(AutomationErrors::LibraryError, ClassName(),
                                       "The item " + ServerId() + " cannot hang on itself or on one of its own parts"),
                       ReadStateContext());
    record.DropOwner();
    return true;
}

// A record without a reference names no owner to hang on or wait for: drawn loose, the item would
// be sent back without it, so the server's element is refused whole, whatever the kind. An owner
// the message changes further on is waited for too: placed against it as it stands, the item would
// end where that change drags it, not where the message puts it.
bool HXItemProxy::WaitsForOwner(AttachData& record, const XmlNodeObject& element, HXContext& context) {
    if (record.ServerReference.empty())
        throw AutomationError(AutomationErrors::LibraryError, "", "Assembly reference has no parent");
    if (record.Owner) {
        const WaitingHangs* waiting = context.WaitingForOwners();
        if (!waiting || !waiting->StillComing(record.ServerReference)) return false;
        record.DropOwner();
    }
    // An owner this client deleted since the element was written: loose by the user's word.
    if (context.DeletionSent(record.ServerReference)) return true;
    WaitFor(record.ServerReference, element, context, OwnerNotDrawnWarning(record.ServerReference));
    return true;
}

void HXItemProxy::WaitFor(const std::string& awaited, const XmlNodeObject& element, HXContext& context,
                          const std::string& warning) {
    Await({ServerId(), awaited, XmlText(element.Node), warning}, context);
}

void HXItemProxy::Await(WaitingHangs::Item item, HXContext& context) {
    WaitingHangs* waiting = context.WaitingForOwners();
    if (!waiting || item.ServerReference.empty() || item.Element.empty()) {
        TraceLog::Instance().LogWarning(item.Warning);
        return;
    }
    waiting->Wait(std::move(item));
}

// Written while the owner is still drawn: read again, the element hangs the item where it hung.
WaitingHangs::Item HXItemProxy::LosingOwner(const std::string& owner) {
    OperationScope scope(*this);
    const std::string item = TryOr(std::string(), [&] { return ServerId(); });
    const std::shared_ptr<IHXObject> self = shared_from_this();
    const auto element = XML_IO::WrittenAlone(self, false);
    return {item, owner, element ? XmlText(element->Node) : std::string(), OwnerNotDrawnWarning(owner)};
}

void HXItemProxy::KeepLooseOwner(pugi::xml_node element, bool loose, HXContext& context) {
    const pugi::xml_node reference = element.child(XML_DTD.sAssemblyReference);
    const bool kept = loose && !context.DeletionSent(reference.attribute(XML_DTD.sServerId).value());
    if (const auto set = ItemSet()) HXCnst::WriteOptionalText(set, HXCnst::kLooseOwner, kept ? XmlText(reference) : "");
}

bool HXItemProxy::KeepsLooseReferenceTo(const std::string& awaited) {
    const auto set = ItemSet();
    const std::string kept = set ? HXCnst::ReadOptionalText(set, HXCnst::kLooseOwner) : "";
    const XmlDocumentPtr reference = kept.empty() ? nullptr : ParseXml(kept);
    return reference && XML_IO::getAttributeAsString(reference->document_element(), XML_DTD.sServerId) == awaited;
}

void HXItemProxy::KeepLooseReference(pugi::xml_node element, const std::string& awaited) {
    const pugi::xml_node reference = element.child(XML_DTD.sAssemblyReference);
    if (awaited.empty() || reference.attribute(XML_DTD.sServerId).value() != awaited) return;
    if (const auto set = ItemSet()) HXCnst::WriteOptionalText(set, HXCnst::kLooseOwner, XmlText(reference));
}

void HXItemProxy::ClearLooseOwner() {
    if (const auto set = ItemSet()) HXCnst::WriteOptionalText(set, HXCnst::kLooseOwner, "");
}

void HXItemProxy::WriteLooseOwner(pugi::xml_node element, bool hung) {
    if (hung) return ClearLooseOwner();
    const auto set = ItemSet();
    const std::string kept = set ? HXCnst::ReadOptionalText(set, HXCnst::kLooseOwner) : "";
    if (kept.empty()) return;
    if (const XmlDocumentPtr reference = ParseXml(kept)) element.append_copy(reference->document_element());
}

std::string HXItemProxy::OwnerNotDrawnWarning(const std::string& owner) {
    const std::string item = TryOr(std::string(), [&] { return ServerId(); });
    return std::string(ClassName()) + "::ReadState: the item " + item + " hangs on " + owner +
           ", which is not drawn: it stays loose";
}

void HXItemProxy::WarnPartsNotApplied(const XmlNodeObject& element, const HXContext& context) {
    const pugi::xml_node parts = element.Node.child(XML_DTD.sParts);
    if (!parts) return;
    const char* handler = context.State() == ContextState::Modify   ? "OnModify"
                          : context.State() == ContextState::Delete ? "OnDelete"
                                                                    : "OnConstruct";
    for (pugi::xml_node child = XML_IO::FirstChildElement(parts); child; child = XML_IO::NextSiblingElement(child))
        XML_IO::WarnNotApplied(handler, child);
}

bool HXItemProxy::WriteState(Variant& persistState, bool recurse) {
    OperationScope scope(*this);
    Step("Get XML node");
    return TrapWith(
        false,
        [&] {
            const auto element = XML_IO::XMLDomNodeFromVariant(persistState, XML_DTD.sAnnotationElement);
            const pugi::xml_node node = RequireObject(element, ClassName()).Node;
            Step("Write server and client ids");
            XML_IO::AddReferenceAttribute(node, ProxyUtilities::RUZPath(object_), ServerId());
            const std::string category = Category();
            if (!category.empty()) {
                Step("Set category");
                XML_IO::SetAttribute(node, XML_DTD.sCategory, category);
            }
            WriteKindState(node);
            if (recurse && WritesParts()) {
                Step("Write parts");
                WriteParts(*element, recurse);
            }
            XML_IO::VariantToXMLText(std::make_shared<XmlNodeObject>(element->Owner, node.parent()), persistState);
            return true;
        },
        [&](const AutomationError& error) { ReportTrappedError(error, WriteStateContext()); });
}

// Each annotation writes itself into the one `Parts` element, which appears only with a first one.
// Equipment adds the connect points it carries that the server has not drawn yet (a pasted copy's),
// which no annotation walk reaches: a pipe sent ending on them needs them made with their item.
void HXItemProxy::WriteParts(const XmlNodeObject& element, bool recurse) {
    std::shared_ptr<XmlNodeObject> parts;
    const auto write = [&](const std::shared_ptr<IHXAnnotationItem>& part) {
        if (!parts) parts = std::make_shared<XmlNodeObject>(element.Owner, XML_IO::AddElement(element.Node, XML_DTD.sParts));
        Variant target{ObjectPtr(parts)};
        XML_IO::WriteProxyXML(target, part, recurse);
    };
    HXAnnotationAssembly assembly;
    assembly.Initialise(object_);
    while (const auto part = assembly.NextItem()) write(part);
    if (!KindOf(ProxyType()).CarriesConnectPoints) return;
    IHXDwgProxyFactory& factory = RequireObject(RequireObject(GetApplication(), ClassName()).ProxyFactory(), ClassName());
    for (const auto& member : MemberConnectPoints(object_)) {
        const auto point = QueryInterface<IHXAnnotationItem>(factory.NewProxyFromObject(member));
        if (point && point->ServerId().empty()) write(point);
    }
}

bool HXMenuItemProxy::GetContextMenu(ObjectPtr& menu) {
    return Trap(MenuContext(false), false, [&] {
        const auto popUp = ComponentsPort().CreatePopUpMenu();
        RequireObject(popUp, ClassName()).GetPopUpMenu(menu, ContextMenuKind());
        return menu != nullptr;
    });
}

bool HXMenuItemProxy::MenuItemSelected(int32_t id) {
    return Trap(MenuContext(true), false, [&] {
        Editor().RunCommand(id);
        return true;
    });
}

IRuzApplication& HXMenuItemProxy::Editor() {
    return RuzRequire(RuzRequire(RuzRequire(RUZobject()).Application()).RUZApplication());
}
