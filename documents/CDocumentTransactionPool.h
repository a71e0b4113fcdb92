#pragma once
// One open transaction per drawing for one pass over the queued engine changes. The pass makes a
// pool, asks it for the transaction of each change's drawing (opening it on first use), commits them
// all at the end, in the order the drawings were first met, and lets the pool go. The pool never
// closes a transaction itself.
//
//   CDocumentTransactionPool pool;
//   pool.Initialise();
//   pool.DocumentTransaction(document, true)->NewObject(item);
//   pool.CommitAllTransactions();
//   pool.Terminate();
//
// Drawings are told apart by server reference and status. Used before Initialise or after
// Terminate, a member reports "DocumentTransactionPool not initialise" and does nothing.

#include <memory>
#include <optional>
#include <string>

#include "UserServiceInclude/clienttools/IHXDataServiceCall.h"
#include "UserServiceInclude/library/IHXDocument.h"
#include "UserServiceInclude/library/IHXDwgTransaction.h"
#include "foundation/automation/KeyedCollection.h"

class CDocumentTransactionPool {
public:
    /// Starts a new, empty pool, dropping any earlier one.
    void Initialise();
    /// Drops the pooled transactions; nothing is committed.
    void Terminate();
    /// The drawing's pooled transaction. When there is none: with `create`, the document's own
    /// transaction, pooled and begun; without, nothing. Failures are reported and give nothing.
    std::shared_ptr<IHXDwgTransaction> DocumentTransaction(const std::shared_ptr<IHXDocument>& document, bool create);
    /// Commits every open pooled transaction, in the order they were pooled, with no undo record of
    /// its own. Each transaction reports its own failure, so one failing drawing stops no other.
    /// The request of the drawing `awaited` names (its Key) is sent waited for, and its ended call
    /// given back; nothing when that drawing sent none.
    std::shared_ptr<IHXDataServiceCall> CommitAllTransactions(const std::string& awaited = "");
    /// The key a drawing is pooled under, by its server reference and status.
    static std::string Key(const std::string& reference, const std::string& status);

private:
    KeyedCollection<std::shared_ptr<IHXDwgTransaction>>& Transactions();

    std::optional<KeyedCollection<std::shared_ptr<IHXDwgTransaction>>> transactions_;
};
