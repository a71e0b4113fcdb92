#pragma once
// The edit transaction of one drawing: every change the library or the host makes to a drawing
// reaches the server through it. The document proxy implements it. Changes recorded between the
// outermost BeginUpdate and its CommitUpdate go to the server as one "ModifyDoc" request, sent
// without waiting when that commit runs; a change recorded with no transaction open is sent at once,
// alone. The drawing's own undo store (the "Undo" attributes of its "HXDocument" set) is fed by the
// outermost commit and read back by the host.
//
//   transaction->BeginUpdate();
//   transaction->NewObject(pump);  transaction->DeleteObject(deletedRecord);
//   transaction->CommitUpdate();            // one request, both changes in call order
//
// The change operations take proxies (IHXObject); each writes them through its WriteState, flat or
// with their dependent parts. Every operation but the undo ones reports its failures and gives its
// default; the undo operations pass engine failures to the caller.

#include <cstdint>
#include <string>

#include "UserServiceInclude/clienttools/IHXDataServiceCall.h"
#include "foundation/automation/AutomationObject.h"

class IHXDwgTransaction : public virtual AutomationObject {
public:
    /// Opens the transaction, or nests one more level in an open one.
    virtual void BeginUpdate() = 0;
    /// True while a transaction is open.
    virtual bool IsActive() = 0;
    /// Closes one level; closing the outermost sends the request and pushes the pending undo record.
    /// Does nothing when no transaction is open.
    virtual void CommitUpdate() = 0;
    /// As CommitUpdate, but the outermost commit sends the request waited for and gives back its
    /// ended call; nothing when this commit sent none (an inner level, nothing open).
    virtual std::shared_ptr<IHXDataServiceCall> CommitUpdateAwaited() = 0;
    /// Shows its own name in a message box and changes nothing: what was recorded is still sent.
    virtual void AbortUpdate() = 0;
    /// Always nothing.
    virtual ObjectPtr DetachDataService() = 0;

    /// Each records one change; False when no transaction could be opened for it.
    virtual bool NewObject(const ObjectPtr& object) = 0;
    virtual bool NewObjectCopy(const ObjectPtr& source, const ObjectPtr& copy) = 0;
    virtual bool NewObjectClone(const ObjectPtr& source, const ObjectPtr& clone) = 0;
    /// Records a connector split in two, then takes the highlight off the split connector.
    virtual bool NewObjectSplit(const ObjectPtr& connector, const ObjectPtr& first, const ObjectPtr& second) = 0;
    /// Writes the object with its dependent parts; the next outermost commit then empties the undo
    /// store unless an undo record is described first.
    virtual bool ModifyObject(const ObjectPtr& object) = 0;
    virtual bool ModifyObjectNoRecurse(const ObjectPtr& object) = 0;
    virtual bool DeleteObject(const ObjectPtr& object) = 0;

    /// True when the drawing's undo store holds an entry.
    virtual bool CanUndo() = 0;
    /// The object id of the newest entry as text ("-1" for a data-only entry); "" when there is none.
    virtual std::string GetUndo() = 0;
    /// Describes the undo record the next outermost commit pushes. Operation 0 only withdraws the
    /// object, so a pending data-only record stays.
    virtual void AddUndo(int32_t object, int32_t operation, double value, double originX, double originY) = 0;
    /// Takes the newest entry off the store: gives its operation and fills the arguments; gives the
    /// operation 0 and changes nothing when the store is empty.
    virtual int32_t GetUndoOperation(double& value, double& originX, double& originY, std::string& data) = 0;
    /// Pushes a data-only record (operations 100 and above) at once, transaction or not.
    virtual void AddUndoData(int32_t operation, const std::string& data) = 0;
};
