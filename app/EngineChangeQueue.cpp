// The change queue's handling of the engine's change notifications: which changed or deleted objects
// become events, and with which code, and when an edit has ended so that the queue is sent. They run
// inside engine callbacks, so none of them talks to the server; everything that must wait for the
// end of the edit is queued.

#include <optional>
#include <utility>
#include <vector>

#include "UserServiceInclude/library/IHXAnnotationItem.h"
#include "UserServiceInclude/library/IHXDwgProxyFactory.h"
#include "app/EngineChangeQueue.h"

#include "UserServiceInclude/library/IHXDwgApp.h"
#include "annotations/HXItemProxy.h"
#include "connectors/HXConnectorProxy.h"
#include "app/CollaboratorServices.h"
#include "app/ServerMessagePump.h"
#include "core/LibraryServices.h"
#include "core/ProxyKinds.h"
#include "core/ProxyUtilities.h"
#include "documents/HXDocument.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/TextCase.h"
#include "foundation/trace/TraceLog.h"

namespace {

// The editor command that tidies up after the select tool moved equipment.
constexpr int32_t kAfterEquipmentMoveCommand = 12137;
// The status bar counts a deletion's progress every this many items.
constexpr int32_t kDeleteProgressStep = 5;
// The document step of a path is empty in a drawing without a client id.
constexpr std::string_view kUnidentifiedDocumentPath = "!!";

bool IsPlainGraphic(int32_t type) {
    return type == ruzLine2d || type == ruzArc2d || type == ruzCircle2d || type == ruzEllipse2d ||
           type == ruzEllipticalArc2d || type == ruzRectangle2d || type == ruzPoint2d || type == ruzTextBox;
}

bool HasAncestorOfType(const std::shared_ptr<IRuzObject>& object, std::initializer_list<int32_t> types) {
    for (int32_t type : types)
        if (ProxyUtilities::FindParentOfType(object, type)) return true;
    return false;
}

bool IsManagedDrawing(const std::shared_ptr<IRuzDocument>& document) {
    return document && KindOf(ProxyTypeOfObject(document)).Drawn == DrawnAs::Drawing;
}

std::shared_ptr<IRuzDocument> DocumentOf(const std::shared_ptr<IRuzObject>& object) {
    return RuzAs<IRuzGraphic>(object)->Document();
}

// What a change not sent was, as a warning names it: the item's path, or a deletion's server reference.
std::string ChangeNotSent(const EWEventObject& event) {
    switch (event.EventType()) {
    case EventCodes::New: return "new " + event.RUZReference();
    case EventCodes::Pasted: return "pasted " + event.RUZReference();
    case EventCodes::Deleted:
        return "deleted " + TryOr(std::string(), [&] { return RequireObject(event.DeletedItem()).ServerId(); });
    default: return "changed " + event.RUZReference();
    }
}

bool ParentIsSmartLabel(const std::shared_ptr<IRuzObject>& object) {
    const auto parent = object->Parent();
    return parent && parent->Type() == ruzSmartLabel2d;
}

}  // namespace

// One document proxy per drawing for one deletion notification, so that each deletion reaches the
// transaction of its own drawing even when the user deletes across drawings.
class EngineChangeQueue::DeletionDocuments {
public:
    std::shared_ptr<HXDocument> ProxyFor(const std::shared_ptr<IRuzDocument>& document) {
        for (const auto& [known, proxy] : proxies_)
            if (known == document) return proxy;
        auto proxy = std::make_shared<HXDocument>();
        proxy->Attach(document);
        proxies_.emplace_back(document, proxy);
        return proxy;
    }

private:
    std::vector<std::pair<std::shared_ptr<IRuzDocument>, std::shared_ptr<HXDocument>>> proxies_;
};

void EngineChangeQueue::OnNotifyModify(const std::vector<RuzModifiedElement>& elements) {
    if (!services_.EventsEnabled() || services_.Pump().InServerMessage()) return;
    // A failure while telling what changed drops that edit: it is reported, never passed over.
    for (const RuzModifiedElement& element : elements) {
        Trap("CHXDwgApp::OnNotifyModify", false, [&] {
            const auto& object = element.Object;
            const int32_t type = RuzRequire(object).Type();
            if (!IsManagedDrawing(DocumentOf(object))) return false;
            if (type == ruzSymbol2d || type == ruzSmartLabel2d || type == ruzConnector2d) {
                library_.OnObjectModified(object, type, element.IsNew);
            } else if (IsPlainGraphic(type) &&
                       !HasAncestorOfType(object, {ruzSymbol2d, ruzSmartLabel2d, ruzRectangle2d, ruzConnector2d})) {
                library_.OnObjectModified(object, type, element.IsNew);
            }
            return true;
        });
    }
}

void EngineChangeQueue::QueueModified(const std::shared_ptr<IRuzObject>& object, int32_t type, bool isNew) {
    TrapStep("CHXDwgApp::OnObjectModified", [&] {
        // An edit reports an item again for each follower that moves with it; its first report
        // says how it goes, as the queue keeps the first event under a key.
        if (!isNew && gluesWalked_.contains(object)) return;
        const std::string key = ProxyUtilities::RUZPath(object);
        if (events_.Find(key)) return;
        const auto proxy = QueryInterface<IHXAnnotationItem>(proxies_.NewProxyFromObject(object));
        const bool unidentified = key.starts_with(kUnidentifiedDocumentPath);
        int32_t code = EventCodes::Cancelled;
        if (isNew) {
            if (!proxy && type == ruzSmartLabel2d) return QueueHeldItems(object, true);
            code = proxy ? EventCodes::Pasted : EventCodes::New;
        } else if (proxy) {
            if (proxy->IgnoreModify() || unidentified) return;
            if (const auto own = InterfaceCast<HXItemProxy>(proxy)) own->NoteEditedBeforeReply();
            code = proxy->UndoModify() ? EventCodes::ModifiedWithUndo : EventCodes::Modified;
        } else {
            if (unidentified) return;
            if (type == ruzSmartLabel2d) return QueueHeldItems(object, false);
            if (type != ruzTextBox)
                throw AutomationError(
                    AutomationErrors::LibraryError, "HXPFDApp.cls",
                    "Object " + key + " is marked as modified but has no IHXAnnotationItem interface");
            code = EventCodes::New;
        }
        events_.Add(code, key)->SetRUZReference(key);
    });
}

// A new glue is no item, but a note or an arrow in it is: pasted in its glue, it would otherwise
// keep, unsent, the reference of the item it was copied from.
// A glue is no item of the server's: what it holds is, and goes as the glue went, new or moved
// after the item its note, arrow or equipment hangs on.
void EngineChangeQueue::QueueHeldItems(const std::shared_ptr<IRuzObject>& glue, bool isNew) {
    // A pasted glue is reported as its copies arrive in it, and is walked each time.
    if (!isNew && !gluesWalked_.insert(glue).second) return;
    const auto held = RuzAs<IRuzSmartLabel>(glue)->DrawingObjects();
    for (int32_t position = 1; position <= held->Count(); ++position) {
        const auto object = held->Item(position);
        if (ProxyTypeOfObject(object) != ProxyTypes::Untagged) QueueModified(object, object->Type(), isNew);
    }
}

void EngineChangeQueue::OnNotifyDelete(const std::vector<std::shared_ptr<IRuzObject>>& items) {
    if (!services_.EventsEnabled() || services_.Pump().InServerMessage()) return;
    DeletionDocuments documents;
    const int32_t total = static_cast<int32_t>(items.size());
    int32_t count = 0;
    for (const auto& item : items) {
        ++count;
        TrapWith(false, [&] {
            if (count % kDeleteProgressStep == 0)
                RequireObject(application_.RUZApplication())
                    .SetStatusBar("Deleting " + std::to_string(count) + " of " + std::to_string(total));
            if (!IsManagedDrawing(DocumentOf(item))) return false;
            const int32_t type = item->Type();
            const auto deleteItem = [&] {
                LoosenWhatHangsOn(documents, item);
                SendDelete(documents, item);
            };
            if (type == ruzSmartLabel2d) {
                deleteItem();
            } else if (type == ruzConnector2d) {
                DeleteConnectorFeatures(documents, item);
                deleteItem();
            } else if (type == ruzPoint2d || type == ruzSymbol2d) {
                if (ParentIsSmartLabel(item) || !ProxyUtilities::FindParentOfType(item, ruzSymbol2d)) deleteItem();
            } else if (IsPlainGraphic(type)) {
                if (!ParentIsSmartLabel(item) && !ProxyUtilities::FindParentOfType(item, ruzSymbol2d)) deleteItem();
            }
            return true;
        },
        [&](const AutomationError& error) { ReportTrappedError(error, "CHXDwgApp::OnNotifyDelete"); });
        // A read the engine refused may have been taken for "not an item" or "no map" and passed
        // over: whatever happened above, the map must not name the object once it is gone.
        ForgetDeletedItem(item);
        if (!deleteQueue_.empty())
            IgnoringFailure([&] { goneBeforeQueue_.insert(ProxyUtilities::RUZPath(item)); });
    }
    TryOr(false, [&] {
        RequireObject(application_.RUZApplication()).SetStatusBar("");
        return true;
    });
}

void EngineChangeQueue::SendDelete(DeletionDocuments& documents, const std::shared_ptr<IRuzObject>& item) {
    const bool queued = TrapStep("CHXDwgApp::SendDelete", [&] {
        const auto proxy = QueryInterface<IHXAnnotationItem>(proxies_.NewProxyFromObject(item));
        if (!proxy) return;
        // A change of it queued earlier in the edit would name an object that is gone by the send;
        // so would one of an item still awaiting its reply, whose deletion the reply answers.
        events_.RemoveIfPresent(ProxyUtilities::RUZPath(item));
        // Still awaiting its reply (an arrow or label going with its owner too): its drawing's map
        // notes it, and the reply deletes what the server made.
        if (!proxy->Exists()) return static_cast<void>(proxy->OnDelete());
        if (const auto own = InterfaceCast<HXItemProxy>(proxy)) own->ForgetEditBeforeReply();
        const std::string serverId = proxy->ServerId();
        const auto record = proxy->OnDelete();
        if (!record)
            throw AutomationError(AutomationErrors::LibraryError, "CHXDwgApp", "The deletion of " + serverId + " could not be recorded");
        const auto event = events_.Add(EventCodes::Deleted, EWEventObjects::DeletedItemKey + serverId);
        event->SetDeletedItem(record);
        event->SetDeletedItemDoc(documents.ProxyFor(DocumentOf(item)));
    });
    if (!queued) ForgetDeletedItem(item);
}

void EngineChangeQueue::ForgetDeletedItem(const std::shared_ptr<IRuzObject>& item) {
    IgnoringFailure([&] {
        const auto proxy = proxies_.NewProxyFromObject(item);
        // A symbol's connect-point definitions go with it and were never on a map.
        if (!proxy || KindOf(proxy->ProxyType()).InItsSymbol) return;
        if (const auto annotation = QueryInterface<IHXAnnotationItem>(proxy)) annotation->OnDelete();
    });
}

// The connect points at the connector's ends go with it: their deletions are queued before the
// connector's own, and the connect points are deleted from the drawing once the edit has ended;
// those not drawn yet, once they come.
void EngineChangeQueue::DeleteConnectorFeatures(DeletionDocuments& documents,
                                                const std::shared_ptr<IRuzObject>& connector) {
    TrapStep("CHXDwgApp::UnhighlightDeletedConnector", [&] { UnhighlightDeletedConnector(documents, connector); });
    TrapStep("CHXDwgApp::DeleteConnectorFeatures", [&] {
        const auto ends = RuzAs<IRuzConnector>(connector);
        for (int32_t end : {0, 1}) {
            std::shared_ptr<IRuzObject> connectPoint;
            std::shared_ptr<IRuzObject> carrier;
            int32_t number = 0;
            ends->GetEnd(end, connectPoint, number, carrier);
            if (!connectPoint) continue;
            SendDelete(documents, connectPoint);
            deleteQueue_.push_back(ProxyUtilities::RUZPath(connectPoint));
        }
        // A point still to come in a later batch of the open goes when it comes.
        if (const auto pipe = InterfaceCast<HXConnectorProxy>(proxies_.NewProxyFromObject(connector)))
            for (int32_t end : {0, 1})
                if (const std::string point = pipe->LooseEnd(end); !point.empty())
                    documents.ProxyFor(DocumentOf(connector))->NoteDeletedBeforeDrawn(point);
    });
}

// A highlight marks an item by its drawing's and its own reference read as numbers, as the pipe
// browser reads them: a reference that reads as none was never highlighted.
void EngineChangeQueue::UnhighlightDeletedConnector(DeletionDocuments& documents,
                                                    const std::shared_ptr<IRuzObject>& connector) {
    const auto number = [](const std::string& reference) { return Variant(reference).AsInt32(); };
    const auto diagramId = number(documents.ProxyFor(DocumentOf(connector))->DiagramId());
    const auto connectorId = number(RequireObject(proxies_.NewProxyFromObject(connector), "CHXDwgApp").ServerId());
    if (diagramId && connectorId) application_.UnhighlightItem(*diagramId, *connectorId);
}

// A deletion names its drawing by proxy, anything else by the path under the drawing's client id.
void EngineChangeQueue::DropChangesOf(const std::shared_ptr<IRuzDocument>& document, const std::string& name) {
    TrapStep("CHXDwgApp::DropChangesOf", [&] {
        const std::string prefix = "!" + ProxyUtilities::DocumentClientId(document) + "!";
        const auto inDrawing = [&](const std::string& path) {
            return EqualsIgnoringCase(std::string_view(path).substr(0, prefix.size()), prefix);
        };
        const auto dropped = events_.TakeOut([&](const EWEventObject& event) {
            if (!event.DeletedItem()) return inDrawing(event.RUZReference());
            const auto proxy = event.DeletedItemDoc();
            return proxy && proxy->RUZobject() == document;
        });
        std::erase_if(deleteQueue_, inDrawing);
        std::string notSent;
        for (const auto& event : dropped)
            if (event->EventType() != EventCodes::Cancelled)
                notSent += (notSent.empty() ? "" : ", ") + ChangeNotSent(*event);
        if (!notSent.empty())
            TraceLog::Instance().LogWarning("CHXDwgApp::DropChangesOf: drawing " + name +
                                            " closed before these changes were sent; they were not sent: " + notSent);
    });
}

void EngineChangeQueue::ProcessDeleteQueue() {
    TrapStep("CHXDwgApp::ProcessDeleteQueue", [&] {
        for (const std::string& path : deleteQueue_) {
            if (goneBeforeQueue_.contains(path)) continue;
            if (const auto object = ProxyUtilities::FindRUZObject(application_.RUZApplication(), path)) object->Delete();
        }
    });
    deleteQueue_.clear();
    goneBeforeQueue_.clear();
}

// True for a multi-selection holding equipment and no annotation item.
bool EngineChangeQueue::SelectionHasEquipment() {
    const auto selection = RequireObject(application_.RUZApplication()).SelectSet();
    const int32_t count = RuzRequire(selection).Count();
    if (count <= 1) return false;
    bool hasEquipment = false;
    for (int32_t position = 1; position <= count; ++position) {
        const auto proxy = proxies_.NewProxyFromObject(selection->Item(position));
        if (!proxy) continue;
        const ProxyKind& kind = KindOf(proxy->ProxyType());
        if (kind.Plain) return false;
        if (kind.CarriesConnectPoints) hasEquipment = true;
    }
    return hasEquipment;
}

void EngineChangeQueue::OnSelectToolModifiedElements() {
    TrapStep("CHXDwgApp::m_objApplicationEvents_SelectToolModifiedElements", [&] {
        if (SelectionHasEquipment()) {
            events_.RemoveMovableObjects();
            RequireObject(application_.RUZApplication()).RunCommand(kAfterEquipmentMoveCommand);
        }
        if (events_.Count() == 0) return;
        ProcessDeleteQueue();
        library_.ProcessEvents();
    });
}

void EngineChangeQueue::OnCommandAborted() {
    TrapStep("CHXDwgApp::m_objApplicationEvents_CommandAborted", [&] {
        TryOr(false, [&] {
            RequireObject(application_.RUZApplication()).SetText117("");
            return true;
        });
        ProcessDeleteQueue();
        library_.ProcessEvents();
    });
}
