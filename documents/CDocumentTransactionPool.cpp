/*
 * Pools one begun transaction per drawing, found by a key of server reference and status.
 * DocumentTransaction fills the pool and CommitAllTransactions walks it in the order of filling.
 * Both reach the collection through Transactions(), whose error, when the pool is not initialised,
 * ends in their own traps. The pool shares ownership of each transaction, so a request being built
 * outlives the caller's reference.
 */
#include "documents/CDocumentTransactionPool.h"

#include "foundation/automation/ErrorTrap.h"

// Character 4 ends each field of a document reference, so no server reference or status holds it:
// "12" in status "3" and "123" without a status stay two drawings.
std::string CDocumentTransactionPool::Key(const std::string& reference, const std::string& status) {
    return reference + '\x04' + status;
}

void CDocumentTransactionPool::Initialise() { transactions_.emplace(); }

// Commit first: a transaction still open when dropped here is neither committed nor aborted by the
// pool.
void CDocumentTransactionPool::Terminate() { transactions_.reset(); }

std::shared_ptr<IHXDwgTransaction> CDocumentTransactionPool::DocumentTransaction(
    const std::shared_ptr<IHXDocument>& document, bool create) {
    return Trap("CDocumentTransactionPool::DocumentTransaction", std::shared_ptr<IHXDwgTransaction>(), [&] {
        auto& transactions = Transactions();
        IHXDocument& drawing = RequireObject(document, "CDocumentTransactionPool");
        const std::string key = Key(drawing.DiagramId(), drawing.Status());
        // The key decides, not the proxy: a second proxy of the same drawing gets the transaction
        // of the first. The lookup comes before the test of `create`, so a caller passing false
        // still finds one opened earlier.
        if (const auto* pooled = transactions.Find(key)) return *pooled;
        if (!create) return std::shared_ptr<IHXDwgTransaction>();
        auto transaction = QueryInterface<IHXDwgTransaction>(document);
        RequireObject(transaction, "CDocumentTransactionPool");
        transactions.Add(transaction, key);
        // Begun once, when pooled, however many changes ask for it later; this matches the single
        // commit in CommitAllTransactions.
        transaction->BeginUpdate();
        return transaction;
    });
}

std::shared_ptr<IHXDataServiceCall> CDocumentTransactionPool::CommitAllTransactions(const std::string& awaited) {
    std::shared_ptr<IHXDataServiceCall> awaitedCall;
    TrapStep("CDocumentTransactionPool::CommitAllTransactions", [&] {
        for (const auto& entry : Transactions().Entries()) {
            // A transaction committed or aborted elsewhere since it was pooled is passed over.
            if (!entry.Value->IsActive()) continue;
            entry.Value->AddUndo(0, 0, 0, 0, 0);
            // A key from Key() holds at least character 4, so an empty `awaited` matches no
            // drawing and every commit goes out unwaited.
            if (!awaited.empty() && entry.Key == awaited)
                awaitedCall = entry.Value->CommitUpdateAwaited();
            else
                entry.Value->CommitUpdate();
        }
    });
    // Declared outside the trapped step, so a call already received is still returned when a later
    // entry fails.
    return awaitedCall;
}

KeyedCollection<std::shared_ptr<IHXDwgTransaction>>& CDocumentTransactionPool::Transactions() {
    if (!transactions_)
        throw AutomationError(AutomationErrors::LibraryError, "", "DocumentTransactionPool not initialise");
    return *transactions_;
}
