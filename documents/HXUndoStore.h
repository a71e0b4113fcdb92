#pragma once
// A drawing's undo history, kept in its "HXDocument" attribute set so that it travels with the
// drawing file, and the one record waiting to be pushed onto it. The document proxy holds the
// pending record and looks at the store through one of these views; the library never interprets
// what an entry means, it only keeps and hands back what the host described.
//
// The store: "UndoSize" entries (at most 10) at indices 1 to "UndoSize" of five arrays, index 0
// never written; "UndoData" the entries' data texts, each followed by ";", newest first. A fresh
// drawing's arrays have upper bound 0 and get their eleven elements at the first push. A data text
// must not contain ";".
//
// A pending record with object 0 empties the store at the next push; object -1 pushes nothing
// unless the operation is 100 or more (a data-only record). A push leaves the record pending.
//
// None of these traps: engine failures and a "UndoSize" outside the arrays (error 9) pass to the
// caller, before anything is written.

#include <cstdint>
#include <memory>
#include <string>

#include "UserServiceInclude/engine/IRuzAttributeSets.h"

struct HXUndoRecord {
    int32_t Object = -1;
    int32_t Operation = 0;
    double Value = 0;
    double OriginX = 0;
    double OriginY = 0;
    std::string Data;
};

class HXUndoStore {
public:
    /// A view of the store in `attributes` (nothing: a drawing without the set, where every
    /// operation does nothing and gives its default) and of the document's pending record.
    HXUndoStore(std::shared_ptr<IRuzAttributeSet> attributes, HXUndoRecord& pending)
        : attributes_(std::move(attributes)), pending_(pending) {}

    /// Describes the pending record; operation 0 only sets its object to -1. Pushes nothing.
    void AddUndo(int32_t object, int32_t operation, double value, double originX, double originY);
    /// Makes the pending record a data-only one and pushes it at once.
    void AddUndoData(int32_t operation, const std::string& data);
    /// Asks the next push to empty the store.
    void RequestEmptying() { pending_.Object = 0; }
    /// Pushes the pending record when it is one; a full store drops it.
    void PushUndoRecord();

    bool CanUndo();
    std::string GetUndo();
    int32_t GetUndoOperation(double& value, double& originX, double& originY, std::string& data);

private:
    int32_t Size();
    std::string PopUndoData();

    std::shared_ptr<IRuzAttributeSet> attributes_;
    HXUndoRecord& pending_;
};
