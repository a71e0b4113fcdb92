#include "messages/XmlOperationHandlers.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "UserServiceInclude/library/HXNames.h"
#include "UserServiceInclude/library/IHXAnnotationItem.h"
#include "UserServiceInclude/library/IHXDwgApp.h"
#include "UserServiceInclude/library/IHXDwgTransaction.h"
#include "annotations/HXDeletedObjectProxy.h"
#include "annotations/HXItemProxy.h"
#include "connectors/ConnectorUtils.h"
#include "connectors/HXConnectorProxy.h"
#include "core/HXAnnotationAssembly.h"
#include "core/HXContext.h"
#include "core/OperationLookups.h"
#include "core/ProxyKinds.h"
#include "core/ProxyUtilities.h"
#include "core/SymbolUtilities.h"
#include "core/SystemFunctions.h"
#include "core/WaitingHangs.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/ScopeGuard.h"
#include "foundation/trace/TraceLog.h"
#include "messages/XmlObjectBuilder.h"
#include "xml/XML_IO.h"
#include "xml/XmlProxyState.h"
#include "xml/XmlReaders.h"

namespace XML_IO {

namespace {

constexpr const char* kSource = "XML_IO";

// Status texts the server gives a drawing; compared exactly, letter case included.
constexpr std::string_view kImportedStatus = "Imported";
constexpr std::string_view kExpandingStatus = "Expanding";
// An expanding drawing's status is "Expanding", a blank and the reference of the awaited object.
constexpr size_t kExpandingPrefixLength = kExpandingStatus.size() + 1;
// The document element's load-mode attribute, which the vocabulary does not hold.
constexpr const char* kIncremental = "Incremental";

struct ElementIds {
    std::string ClientId;
    std::string ServerReference;
};

ElementIds ReadIds(pugi::xml_node element) {
    return {getAttributeAsString(element, XML_DTD.sClientId), getAttributeAsString(element, XML_DTD.sServerId)};
}

std::string IdsText(const ElementIds& ids) {
    return "ServerId = " + ids.ServerReference + ", ClientId = " + ids.ClientId;
}

[[noreturn]] void RaiseObjectNotFound(const ElementIds& ids) {
    RaiseXMLError(*GetXMLError(kObjectNotFoundCode), IdsText(ids));
}

IHXDwgApp& Application(const HXContext& context) { return RequireObject(context.IHXApplication(), kSource); }

IHXDwgProxyFactory& Factory(const HXContext& context) {
    return RequireObject(Application(context).ProxyFactory(), kSource);
}

// A context that works on no drawing has no status to go by.
std::string DocumentStatus(const HXContext& context) {
    const auto document = context.Document();
    return document ? document->StatusText() : std::string();
}

bool IsExpanding(const std::string& status) { return status.starts_with(kExpandingStatus); }

// By server reference; in a reply also by client id, which the server echoes before it has told
// us the reference.
std::shared_ptr<IRuzObject> FindObject(HXContext& context, const ElementIds& ids) {
    auto object = context.FindObjectByServerId(Variant(ids.ServerReference));
    if (!object && context.IsReply()) object = context.FindObjectByClientId(ids.ClientId);
    return object;
}

// The proxy reports its own failure; false when it did.
bool ReadProxyState(IHXObject& proxy, const std::shared_ptr<HXContext>& context,
                    const std::shared_ptr<XmlNodeObject>& element) {
    return proxy.ReadState(Variant(element), Variant(context));
}

void WriteConstructDebugLine(const std::shared_ptr<HXContext>& context) {
    const auto document = RequireObject(context, kSource).Document();
    SystemFunctions::OutputDebugString("OnConstruct context.document - " + RuzRequire(document).name() + "\r\n");
}

// Only these kinds carry an auxiliary text worth keeping; compared exactly.
bool KeepsAuxData(const std::string& typeText) {
    return typeText == kPipeType || typeText == kBubblesType || typeText == kSubflowsheetType;
}

void SetKindTexts(const std::shared_ptr<IHXObject>& proxy, const std::string& typeText, const std::string& auxText) {
    IHXAnnotationItem& item = RequireObject(QueryInterface<IHXAnnotationItem>(proxy), kSource);
    item.SetType(typeText);
    if (KeepsAuxData(typeText)) item.SetAuxData(auxText);
}

// The proxy takes the item off the drawing's id map before the engine object goes. Should the proxy
// fail (it reports why) or the engine refuse the delete, the item stays drawn, so its entry goes
// back: later messages still find it.
void DeleteItem(const std::shared_ptr<HXContext>& context, const std::shared_ptr<IHXObject>& proxy,
                const std::shared_ptr<IRuzObject>& object) {
    IHXAnnotationItem& item = RequireObject(QueryInterface<IHXAnnotationItem>(proxy), kSource);
    const std::string serverId = item.ServerId();
    const std::string clientId = ProxyUtilities::RUZPath(object);
    ScopeGuard restoreEntry([&] {
        if (!serverId.empty()) context->AddItemToDocumentMap(serverId, clientId);
    });
    const auto own = InterfaceCast<HXItemProxy>(proxy);
    if (!(own ? own->OnDelete(*context) : item.OnDelete()))
        throw AutomationError(AutomationErrors::LibraryError, kSource, "The item " + serverId + " could not be deleted");
    object->Delete();
    restoreEntry.Dismiss();
}

// Deleting the object an expanding drawing waits for ends the expansion and clears what waited on
// the pending layer.
void EndExpansionAt(HXContext& context, const std::string& serverReference) {
    const std::string status = DocumentStatus(context);
    if (!IsExpanding(status)) return;
    const std::string awaited = status.size() > kExpandingPrefixLength ? status.substr(kExpandingPrefixLength) : "";
    if (Variant(awaited).ToDouble() != Variant(serverReference).ToDouble()) return;
    context.Document()->SetStatusText("");
    Application(context).ClearPendingObjects();
}

// The context's drawing, as the transaction a single change is sent in.
std::shared_ptr<IHXDwgTransaction> DrawingTransaction(HXContext& context) {
    auto drawing = QueryInterface<IHXDwgTransaction>(Factory(context).NewProxyFromObject(context.Document()));
    RequireObject(drawing, kSource);
    return drawing;
}

// The user deleted the item before the reply gave it its reference: the server is asked to delete
// what it made. A reply without a reference says the server made nothing.
void SendDeletion(HXContext& context, const std::string& serverReference, int32_t type) {
    if (serverReference.empty()) return;
    auto record = std::make_shared<HXDeletedObjectProxy>();
    record->InitialiseFromReference(serverReference, type);
    DrawingTransaction(context)->DeleteObject(record);
}

// Whether the element is of a kind that goes with its owner (ProxyKinds, GoesWithOwner: a pipe's
// arrow) and hangs on one the user deleted since the server's latest element of it.
bool GoesWithDeletedOwner(HXContext& context, pugi::xml_node node, int32_t type) {
    const char* owner = node.child(XML_DTD.sAssemblyReference).attribute(XML_DTD.sServerId).value();
    return *owner && KindOf(type).GoesWithOwner && context.UsersWordOn(owner) == HXAnnotationMap::UsersWord::Deleted;
}

// What goes with an item the user deleted before it came (a later batch of the open) goes with it,
// as it would have had it been drawn: a pipe's connect points, noted by the pipe's loose ends, and
// whatever the kinds table says goes with its owner. The server is told, and it is not drawn.
bool GoneWithDeletedItem(HXContext& context, pugi::xml_node node) {
    const ElementIds ids = ReadIds(node);
    if (ids.ServerReference.empty()) return false;
    std::string typeText, auxText;
    const bool noted = context.TakeDeletedBeforeDrawn(ids.ServerReference);
    if (!noted && !node.child(XML_DTD.sAssemblyReference)) return false;
    const int32_t type = ProxyTypeFromXML(node, typeText, auxText);
    if (!noted && !GoesWithDeletedOwner(context, node, type)) return false;
    SendDeletion(context, ids.ServerReference, type);
    return true;
}

// What the server made among the parts of an item the user deleted before the reply: its connect
// points went with it; every other part is answered by its own element, deleted too when the user
// deleted it, or given its reference when it is still drawn.
void AnswerPartsOfDeleted(const std::shared_ptr<HXContext>& context, const std::shared_ptr<XmlNodeObject>& element) {
    for (const pugi::xml_node part : element->Node.child(XML_DTD.sParts).children()) {
        std::string typeText, auxText;
        const int32_t type = ProxyTypeFromXML(part, typeText, auxText);
        if (!KindOf(type).ConnectPoint) {
            OnModify(context, std::make_shared<XmlNodeObject>(element->Owner, part));
            continue;
        }
        const ElementIds ids = ReadIds(part);
        context->TakeBeforeReply(ids.ClientId);
        SendDeletion(*context, ids.ServerReference, type);
    }
}

// A reply that gives a new item the reference another item is drawn under: read into that one, the
// element would overwrite it while the new item waits for a reference for good. Refused whole.
void RequireOneItemPerReference(HXContext& context, const ElementIds& ids, const std::shared_ptr<IRuzObject>& drawn) {
    if (!context.IsReply() || ids.ClientId.empty()) return;
    const auto named = context.FindObjectByClientId(ids.ClientId);
    if (named && named != drawn)
        RaiseXMLError(*GetXMLError(kObjectNotFoundCode), IdsText(ids) + ": the reference is another item's");
}

// The references a reply gives, by the client id each answers, through the element and its parts.
std::unordered_map<std::string, std::string> ReferencesGiven(pugi::xml_node reply) {
    std::unordered_map<std::string, std::string> given;
    VisitXmlTree(reply, [&](pugi::xml_node node) {
        const char* clientId = node.attribute(XML_DTD.sClientId).value();
        const char* reference = node.attribute(XML_DTD.sServerId).value();
        if (*clientId && *reference) given.emplace(clientId, reference);
    });
    return given;
}

// The user changed the item before the reply came: the reply gives it its reference, then the
// user's state is read back over the reply's and sent, so that neither side loses the change. That
// state was written before the reply named the item's new parts: each element, and each reference
// to one, that names by client id alone what the reply named takes its reference, or reading it
// back would take the part's reference away and the change would send it as new.
void KeepUsersEdit(const std::shared_ptr<HXContext>& context, const std::shared_ptr<IHXObject>& proxy,
                   const std::shared_ptr<XmlNodeObject>& users, pugi::xml_node reply, const std::string& serverReference) {
    if (!users || serverReference.empty()) return;
    SetAttribute(users->Node, XML_DTD.sServerId, serverReference, true);
    const auto given = ReferencesGiven(reply);
    VisitXmlTree(users->Node, [&](pugi::xml_node node) {
        const auto found = given.find(node.attribute(XML_DTD.sClientId).value());
        if (found != given.end() && !*node.attribute(XML_DTD.sServerId).value())
            SetAttribute(node, XML_DTD.sServerId, found->second, true);
    });
    ReadProxyState(*proxy, context, users);
    DrawingTransaction(*context)->ModifyObject(proxy);
}

// A reply that finds an item by its client id but names no reference would take the item's off it
// and off the drawing's map, half applied (a swap made, what hangs on it loose, the server's next
// message finding nothing): the element is refused whole before any of it is read, named once.
bool TakesReferenceAway(const std::shared_ptr<IHXObject>& proxy, const ElementIds& ids) {
    if (!ids.ServerReference.empty()) return false;
    const auto item = QueryInterface<IHXAnnotationItem>(proxy);
    const std::string kept = item ? TryOr(std::string(), [&] { return item->ServerId(); }) : std::string();
    if (kept.empty()) return false;
    TraceLog::Instance().LogWarning(ErrorContext(
        "OnModify", "not applied: " + IdsText(ids) + " names no server reference; the item keeps " + kept));
    return true;
}

// The reply named the item by the client id it was sent under: the changes that waited for it are
// ready to go once the reply is applied (SendChangesThatAwaitedReplies).
void ReplyCame(HXContext& context, const std::string& clientId) {
    if (clientId.empty()) return;
    if (AwaitedReplies* awaited = context.Awaited()) awaited->Came(clientId);
}

// An item of the server's whose change named by client id an item awaiting its reply waited for
// it (AwaitedReplies::Hold); a reply naming the item by reference keeps that change as it would a
// new item's.
std::optional<HXAnnotationMap::BeforeReply> EditedWhileItsOwnerAwaited(HXContext& context,
                                                                       const std::shared_ptr<IRuzObject>& object) {
    if (!context.NotedBeforeReply()) return std::nullopt;
    return context.TakeBeforeReply(ProxyUtilities::RUZPath(object));
}

// The user's state names by client id alone an item whose own reply has not come (an arrow moved onto
// a half of a split the server has not answered yet): read back now, it would hang on nothing, and
// the reply's state would undo the user's. The item takes its reference alone; its state stays the
// user's and goes once that reply has come (SendChangesThatAwaitedReplies).
bool KeepsUsersStateForLaterReply(HXContext& context, const std::shared_ptr<IHXObject>& proxy, const XmlNodeObject& users,
                                  pugi::xml_node reply,
                                  const std::string& serverReference) {
    AwaitedReplies* awaited = context.Awaited();
    if (!awaited || serverReference.empty()) return false;
    const auto given = ReferencesGiven(reply);
    std::vector<std::string> named;
    VisitXmlTree(users.Node, [&](pugi::xml_node node) {
        const std::string clientId = node.attribute(XML_DTD.sClientId).value();
        if (!clientId.empty() && !*node.attribute(XML_DTD.sServerId).value() && !given.contains(clientId) &&
            awaited->Awaits(clientId))
            named.push_back(clientId);
    });
    if (named.empty()) return false;
    RequireObject(InterfaceCast<HXItemProxy>(proxy), kSource).ChangeServerId(serverReference, context);
    const std::string path = ProxyUtilities::RUZPath(proxy->RUZobject());
    for (const std::string& clientId : named) awaited->Hold(clientId, path);
    context.NoteBeforeReply(path, HXAnnotationMap::BeforeReply::Edited);
    return true;
}

// A construct not applied leaves nothing behind: half an item would be written back broken at its
// first edit. Its entry goes only if it is this object's; what hangs on it waits on.
void Withdraw(HXContext& context, const std::shared_ptr<IHXObject>& proxy) {
    const auto object = TryOr(std::shared_ptr<IRuzObject>(), [&] { return proxy->RUZobject(); });
    if (!object) return;
    const auto item = QueryInterface<IHXAnnotationItem>(proxy);
    const std::string serverId = TryOr(std::string(), [&] { return item ? item->ServerId() : std::string(); });
    if (!serverId.empty() && context.FindObjectByServerId(Variant(serverId)) == object) {
        context.RemoveItemFromDocumentMap(serverId);
        if (WaitingHangs* waiting = context.WaitingForOwners()) waiting->Forget(serverId);
    }
    // The label that holds a hung item goes with it; an item withdrawn by its own read is gone already.
    const auto holder = TryOr(std::shared_ptr<IRuzSmartLabel>(), [&] { return SymbolUtilities::ParentSmartLabel(object); });
    IgnoringFailure([&] { object->Delete(); });
    if (holder) IgnoringFailure([&] { holder->Delete(); });
}

void WarnNotApplied(const char* handler, const std::shared_ptr<XmlNodeObject>& element) {
    XML_IO::WarnNotApplied(handler, element ? element->Node : pugi::xml_node());
}

// A construct that names its kind changes only a drawn item of that kind: read by another kind's proxy it
// would be half applied (a line taking the category of the equipment it was sent as). Kinds one class
// serves (equipment, hold clouds, sheet connectors) read one another's elements.
void RequireSameKind(const std::shared_ptr<IRuzObject>& object, pugi::xml_node element) {
    if (!element.child(XML_DTD.sSubClass)) return;
    std::string typeText, auxText;
    const ProxyKind& sent = KindOf(ProxyTypeFromXML(element, typeText, auxText));
    if (sent.Class == ServedBy::Nothing || sent.Class == KindOf(ProxyTypeOfObject(object)).Class) return;
    RaiseXMLError(*GetXMLError(kKindChangeRefused), "ServerId = " + ReadIds(element).ServerReference + " is drawn as another kind");
}

// A construct of a reference already drawn changes that object, as a modify would: a second object
// under the reference would leave the map naming one while the other writes to the server as it.
// One of another kind is refused whole.
std::shared_ptr<IHXObject> ConstructOverDrawn(const std::shared_ptr<HXContext>& context,
                                              const std::shared_ptr<XmlNodeObject>& element,
                                              const std::shared_ptr<IRuzObject>& drawn) {
    if (!TrapStep("OnConstruct", [&] { RequireSameKind(drawn, element->Node); })) {
        WarnNotApplied("OnConstruct", element);
        return nullptr;
    }
    TraceLog::Instance().LogWarning(ErrorContext(
        "OnConstruct", "ServerId = " + ReadIds(element->Node).ServerReference + " is drawn already: the element changes it"));
    const auto modify = context->CopyConstructor();
    modify->SetState(ContextState::Modify);
    return OnModify(modify, element);
}

// What the server's delete of an item takes along or leaves behind. What hangs on it waits for an
// item drawn again under its reference, and a pipe ending on one of its connect points (or on it, a
// connect point) for a point drawn again under the point's, each written now, as it stands
// (HXItemProxy::LosingOwner). The connect points it carries go with it, as parts of it; the pipes'
// ends on them are freed where they lie.
struct LeftByDelete {
    std::vector<WaitingHangs::Item> Waits;
    std::vector<std::shared_ptr<IHXAnnotationItem>> Parts;
    std::vector<std::pair<std::shared_ptr<IRuzConnector>, std::shared_ptr<IRuzObject>>> FreedEnds;  // pipe, point
};

void PipesLosing(HXContext& context, LeftByDelete& left, const std::shared_ptr<IRuzObject>& point, const std::string& reference) {
    if (reference.empty()) return;  // a point the server never drew is no end it keeps
    for (const auto& pipe : ConnectorUtils::EndingOn(point)) {
        if (const auto own = InterfaceCast<HXItemProxy>(Factory(context).NewProxyFromObject(pipe)))
            left.Waits.push_back(own->LosingOwner(reference));
        left.FreedEnds.emplace_back(pipe, point);
    }
}

LeftByDelete WhatHangsOn(HXContext& context, IHXAnnotationItem& owner) {
    LeftByDelete left;
    const auto object = owner.RUZobject();
    const std::string reference = owner.ServerId();
    const ProxyKind& kind = KindOf(owner.ProxyType());
    if (kind.ConnectPoint) PipesLosing(context, left, object, reference);
    std::vector<std::shared_ptr<HXItemProxy>> hung;
    HXAnnotationAssembly assembly;
    assembly.Initialise(object);
    while (const auto item = assembly.NextItem()) {
        if (KindOf(item->ProxyType()).ConnectPoint) {
            left.Parts.push_back(item);
            PipesLosing(context, left, item->RUZobject(), item->ServerId());
        } else if (const auto own = InterfaceCast<HXItemProxy>(item)) {
            hung.push_back(own);
        }
    }
    if (kind.CarriesConnectPoints)
        for (const auto& member : MemberConnectPoints(object))
            if (const auto point = QueryInterface<IHXAnnotationItem>(Factory(context).NewProxyFromObject(member)))
                PipesLosing(context, left, member, point->ServerId());
    for (const auto& item : hung) left.Waits.push_back(item->LosingOwner(reference));
    return left;
}

// Left loose by the server's delete of what it awaits, the item keeps the reference it lost, as one
// read loose does, then waits for an item drawn again under it.
void AwaitOwnerDrawnAgain(HXContext& context, WaitingHangs::Item item) {
    const auto object = context.FindObjectByServerId(Variant(item.ServerReference));
    const auto proxy = object ? InterfaceCast<HXItemProxy>(Factory(context).NewProxyFromObject(object)) : nullptr;
    const XmlDocumentPtr element = proxy ? ParseXml(item.Element) : nullptr;
    if (element) IgnoringFailure([&] { proxy->KeepLooseReference(element->document_element(), item.Awaited); });
    HXItemProxy::Await(std::move(item), context);
}

// The parts go once their item has: a part that will not go is reported and left drawn.
void DeleteWhatWentWith(const std::shared_ptr<HXContext>& context, const LeftByDelete& left) {
    for (const auto& freed : left.FreedEnds) IgnoringFailure([&] { ConnectorUtils::FreeEndsOn(*freed.first, freed.second); });
    for (const auto& part : left.Parts)
        TrapStep("XML_IO::OnDelete()", [&] {
            const auto object = part->RUZobject();
            const std::string reference = part->ServerId();
            const auto holder = TryOr(std::shared_ptr<IRuzSmartLabel>(), [&] { return SymbolUtilities::ParentSmartLabel(object); });
            DeleteItem(context, QueryInterface<IHXObject>(part), object);
            if (holder) IgnoringFailure([&] { holder->Delete(); });
            if (WaitingHangs* waiting = context->WaitingForOwners()) waiting->Forget(reference);
        });
}

// What hung on the pipe the server split hangs on the half it lies on, where it was, as after the
// user's split. One a half's own element hung keeps that; with a half not drawn, what hung waits on
// for the pipe's reference, to be named at the end if nothing is drawn under it.
void HangOnHalves(HXContext& context, std::vector<WaitingHangs::Item> hung, pugi::xml_node first, pugi::xml_node second) {
    if (hung.empty()) return;
    const auto firstHalf = InterfaceCast<IRuzConnector>(FindObject(context, ReadIds(first)));
    const auto secondHalf = InterfaceCast<IRuzConnector>(FindObject(context, ReadIds(second)));
    std::vector<std::shared_ptr<IRuzSmartLabel>> labels;
    for (WaitingHangs::Item& item : hung) {
        const auto label = SymbolUtilities::HangingLabel(context.FindObjectByServerId(Variant(item.ServerReference)));
        if (!label || label->TargetCount() > 0) continue;
        if (firstHalf && secondHalf)
            labels.push_back(label);
        else
            AwaitOwnerDrawnAgain(context, std::move(item));
    }
    if (!labels.empty()) HXConnectorProxy::RehangOnHalves(labels, firstHalf, secondHalf);
}

// A split of a pipe is applied whole or not at all: XML error 11 before anything is deleted when a
// half is missing or names a reference another object is drawn under. A half may keep the split
// pipe's reference. A half in a reply is found by its client id first: drawn under its reference
// already, it is that same object when the reply comes again.
void RequireSplitApplies(HXContext& context, pugi::xml_node split, pugi::xml_node first, pugi::xml_node second) {
    const std::string pipe = ReadIds(split).ServerReference;
    for (const pugi::xml_node half : {first, second}) {
        if (!half) RaiseXMLError(*GetXMLError(kObjectNotFoundCode), "The split of " + pipe + " lacks a half");
        const ElementIds ids = ReadIds(half);
        if (ids.ServerReference == pipe) continue;  // the half that keeps the pipe's reference
        const auto drawn = DrawnUnder(context, half);
        if (drawn && !(context.IsReply() && context.FindObjectByClientId(ids.ClientId) == drawn))
            RaiseXMLError(*GetXMLError(kObjectNotFoundCode),
                          "The split of " + pipe + " names " + ids.ServerReference + ", which is drawn already");
    }
}

// Delivered again: each half is drawn under its own reference, and the pipe is gone or is the half
// that kept its reference.
bool SplitAlready(HXContext& context, pugi::xml_node split, pugi::xml_node first, pugi::xml_node second) {
    const auto firstHalf = first ? DrawnUnder(context, first) : nullptr;
    const auto secondHalf = second ? DrawnUnder(context, second) : nullptr;
    if (!firstHalf || !secondHalf || firstHalf == secondHalf) return false;
    const auto pipe = DrawnUnder(context, split);
    return !pipe || pipe == firstHalf || pipe == secondHalf;
}

}  // namespace

std::shared_ptr<IRuzObject> DrawnUnder(HXContext& context, pugi::xml_node element) {
    if (!element || std::string_view(element.name()) == XML_DTD.sDocument || !context.HasDocumentMap()) return nullptr;
    const std::string reference = ReadIds(element).ServerReference;
    return reference.empty() ? nullptr : context.FindObjectByServerId(Variant(reference));
}


// A handler's report names its context only; this line names the element it could not apply, so
// that the user can tell which item of the message is missing or stale.
void WarnNotApplied(std::string_view handler, pugi::xml_node element) {
    const ElementIds ids = element ? ReadIds(element) : ElementIds{};
    TraceLog::Instance().LogWarning(ErrorContext(handler, "not applied: " + IdsText(ids)));
}

std::shared_ptr<IHXObject> OnConstruct(const std::shared_ptr<HXContext>& context,
                                       const std::shared_ptr<XmlNodeObject>& element) {
    OperationLookups::Scope lookups;  // one element, parts included
    if (context && element)
        if (const auto drawn = DrawnUnder(*context, element->Node)) return ConstructOverDrawn(context, element, drawn);
    if (context && element && GoneWithDeletedItem(*context, element->Node)) return nullptr;
    constexpr const char* kContext = "OnConstruct";
    std::shared_ptr<IHXObject> proxy;
    bool read = false;
    const bool applied = TrapStep(kContext, [&] {
        proxy = ConstructObjectFromXML(context, RequireObject(element, kSource).Node);
        // The line is for whoever watches the debugger; failing to name the drawing must not leave
        // the new object without its state.
        TrapStep(kContext, [&] { WriteConstructDebugLine(context); });
        // A connect point's read answers False however it went; its own record names the element.
        if (proxy) read = ReadProxyState(*proxy, context, element) || KindOf(proxy->ProxyType()).ConnectPoint;
    });
    // The builder and the proxy report why they failed, but not which element.
    if (applied && read) return proxy;
    WarnNotApplied(kContext, element);
    // A drawing stays: its items are the server's to send again.
    if (!proxy || KindOf(proxy->ProxyType()).Drawn == DrawnAs::Drawing) return proxy;
    if (context) Withdraw(*context, proxy);
    return nullptr;
}

std::shared_ptr<IHXObject> OnModifyDocument(const std::shared_ptr<HXContext>& context,
                                            const std::shared_ptr<XmlNodeObject>& element) {
    std::shared_ptr<IHXObject> result;
    TrapStep("XML_IO::OnModifyDocument()", [&] {
        HXContext& ctx = RequireObject(context, kSource);
        const pugi::xml_node node = RequireObject(element, kSource).Node;
        const ElementIds ids = ReadIds(node);
        const std::string reference = ids.ServerReference + " " + getAttributeAsString(node, XML_DTD.sStatus) + " " +
                                      getAttributeAsString(node, kIncremental);
        const auto opened = RequireObject(Application(ctx).Drawings(), kSource).OpenDrawing(Variant(reference));
        // A batched open gives no drawing yet; a reply can still name the one it answers by client id.
        auto document = opened ? opened->RUZobject() : nullptr;
        if (!document && ctx.IsReply()) document = ctx.FindObjectByClientId(ids.ClientId);
        std::shared_ptr<IHXObject> proxy;
        if (document) {
            ctx.SetDocument(RuzAs<IRuzDocument>(document));
            proxy = Factory(ctx).NewProxyFromObject(document);
        }
        if (!proxy) RaiseObjectNotFound(ids);
        ReadProxyState(*proxy, context, element);
        result = proxy;
    });
    return result;
}

std::shared_ptr<IHXObject> OnModify(const std::shared_ptr<HXContext>& context,
                                    const std::shared_ptr<XmlNodeObject>& element) {
    OperationLookups::Scope lookups;  // one element, parts included
    std::string typeText, auxText;
    const int32_t type = ProxyTypeFromXML(element ? element->Node : pugi::xml_node(), typeText, auxText);
    if (KindOf(type).Drawn == DrawnAs::Drawing) return OnModifyDocument(context, element);

    std::shared_ptr<IHXObject> result;
    bool missing = false;
    const bool applied = TrapStep("XML_IO::OnModify()", [&] {
        HXContext& ctx = RequireObject(context, kSource);
        const pugi::xml_node node = RequireObject(element, kSource).Node;
        const ElementIds ids = ReadIds(node);
        // Deleted by the user since the change this answers was sent, its Delete on its way: drawn
        // again, it would stay on this side alone and go back to the server at the next edit. The
        // server's own change of it crossed that Delete, which is no fault.
        if (ctx.DeletionSent(ids.ServerReference)) {
            if (!ctx.IsReply())
                TraceLog::Instance().Trace("XML_IO::OnModify: " + IdsText(ids) + " is not changed: this client deleted it");
            return;
        }
        // Gone by the user's hand, the object is not looked for: a path that resolves to nothing is
        // reported as a fault.
        auto beforeReply = ctx.IsReply() ? ctx.TakeBeforeReply(ids.ClientId) : std::nullopt;
        if (ctx.IsReply()) ReplyCame(ctx, ids.ClientId);
        if (beforeReply == HXAnnotationMap::BeforeReply::Deleted) {
            SendDeletion(ctx, ids.ServerReference, type);
            return AnswerPartsOfDeleted(context, element);
        }
        std::shared_ptr<IHXObject> proxy;
        if (const auto object = FindObject(ctx, ids)) {
            RequireOneItemPerReference(ctx, ids, object);
            proxy = Factory(ctx).NewProxyFromObject(object);
            if (ctx.IsReply() && !beforeReply) beforeReply = EditedWhileItsOwnerAwaited(ctx, object);
        } else if (!ctx.IsReply()) {
            missing = true;
            RaiseObjectNotFound(ids);
        } else if (DocumentStatus(ctx) != kImportedStatus)
            proxy = ConstructObjectFromXML(context, node);
        if (!proxy) return;
        if (TakesReferenceAway(proxy, ids)) return;

        const auto users = beforeReply ? WrittenAlone(proxy, true) : nullptr;
        if (users && KeepsUsersStateForLaterReply(ctx, proxy, *users, node, ids.ServerReference)) {
            result = proxy;
            return;
        }
        ReadProxyState(*proxy, context, element);
        KeepUsersEdit(context, proxy, users, node, ids.ServerReference);
        if (IsExpanding(DocumentStatus(ctx))) RuzRequire(proxy->RUZobject()).SetLayer(HXNames::PendingLayer);
        result = proxy;
        if (KindOf(type).HasKindTexts) SetKindTexts(proxy, typeText, auxText);
    });
    // The error of an item not found names it already.
    if (!applied && !missing) WarnNotApplied("OnModify", element);
    return result;
}

bool OnDelete(const std::shared_ptr<HXContext>& context, const std::shared_ptr<XmlNodeObject>& element) {
    OperationLookups::Scope lookups;  // one element, parts included
    bool deleted = false;
    const bool applied = TrapStep("XML_IO::OnDelete()", [&] {
        HXContext& ctx = RequireObject(context, kSource);
        const ElementIds ids = ReadIds(RequireObject(element, kSource).Node);
        const auto object = FindObject(ctx, ids);
        const auto proxy = object ? Factory(ctx).NewProxyFromObject(object) : nullptr;
        bool closedOwnDrawing = false;
        if (!proxy) {
            // Gone by the user's hand, its deletion sent: this is the server's word that it holds.
            if (ctx.TakeDeletionSent(ids.ServerReference))
                TraceLog::Instance().Trace("XML_IO::OnDelete: " + IdsText(ids) + " is deleted already: this client deleted it");
            else
                TraceLog::Instance().LogWarning(ErrorContext("OnDelete", "unable to find object " + IdsText(ids)));
        } else if (IsRuzDocumentType(object->Type())) {
            // A drawing is closed, never saved: its contents are the server's.
            RuzAs<IRuzDocument>(object)->Close(false);
            closedOwnDrawing = object == ctx.Document();
            deleted = true;
        } else {
            auto left = WhatHangsOn(ctx, RequireObject(QueryInterface<IHXAnnotationItem>(proxy), kSource));
            DeleteItem(context, proxy, object);
            deleted = true;
            DeleteWhatWentWith(context, left);
            // Deleted by the server, it waits no longer, here or as left loose by an earlier message;
            // what hung on it waits for it instead.
            if (WaitingHangs* waiting = ctx.WaitingForOwners()) waiting->Forget(ids.ServerReference);
            ctx.ForgetLoose(ids.ServerReference);
            for (WaitingHangs::Item& item : left.Waits) AwaitOwnerDrawnAgain(ctx, std::move(item));
        }
        // A drawing just closed has no expansion left to end.
        if (!closedOwnDrawing) EndExpansionAt(ctx, ids.ServerReference);
    });
    if (!applied) WarnNotApplied("OnDelete", element);
    return deleted;
}

std::shared_ptr<IHXObject> OnConstructOrModify(const std::shared_ptr<HXContext>& context,
                                               const std::shared_ptr<XmlNodeObject>& element) {
    return RequireObject(context, kSource).IsReply() ? OnModify(context, element) : OnConstruct(context, element);
}

// What hung on the pipe is taken from its waits before the halves are built: a half that keeps the
// pipe's reference would otherwise take it all, wherever it lies.
void OnSplit(const std::shared_ptr<HXContext>& context, const std::shared_ptr<XmlNodeObject>& split,
             const std::shared_ptr<XmlNodeObject>& first, const std::shared_ptr<XmlNodeObject>& second) {
    HXContext& ctx = RequireObject(context, kSource);
    const pugi::xml_node pipe = RequireObject(split, kSource).Node;
    const int32_t state = ctx.State();
    ScopeGuard restoreState([&] { ctx.SetState(state); });
    // As a construct delivered twice, a split counts once: its halves' elements change them.
    if (SplitAlready(ctx, pipe, RequireObject(first, kSource).Node, RequireObject(second, kSource).Node)) {
        TraceLog::Instance().LogWarning(ErrorContext(
            "OnSplit", "ServerId = " + ReadIds(pipe).ServerReference + " is split already: its halves' elements change them"));
        ctx.SetState(ContextState::Modify);
        OnModify(context, first);
        OnModify(context, second);
        return;
    }
    RequireSplitApplies(ctx, pipe, first->Node, second->Node);
    ctx.SetState(ContextState::Delete);
    OnDelete(context, split);
    const std::string reference = ReadIds(pipe).ServerReference;
    WaitingHangs* waiting = ctx.WaitingForOwners();
    auto hung = waiting && !reference.empty() ? waiting->TakeWaitingFor(reference) : std::vector<WaitingHangs::Item>();
    ctx.SetState(ctx.IsReply() ? ContextState::Modify : ContextState::Construct);
    OnConstructOrModify(context, first);
    OnConstructOrModify(context, second);
    ctx.SetState(state);
    restoreState.Dismiss();
    HangOnHalves(ctx, std::move(hung), first->Node, second->Node);
}

namespace {

// An item deleted while it waited has nothing left to hang.
bool StillDrawn(HXContext& context, const std::string& serverReference) {
    return context.FindObjectByServerId(Variant(serverReference)) != nullptr;
}

// An item left loose by an earlier message is read again only while it still names what it awaits:
// since then the user may have glued it elsewhere or deleted it, which the server has been told.
bool StillLooseFor(HXContext& context, const WaitingHangs::Item& item) {
    const auto object = context.FindObjectByServerId(Variant(item.ServerReference));
    const auto proxy = object ? InterfaceCast<HXItemProxy>(Factory(context).NewProxyFromObject(object)) : nullptr;
    return proxy && TryOr(false, [&] { return proxy->KeepsLooseReferenceTo(item.Awaited); });
}

// The user changed the item since the element it waits with: read again as the user left it, which
// still names what it awaits, so that hanging it keeps the place the user gave it.
XmlDocumentPtr UsersState(HXContext& context, const WaitingHangs::Item& item) {
    const auto object = context.FindObjectByServerId(Variant(item.ServerReference));
    const auto written = object ? WrittenAlone(Factory(context).NewProxyFromObject(object), false) : nullptr;
    return written ? ParseXml(XmlText(written->Node)) : nullptr;
}

}  // namespace

void HangItemsWhoseOwnersCame(const std::shared_ptr<HXContext>& context) {
    WaitingHangs* waiting = context ? context->WaitingForOwners() : nullptr;
    if (!waiting) return;
    for (const WaitingHangs::Item& item : waiting->TakeReady()) {
        const auto usersWord = context->UsersWordOn(item.ServerReference);
        // Deleted by the user since, its Delete sent: the server's element for it is moot.
        if (usersWord == HXAnnotationMap::UsersWord::Deleted) continue;
        const XmlDocumentPtr element = usersWord ? UsersState(*context, item) : ParseXml(item.Element);
        if (!element) continue;
        if (item.Earlier) {
            if (!StillLooseFor(*context, item)) continue;
            TraceLog::Instance().Trace("XML_IO::HangItemsWhoseOwnersCame: " + item.ServerReference +
                                       ", left loose by an earlier message, is read again: " + item.Awaited +
                                       " is drawn now");
        }
        // One the user deleted meanwhile, or one its read withdrew (an arrow that could not be laid on
        // its pipe), is named: the server's element for it is not applied.
        if (!StillDrawn(*context, item.ServerReference)) {
            WarnNotApplied("OnModify", element->document_element());
            continue;
        }
        const auto again = context->CopyConstructor();
        again->SetState(ContextState::Modify);
        OnModify(again, std::make_shared<XmlNodeObject>(element, element->document_element()));
        if (!StillDrawn(*context, item.ServerReference)) WarnNotApplied("OnModify", element->document_element());
    }
}

void LeaveWaitingItemsLoose(const std::shared_ptr<HXContext>& context) {
    WaitingHangs* waiting = context ? context->WaitingForOwners() : nullptr;
    if (!waiting) return;
    HangItemsWhoseOwnersCame(context);
    for (WaitingHangs::Item& item : waiting->TakeAll()) {
        if (!StillDrawn(*context, item.ServerReference)) continue;
        // Warned of once: kept for a later message or load that draws what it awaits.
        if (!item.Earlier) TraceLog::Instance().LogWarning(item.Warning);
        context->KeepLoose(std::move(item));
    }
}

void SendChangesThatAwaitedReplies(const std::shared_ptr<HXContext>& context) {
    AwaitedReplies* awaited = context ? context->Awaited() : nullptr;
    if (!awaited) return;
    const std::vector<std::string> ready = awaited->TakeReady();
    if (ready.empty()) return;
    TrapStep("XML_IO::SendChangesThatAwaitedReplies", [&] {
        std::vector<std::shared_ptr<IHXObject>> changed;
        for (const std::string& clientId : ready) {
            if (context->TakeBeforeReply(clientId) != HXAnnotationMap::BeforeReply::Edited) continue;
            const auto object = context->FindObjectByClientId(clientId);
            if (auto proxy = object ? Factory(*context).NewProxyFromObject(object) : nullptr) changed.push_back(std::move(proxy));
        }
        if (changed.empty()) return;
        // What waited together, one edit of the user's, goes together.
        const auto drawing = DrawingTransaction(*context);
        drawing->BeginUpdate();
        const ScopeGuard commit([&] { drawing->CommitUpdate(); });
        for (const auto& proxy : changed) drawing->ModifyObject(proxy);
    });
}

}  // namespace XML_IO
