// The document proxy as the drawing's edit transaction and undo store. The request of an open
// transaction is one "ModifyDoc" document; each recorded change appends its element, which the
// changed proxies fill through their WriteState. The outermost commit sends it without waiting; the
// server's echo comes back later through the workspace's response queue.

#include <algorithm>
#include <string_view>
#include <vector>

#include "UserServiceInclude/library/HXNames.h"
#include "UserServiceInclude/library/IHXDwgApp.h"
#include "UserServiceInclude/ports/PlatformPorts.h"
#include "core/AwaitedReplies.h"
#include "core/HXAnnotationMap.h"
#include "core/ProxyUtilities.h"
#include "documents/HXDocument.h"
#include "foundation/automation/ErrorTrap.h"
#include "workspace/ServerCallBuilder.h"
#include "xml/Kelvantor_XML_DTD.h"
#include "xml/XML_IO.h"
#include "xml/XmlProxyState.h"

namespace {

constexpr const char* kMethod = "DwgAppDiagram::Modify";

void ShowInStatusBar(IHXDwgApp& application, const std::string& text) {
    RequireObject(application.RUZApplication(), "HXDocument").SetStatusBar(text);
}

int32_t ToLong(const std::string& text) { return Variant(text).ToInt32(); }

// The client id a node names an item by when it gives no server reference; "" otherwise.
std::string_view NamedByClientIdAlone(pugi::xml_node node) {
    if (*node.attribute(XML_DTD.sServerId).value()) return {};
    return node.attribute(XML_DTD.sClientId).value();
}

// The client id of the item a changed proxy stands for.
std::string PathOf(const ObjectPtr& changed) {
    return ProxyUtilities::RUZPath(RequireObject(QueryInterface<IHXObject>(changed), "HXDocument").RUZobject());
}

// The items a change makes, as the server reads it: what a construct or a split's halves name by
// client id alone, the copy of a copy constructor, and every new part in `Parts`, at any depth.
std::vector<pugi::xml_node> ItemsMadeBy(pugi::xml_node change) {
    const std::string_view operation = change.name();
    std::vector<pugi::xml_node> made;
    pugi::xml_node first = change.first_child();
    if (operation == XML_DTD.sConstructConnectorBySplit || operation == XML_DTD.sCopyConstructor ||
        operation == XML_DTD.sCloneConstructor)
        first = first.next_sibling();
    const bool constructs = operation != XML_DTD.sModify && operation != XML_DTD.sDelete;
    for (pugi::xml_node item = first; item && constructs; item = item.next_sibling())
        if (!NamedByClientIdAlone(item).empty()) made.push_back(item);
    // Parts hang in their item's `Parts` only: the walk goes from item to item, not through every node.
    std::vector<pugi::xml_node> items(change.children().begin(), change.children().end());
    while (!items.empty()) {
        const pugi::xml_node item = items.back();
        items.pop_back();
        for (const pugi::xml_node part : item.child(XML_DTD.sParts).children()) {
            if (!NamedByClientIdAlone(part).empty()) made.push_back(part);
            items.push_back(part);
        }
    }
    return made;
}

// Whether one of `nodes` holds the node, at any depth below it.
bool HeldByOneOf(pugi::xml_node node, const std::vector<pugi::xml_node>& nodes) {
    for (pugi::xml_node above = node.parent(); above; above = above.parent())
        if (std::find(nodes.begin(), nodes.end(), above) != nodes.end()) return true;
    return false;
}

}  // namespace

void HXDocument::BeginUpdate() {
    TrapStep("IHXDwgTransaction_BeginUpdate", [&] {
        if (transactionDepth_ == 0) OpenTransaction();
        ++transactionDepth_;
    });
}

bool HXDocument::IsActive() { return transactionDepth_ >= 1; }

void HXDocument::CommitUpdate() {
    TrapStep("IHXDwgTransaction_CommitUpdate", [&] {
        if (transactionDepth_ == 0) return;
        if (--transactionDepth_ == 0) SendTransaction(false);
    });
}

std::shared_ptr<IHXDataServiceCall> HXDocument::CommitUpdateAwaited() {
    std::shared_ptr<IHXDataServiceCall> call;
    TrapStep("IHXDwgTransaction_CommitUpdate", [&] {
        if (transactionDepth_ == 0) return;
        if (--transactionDepth_ == 0) call = SendTransaction(true);
    });
    return call;
}

void HXDocument::AbortUpdate() {
    TrapStep("IHXDwgTransaction_AbortUpdate", [&] {
        UserInterfacePort().MsgBox("IHXDwgTransaction_AbortUpdate", MessageBox::OkOnly, HXNames::ApplicationName);
    });
}

ObjectPtr HXDocument::DetachDataService() { return nullptr; }

bool HXDocument::NewObject(const ObjectPtr& object) {
    const bool recorded = RecordChange("IHXDwgTransaction_NewObject", XML_DTD.sConstruct, {{object, true}});
    if (recorded) NoteSentAsNew(object);
    return recorded;
}

bool HXDocument::NewObjectCopy(const ObjectPtr& source, const ObjectPtr& copy) {
    const bool recorded =
        RecordChange("IHXDwgTransaction_NewObjectCopy", XML_DTD.sCopyConstructor, {{source, false}, {copy, true}});
    if (recorded) NoteSentAsNew(copy);
    return recorded;
}

bool HXDocument::NewObjectClone(const ObjectPtr& source, const ObjectPtr& clone) {
    const bool recorded = RecordChange("IHXDwgTransaction_NewObjectClone", XML_DTD.sCloneConstructor,
                                       {{source, false}, {clone, true}});
    if (recorded) NoteSentAsNew(clone);
    return recorded;
}

bool HXDocument::NewObjectSplit(const ObjectPtr& connector, const ObjectPtr& first, const ObjectPtr& second) {
    const bool recorded = RecordChange("IHXDwgTransaction_NewObjectSplit", XML_DTD.sConstructConnectorBySplit,
                                       {{connector, false}, {first, true}, {second, true}});
    if (!recorded) return false;
    NoteSentAsNew(first);
    NoteSentAsNew(second);
    NoteDeletionSent(connector);
    // The split connector is gone from the drawing, so its highlight must not outlive it.
    TrapStep("IHXDwgTransaction_NewObjectSplit", [&] {
        const std::string serverId = RequireObject(QueryInterface<IHXObject>(connector), "HXDocument").ServerId();
        Application().UnhighlightItem(ToLong(DiagramId()), ToLong(serverId));
    });
    return true;
}

bool HXDocument::ModifyObject(const ObjectPtr& object) {
    UndoStore().RequestEmptying();
    const bool recorded = RecordChange("IHXDwgTransaction_ModifyObject", XML_DTD.sModify, {{object, true}});
    if (recorded) NoteChangeSent(object);
    return recorded;
}

bool HXDocument::ModifyObjectNoRecurse(const ObjectPtr& object) {
    const bool recorded = RecordChange("IHXDwgTransaction_ModifyObjectNoRecurse", XML_DTD.sModify, {{object, false}});
    if (recorded) NoteChangeSent(object);
    return recorded;
}

bool HXDocument::DeleteObject(const ObjectPtr& object) {
    const bool recorded = RecordChange("IHXDwgTransaction_DeleteObject", XML_DTD.sDelete, {{object, false}});
    if (recorded) NoteDeletionSent(object);
    return recorded;
}

void HXDocument::NoteDeletionSent(const ObjectPtr& record) {
    IgnoringFailure([&] {
        const std::string serverId = RequireObject(QueryInterface<IHXObject>(record), "HXDocument").ServerId();
        InitialiseAnnotationMap(HostApplication());
        if (map_) map_->NoteDeletionSent(serverId);
    });
}

void HXDocument::NoteChangeSent(const ObjectPtr& item) {
    IgnoringFailure([&] {
        const std::string serverId = RequireObject(QueryInterface<IHXObject>(item), "HXDocument").ServerId();
        InitialiseAnnotationMap(HostApplication());
        if (map_) map_->NoteUsersWord(serverId, HXAnnotationMap::UsersWord::Edited);
    });
}

void HXDocument::NoteSentAsNew(const ObjectPtr& item) {
    IgnoringFailure([&] {
        const auto object = RequireObject(QueryInterface<IHXObject>(item), "HXDocument").RUZobject();
        InitialiseAnnotationMap(HostApplication());
        if (map_) map_->NewObjectAt(ProxyUtilities::RUZPath(object));
    });
}

void HXDocument::NoteDeletedBeforeDrawn(const std::string& serverReference) {
    IgnoringFailure([&] {
        InitialiseAnnotationMap(HostApplication());
        if (map_) map_->NoteDeletedBeforeDrawn(serverReference);
    });
}

bool HXDocument::CanUndo() { return UndoStore().CanUndo(); }

std::string HXDocument::GetUndo() { return UndoStore().GetUndo(); }

void HXDocument::AddUndo(int32_t object, int32_t operation, double value, double originX, double originY) {
    UndoStore().AddUndo(object, operation, value, originX, originY);
}

int32_t HXDocument::GetUndoOperation(double& value, double& originX, double& originY, std::string& data) {
    return UndoStore().GetUndoOperation(value, originX, originY, data);
}

void HXDocument::AddUndoData(int32_t operation, const std::string& data) { UndoStore().AddUndoData(operation, data); }

// A failure here leaves the depth at 0; whatever was made before it is replaced by the next attempt.
void HXDocument::OpenTransaction() {
    IHXDwgApp& application = Application();
    ShowInStatusBar(application, "Begin Transaction...");

    IHXWorkspace& workspace = RequireObject(application.WorkSpace(), "HXDocument");
    transactionCall_ = ServerCallBuilder(workspace, "HXDocument").DrawingCall(true).To(kMethod).Call();
    transactionCall_->SetClientData(Variant(DiagramId() + " " + Status()));

    madeHere_.clear();
    changedHere_.clear();
    awaitedHere_.clear();
    transactionDocument_ = NewXmlDocument();
    transactionRoot_ = XML_IO::AddElement(*transactionDocument_, XML_DTD.sModifyDoc);
    RequireXmlNode(transactionRoot_);
    SetTransactionHeader(transactionRoot_, workspace.SessionID(), DiagramId(), Status());
}

// The commit's failure (Execute refused, say) skips what follows it: nothing is pushed, and the
// next BeginUpdate starts a new request over the stale one.
std::shared_ptr<IHXDataServiceCall> HXDocument::SendTransaction(bool waited) {
    HoldChangesOfThisEdit();
    // Every change of it waits for a reply (WaitsForReply): the request would tell nothing.
    if (!awaitedHere_.empty() && !transactionRoot_.first_child()) {
        transactionRoot_ = pugi::xml_node();
        transactionDocument_.reset();
        transactionCall_.reset();
        return nullptr;
    }
    const std::shared_ptr<IHXDataServiceCall> sent = transactionCall_;
    IHXDataServiceCall& call = RequireObject(sent, "HXDocument");
    call.SetRequestText(XmlText(*transactionDocument_));
    ServerCallBuilder::Execute(call, waited ? ServerCallBuilder::Execution::Waited : ServerCallBuilder::Execution::NotWaited);
    UndoStore().PushUndoRecord();

    IHXDwgApp& application = Application();
    ShowInStatusBar(application, "Commit");
    application.UnhighlightItem(0, 0);

    transactionRoot_ = pugi::xml_node();
    transactionDocument_.reset();
    transactionCall_.reset();
    return sent;
}

IHXDwgApp& HXDocument::Application() { return RequireObject(HostApplication(), "HXDocument"); }

bool HXDocument::RecordChange(std::string_view context, const char* element,
                              std::initializer_list<ChangedObject> objects) {
    return Trap(context, false, [&] {
        const bool opensItsOwn = transactionDepth_ == 0;
        if (opensItsOwn) BeginUpdate();
        if (transactionDepth_ == 0) return false;

        const pugi::xml_node change = XML_IO::AddElement(transactionRoot_, element);
        bool whole = true;
        for (const ChangedObject& changed : objects) {
            Variant target(std::make_shared<XmlNodeObject>(transactionDocument_, change));
            whole = XML_IO::WriteProxyXML(target, changed.Object, changed.Recurse) && whole;
        }
        // An item that could not write its state whole (its own report says why) is not sent half:
        // the server would take the missing parts for removed.
        if (!whole || WaitsForReply(change, objects)) transactionRoot_.remove_child(change);
        if (opensItsOwn) CommitUpdate();
        return whole;
    });
}

bool HXDocument::WaitsForReply(pugi::xml_node change, std::initializer_list<ChangedObject> objects) {
    return TryOr(false, [&] {
        InitialiseAnnotationMap(HostApplication());
        if (!map_) return false;
        AwaitedReplies& awaited = map_->Awaited();
        // With nothing awaiting its reply, nothing in the change can name such an item.
        const bool anyAwaited = awaited.AwaitsAny();
        const auto awaitsElsewhere = [&](const std::string& clientId) {
            return !clientId.empty() && !madeHere_.contains(clientId) && awaited.Awaits(clientId);
        };
        // A part an earlier request made, carried along (an arrow going with its pipe's half), goes
        // on its own once its reply has come: here the server would make it a second time. A part
        // taken out takes its own parts with it.
        std::vector<pugi::xml_node> made = ItemsMadeBy(change);
        std::vector<pugi::xml_node> carried;
        for (const pugi::xml_node part : made)
            if (anyAwaited && std::string_view(part.parent().name()) == XML_DTD.sParts &&
                awaitsElsewhere(std::string(NamedByClientIdAlone(part))))
                carried.push_back(part);
        for (const pugi::xml_node part : carried) {
            const std::string clientId(NamedByClientIdAlone(part));
            awaited.Hold(clientId, clientId);
            map_->NoteBeforeReply(clientId, HXAnnotationMap::BeforeReply::Edited);
        }
        std::vector<pugi::xml_node> outermost;
        for (const pugi::xml_node part : carried)
            if (!HeldByOneOf(part, carried)) outermost.push_back(part);
        for (pugi::xml_node part : outermost) part.parent().remove_child(part);
        if (!carried.empty()) made = ItemsMadeBy(change);
        for (const pugi::xml_node each : made) {
            const std::string clientId(NamedByClientIdAlone(each));
            madeHere_.insert(clientId);
            map_->NewObjectAt(clientId);
            awaited.Sent(clientId);
        }
        // What a request makes is answered whole by its reply.
        const std::string_view operation = change.name();
        if (operation != XML_DTD.sModify && operation != XML_DTD.sDelete) return false;
        std::vector<std::string> named;
        if (anyAwaited)
            VisitXmlTree(change, [&](pugi::xml_node node) {
                if (const std::string clientId(NamedByClientIdAlone(node)); awaitsElsewhere(clientId)) named.push_back(clientId);
            });
        if (named.empty()) {
            if (operation == XML_DTD.sModify) changedHere_.emplace_back(change, objects.begin()->Object);
            return false;
        }
        if (awaitedHere_.empty()) awaitedHere_ = named.front();
        if (operation == XML_DTD.sDelete) return true;
        const std::string path = PathOf(objects.begin()->Object);
        for (const std::string& clientId : named) awaited.Hold(clientId, path);
        map_->NoteBeforeReply(path, HXAnnotationMap::BeforeReply::Edited);
        return true;
    });
}

void HXDocument::HoldChangesOfThisEdit() {
    IgnoringFailure([&] {
        if (awaitedHere_.empty() || !map_) return;
        for (const auto& [change, object] : changedHere_) {
            const std::string path = PathOf(object);
            map_->Awaited().Hold(awaitedHere_, path);
            map_->NoteBeforeReply(path, HXAnnotationMap::BeforeReply::Edited);
            transactionRoot_.remove_child(change);
        }
    });
}

void HXDocument::SetTransactionHeader(pugi::xml_node root, const std::string& requestor,
                                      const std::string& documentId, const std::string& status) {
    XML_IO::SetAttribute(root, XML_DTD.sRequestorClientId, requestor, true);
    XML_IO::SetAttribute(root, XML_DTD.sDocumentId, documentId, true);
    XML_IO::SetAttribute(root, XML_DTD.sStatus, status, true);
}
