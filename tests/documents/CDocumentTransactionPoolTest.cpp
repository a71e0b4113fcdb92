/*
 * Checks the pool that gathers changes to several drawings and commits them together. Asking with
 * true opens a drawing's transaction and pools it, while asking with false merely looks it up.
 * Committing sends one request per pooled drawing that is still open, in the order the drawings
 * were first asked for. The pool needs Initialise before use and refuses to work again after
 * Terminate.
 */
#include <gtest/gtest.h>

#include "documents/CDocumentTransactionPool.h"
#include "tests/documents/TransactionFixture.h"

namespace {

class TransactionPoolTest : public TransactionTest {
protected:
    // Builds a further server drawing with its own id and status, and wraps it in a proxy as the
    // pool expects.
    std::shared_ptr<HXDocument> Drawing(const std::string& diagramId, const std::string& status) {
        auto other = engine->AddDocument();
        MakeServerDrawing(*app, other, diagramId, status);
        auto proxy = std::make_shared<HXDocument>();
        proxy->Attach(other);
        return proxy;
    }

    CDocumentTransactionPool pool;
};

TEST_F(TransactionPoolTest, EachDrawingGetsOneTransactionAndOneRequestInTheOrderFirstMet) {
    const auto twelve = Drawing("12", "3");
    const auto hundredTwentyThree = Drawing("123", "");
    pool.Initialise();
    EXPECT_EQ(pool.DocumentTransaction(twelve, false), nullptr);  // not pooled yet: opens nothing
    EXPECT_FALSE(twelve->IsActive());

    pool.DocumentTransaction(hundredTwentyThree, true)->NewObject(Proxy("a"));
    pool.DocumentTransaction(twelve, true)->NewObject(Proxy("b"));
    pool.DocumentTransaction(hundredTwentyThree, true)->NewObject(Proxy("c"));
    // The document proxy is its own transaction, so the pool hands back the same object.
    EXPECT_EQ(pool.DocumentTransaction(twelve, false), std::static_pointer_cast<IHXDwgTransaction>(twelve));
    pool.DocumentTransaction(drawing, true);
    drawing->CommitUpdate();  // closed by its owner: the pool skips it
    // The one call so far is the owner's own commit; pooling and adding objects send nothing.
    EXPECT_EQ(server.Server().CallCount(), 1);

    pool.CommitAllTransactions();
    // Drawing 77 comes first because its owner committed it early. Drawing 123 precedes 12,
    // although created later, since the pool met it first; "a" and "c" share its request.
    EXPECT_EQ(SentRequests(),
              (std::vector<std::string>{
                  ModifyDoc("", "77", "2"),
                  ModifyDoc("<Construct>" + Item("a", true) + "</Construct><Construct>" + Item("c", true) + "</Construct>",
                            "123", ""),
                  ModifyDoc("<Construct>" + Item("b", true) + "</Construct>", "12", "3")}));
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(TransactionPoolTest, APoolNotInitialisedReportsItselfAndCommitsNothing) {
    pool.Initialise();
    pool.DocumentTransaction(drawing, true)->NewObject(Proxy("a"));
    pool.Terminate();

    // Even asking to open gives null here, although the drawing's transaction is still active.
    EXPECT_EQ(pool.DocumentTransaction(drawing, true), nullptr);
    pool.CommitAllTransactions();
    EXPECT_EQ(server.Server().CallCount(), 0);
    EXPECT_TRUE(drawing->IsActive());  // the pool never closes a transaction itself

    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].Number, 9999);
    EXPECT_EQ(errors[0].Source, "");
    EXPECT_EQ(errors[0].Message, "DocumentTransactionPool not initialise");
    EXPECT_EQ(errors[0].Context, "CDocumentTransactionPool::DocumentTransaction");
    EXPECT_EQ(errors[1].Context, "CDocumentTransactionPool::CommitAllTransactions");
}

}  // namespace
