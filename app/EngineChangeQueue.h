#pragma once
// The queue of engine changes waiting for the server. The application object hands it the engine's
// change notifications; it turns them into queued EWEventObjects (event codes by kind, ancestors and
// tag; a deletion under "DeletedItem" + server reference, with a document proxy of its own drawing;
// a deleted connector's connect points queued first and deleted from the drawing once the edit has
// ended). The end of an edit sends it: one pass with notifications off, one pooled transaction per
// drawing committed together, the new items moved to the pending layer, the queue emptied on every
// exit. Pasted items (code 4) are cleaned up before anything is sent and go as copies. It owns the
// queue and the list of objects to delete; the rest it asks of the application object through the
// interfaces it is handed. A test may put one of its own in its place (CHXDwgApp::SetChangeQueue).

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "UserServiceInclude/engine/IRuzApplicationEvents.h"
#include "app/EWEventObjects.h"
#include "documents/paste/PastedItemCopies.h"

class CDocumentTransactionPool;
class CollaboratorServices;
class IHXAnnotationItem;
class IHXDataServiceCall;
class IHXDwgApp;
class IHXDwgProxyFactory;
class IHXDwgTransaction;
class IHXObject;
class LibraryServices;

class EngineChangeQueue {
public:
    /// The queue of `application`, which outlives it.
    EngineChangeQueue(IHXDwgApp& application, IHXDwgProxyFactory& proxies, LibraryServices& library,
                      CollaboratorServices& services)
        : application_(application), proxies_(proxies), library_(library), services_(services) {}
    EngineChangeQueue(const EngineChangeQueue&) = delete;
    EngineChangeQueue& operator=(const EngineChangeQueue&) = delete;
    virtual ~EngineChangeQueue() = default;

    /// The engine changes waiting to be sent.
    EWEventObjects& Events() { return events_; }
    /// The engine paths of objects to delete once the current edit has ended.
    const std::vector<std::string>& DeleteQueue() const { return deleteQueue_; }

    /// The engine's modify notification: each changed item of a server drawing goes through the
    /// application's OnObjectModified. Ignored while handling is off or a server message is applied;
    /// a failure drops that item's change and is reported.
    void OnNotifyModify(const std::vector<RuzModifiedElement>& elements);
    /// Queues one changed engine object for the server; `type` is its engine Type. Asks neither
    /// whether notifications are handled nor whether a server message is being applied, so a change
    /// queued this way stays queued. A modified item without proxy tag that is neither a text box nor
    /// a smart label is reported (9999) and queues nothing.
    void QueueModified(const std::shared_ptr<IRuzObject>& object, int32_t type, bool isNew);
    /// Queues each item the glue holds, as new for a new glue, as modified for one that moved; the
    /// glue itself is not queued.
    void QueueHeldItems(const std::shared_ptr<IRuzObject>& glue, bool isNew);
    /// The engine's delete notification: queues the deletions of the items of server drawings, each
    /// with its drawing, and makes every item's drawing forget it. Failures are reported.
    void OnNotifyDelete(const std::vector<std::shared_ptr<IRuzObject>>& items);
    /// The drawing closes (the user re-loads it from the server's copy, or closes it): the changes
    /// queued for it, and the objects of it waiting to be deleted, are dropped without a call on
    /// its objects, and one warning names each change not sent. `name` names the drawing. A failure
    /// is reported, and what it left queued stays.
    void DropChangesOf(const std::shared_ptr<IRuzDocument>& document, const std::string& name);
    /// The end of a select-tool edit and of an aborted command: delete what waits, then send.
    void OnSelectToolModifiedElements();
    void OnCommandAborted();
    /// Sends every queued engine change now, one transaction per drawing, and moves the new items
    /// to the pending layer. Afterwards, whatever failed, the queue is empty and the handling of
    /// engine notifications is as it was.
    virtual void Send();
    /// Send, except that the request of the drawing `drawing` names (CDocumentTransactionPool::Key)
    /// goes out waited for: its ended call is given back, for its reply to be applied; nothing
    /// when nothing was sent for that drawing.
    std::shared_ptr<IHXDataServiceCall> SendAwaiting(const std::string& drawing);
    /// Sends one pasted item with its represented objects as a copy (PasteTypes); clone and link
    /// fail with 999, reported, and send nothing.
    void SendPastedObject(const std::shared_ptr<IHXDwgTransaction>& transaction,
                          const std::shared_ptr<IHXObject>& proxy, int32_t pasteType);
    /// The option "Edit_MarkUp" as a Boolean; False when it cannot be read.
    virtual bool IsMarkUp();
    /// Marks a new item as mark-up: the item's MarkUp and category "_Markup", and red for its text
    /// (a text box) or its line style. A failure is reported and ends it.
    void SetMarkUp(const std::shared_ptr<IRuzObject>& object, const std::shared_ptr<IHXAnnotationItem>& item);

private:
    class DeletionDocuments;

    void SendDelete(DeletionDocuments& documents, const std::shared_ptr<IRuzObject>& item);
    /// The item the user deletes leaves its drawing's id map, also when queueing its deletion
    /// failed, so that the map never names an object that is gone. Failures are dropped.
    void ForgetDeletedItem(const std::shared_ptr<IRuzObject>& item);
    void DeleteConnectorFeatures(DeletionDocuments& documents, const std::shared_ptr<IRuzObject>& connector);
    /// Before the item leaves the drawing (EngineChangeQueueDependents.cpp): what hangs on it is
    /// queued loose, the pipes ending on its connect points (or on it, a connect point) with those
    /// ends free, its connect points and a pipe's arrows deleted with it. Failures are reported.
    void LoosenWhatHangsOn(DeletionDocuments& documents, const std::shared_ptr<IRuzObject>& item);
    void FreePipesEndingOn(const std::shared_ptr<IRuzObject>& connectPoint);
    void LeaveLoose(const std::shared_ptr<IRuzObject>& hung);
    void UnhighlightDeletedConnector(DeletionDocuments& documents, const std::shared_ptr<IRuzObject>& connector);
    void ProcessDeleteQueue();
    bool SelectionHasEquipment();

    void ProcessOutstandingEvents(CDocumentTransactionPool& pool, EWEventObjects& sorted);
    void SendEvent(CDocumentTransactionPool& pool, EWEventObject& event);
    void DisableCreatedObjects(EWEventObjects& sorted);

    // Pasted items; each reports its own failure and returns, so the pass goes on.
    /// The pre-passes over pasted items in the sorted queue, before anything is sent: pasted
    /// connectors lose their gaps and their ends on sheet connectors; items of another workspace,
    /// sheet connectors and connect points without a connector are deleted; the parts of a pasted
    /// assembly lose their events (they travel with their owner); a label or arrow pasted without
    /// its owner leaves the paste, a note is sent on its own. Gives how many of each, which the user
    /// is told of once the pass is over (TellLoneAnnotationsLeftOut).
    PastedItemCopies::LonePasted ProcessQueuedEvents(EWEventObjects& sorted);
    /// An edit that left an item where no number can say (a coordinate past the largest one) could
    /// never be read back: it is refused as the server refuses a transaction (SvrAbort's box, the
    /// drawing re-loaded or closed), and nothing of it is sent. True when refused. Failures pass.
    bool RefusesUnwritableEdit(EWEventObjects& sorted);
    void PreProcessCopiedConnectors(EWEventObjects& sorted);
    void DeleteUnCopiableItems(EWEventObjects& sorted);
    void RemoveDuplicateCopyEvents(EWEventObjects& sorted);
    PastedItemCopies::LonePasted DeleteLoneAnnotations(EWEventObjects& sorted);
    /// One message box saying how many pasted labels or arrows left the paste and that a note
    /// pasted alone is sent on its own; none when neither happened.
    void TellLoneAnnotationsLeftOut(const PastedItemCopies::LonePasted& lone);
    /// The object's proxy when it is a sheet connector; nothing otherwise.
    std::shared_ptr<IHXObject> SheetConnectorProxyFromSymbol(const std::shared_ptr<IRuzObject>& object);
    /// Sends one pasted item by its kind, then moves it to the pending layer.
    void SendPasteEvent(const std::shared_ptr<IHXDwgTransaction>& transaction, EWEventObject& event);
    /// A plain graphic: tagged as an annotation item when it can be, then sent as new.
    void SendPastedPrimitive(const std::shared_ptr<IHXDwgTransaction>& transaction,
                             const std::shared_ptr<IRuzObject>& object);
    /// Asks the server to copy the represented objects of the item and of its annotation tree.
    void CopyChildObjects(const std::shared_ptr<IHXDwgTransaction>& transaction,
                          const std::shared_ptr<IHXObject>& proxy);
    /// Puts an object on the pending layer; failures are reported.
    static void MoveToPendingLayer(const std::shared_ptr<IRuzObject>& object);

    IHXDwgApp& application_;
    IHXDwgProxyFactory& proxies_;
    LibraryServices& library_;
    CollaboratorServices& services_;
    EWEventObjects events_;
    std::vector<std::string> deleteQueue_;
    // Queued objects the user deleted himself before the queue was processed (an arrow's glue
    // deleted with its pipe): there is nothing left to look for.
    std::unordered_set<std::string> goneBeforeQueue_;
    // The glues whose held items this edit has queued: a glue is reported once per follower that
    // moves it, and what it holds is asked for once per edit.
    std::unordered_set<std::shared_ptr<IRuzObject>> gluesWalked_;
};
