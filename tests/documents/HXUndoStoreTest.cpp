/*
 * Exercises the undo store a drawing keeps in its document's attribute set: a size, parallel
 * arrays for object and operation, and one text holding the data of all records. A record arrives
 * in one of two ways. AddUndo only prepares one for the next outermost CommitUpdate to push, while
 * AddUndoData pushes its own at once. Most checks read the stored attributes as well as the
 * drawing's answers, so both what is persisted and what is popped are pinned down.
 */
#include <gtest/gtest.h>

#include "documents/CDocumentTransactionPool.h"
#include "tests/documents/TransactionFixture.h"
#include "tests/support/ErrorNumber.h"

namespace {

class UndoStoreTest : public TransactionTest {
protected:
    // With no other update open, this pair is the outermost one, so its commit pushes whatever
    // record is pending.
    void Commit() {
        drawing->BeginUpdate();
        drawing->CommitUpdate();
    }
    int32_t Size() { return Attribute("UndoSize").ToInt32(); }
    std::string Data() { return Attribute("UndoData").ToText(); }
    // Looks the attribute up on each call, so a test sees what is stored at that moment and not an
    // earlier copy.
    Variant Attribute(const char* name) {
        return HXCnst::GetAttributeSet(document, HXCnst::kDocumentSet)->Item(name)->Value();
    }
    void SetAttribute(const char* name, const Variant& value) {
        HXCnst::GetAttributeSet(document, HXCnst::kDocumentSet)->Item(name)->SetValue(value);
    }

    // The starting values are ones no test stores, so a pop that writes nothing back can be told
    // from one that returns zeros or an empty text.
    struct Popped {
        int32_t Operation;
        double Value = -9, OriginX = -9, OriginY = -9;
        std::string Data = "untouched";
    };
    Popped Pop() {
        Popped popped{};
        popped.Operation = drawing->GetUndoOperation(popped.Value, popped.OriginX, popped.OriginY, popped.Data);
        return popped;
    }
};

TEST_F(UndoStoreTest, RecordsArePushedByTheOutermostCommitAndByDataAndComeBackNewestFirst) {
    EXPECT_FALSE(drawing->CanUndo());
    EXPECT_EQ(drawing->GetUndo(), "");
    EXPECT_EQ(Pop().Data, "untouched");

    drawing->AddUndo(4, 3, 2.5, 1, 2);
    drawing->BeginUpdate();
    drawing->BeginUpdate();
    drawing->CommitUpdate();
    EXPECT_FALSE(drawing->CanUndo());  // only the outermost commit pushes
    drawing->CommitUpdate();
    EXPECT_EQ(Size(), 1);
    // Each record adds its data and a semicolon at the front. A record without data leaves a bare
    // semicolon, and pushing "mv" on top of it gives "mv;;".
    EXPECT_EQ(Data(), ";");

    drawing->AddUndoData(120, "mv");  // no transaction needed
    EXPECT_EQ(Size(), 2);
    EXPECT_EQ(Data(), "mv;;");
    // A data-only record has no object, so GetUndo answers -1 where an object record gives its
    // number, 4 further down.
    EXPECT_EQ(drawing->GetUndo(), "-1");

    Popped popped = Pop();
    EXPECT_EQ(popped.Operation, 120);
    EXPECT_EQ(popped.Data, "mv");
    EXPECT_EQ(Size(), 1);
    EXPECT_EQ(Data(), ";");

    EXPECT_EQ(drawing->GetUndo(), "4");
    popped = Pop();
    EXPECT_EQ(popped.Operation, 3);
    EXPECT_EQ(popped.Value, 2.5);
    EXPECT_EQ(popped.OriginX, 1);
    EXPECT_EQ(popped.OriginY, 2);
    EXPECT_EQ(popped.Data, "");
    EXPECT_FALSE(drawing->CanUndo());

    // The pool withdraws the object before it commits, but a pending data-only record stays.
    CDocumentTransactionPool pool;
    // Popping emptied the store but not the pending record, which is still operation 120 with
    // "mv". The pool's commit therefore pushes it a second time.
    pool.Initialise();
    pool.DocumentTransaction(drawing, true);
    pool.CommitAllTransactions();
    EXPECT_EQ(Size(), 1);
    EXPECT_EQ(Data(), "mv;");
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(UndoStoreTest, OnlyAnObjectOrADataOnlyOperationMakesARecordToPush) {
    // Operation 5 prepares object 3, then operation 0 takes it back, so the commit finds nothing
    // to push.
    drawing->AddUndo(3, 5, 0, 0, 0);
    drawing->AddUndo(9, 0, 0, 0, 0);  // withdraws the object
    Commit();
    drawing->AddUndoData(50, "x");  // below the data-only operations
    EXPECT_FALSE(drawing->CanUndo());
    EXPECT_EQ(Size(), 0);
}

TEST_F(UndoStoreTest, AFullStoreDropsThePushAndAModifyEmptiesItBySizeAlone) {
    // The store holds ten records. The eleventh push is dropped instead of displacing the oldest,
    // so slot 10 keeps operation 100 + 10 = 110 and the text still starts with "d10;".
    for (int32_t entry = 1; entry <= 11; ++entry) drawing->AddUndoData(100 + entry, "d" + std::to_string(entry));
    EXPECT_EQ(Size(), 10);
    EXPECT_EQ(drawing->GetUndo(), "-1");
    EXPECT_EQ(Attribute("UndoOperation").Int32Array().At(10), 110);
    EXPECT_EQ(Data().substr(0, 4), "d10;");

    drawing->ModifyObjectNoRecurse(Proxy("n"));  // leaves the pending record alone
    EXPECT_EQ(Size(), 10);
    // Only the size goes back to 0. The old operations and data stay behind and no longer count.
    drawing->ModifyObject(Proxy("m"));
    EXPECT_EQ(Size(), 0);
    EXPECT_EQ(Attribute("UndoOperation").Int32Array().At(10), 110);
    EXPECT_EQ(Data().substr(0, 4), "d10;");
}

TEST_F(UndoStoreTest, AStoredSizeOutsideTheArraysFailsWithSubscriptOutOfRangeAndWritesNothing) {
    drawing->AddUndoData(120, "mv");
    // The array now runs from index 0 to 2, so of the two stored sizes -1 lies below it and 3 just
    // past its end.
    SetAttribute("UndoOperation", Variant(VariantArray<int32_t>{0, {0, 120, 0}}));  // a foreign writer shortened it
    for (const int32_t stored : {-1, 3}) {
        SCOPED_TRACE(stored);
        SetAttribute("UndoSize", Variant(stored));
        // Reading raises the error to the caller, unlike the commit below, which records it in the
        // trace and returns.
        EXPECT_EQ(ErrorNumberOf([&] { drawing->GetUndo(); }), 9);
        EXPECT_EQ(ErrorNumberOf([&] { Pop(); }), 9);
        drawing->AddUndo(4, 3, 0, 0, 0);
        Commit();  // the push fails inside the commit, which reports it
        ASSERT_FALSE(platform.Trace().Errors().empty());
        EXPECT_EQ(platform.Trace().Errors().back().Number, 9);
        EXPECT_EQ(platform.Trace().Errors().back().Context, "IHXDwgTransaction_CommitUpdate");
        EXPECT_EQ(Size(), stored);
        EXPECT_EQ(Data(), "mv;");
        // Slot 2 follows the one record pushed at the start. Still 0, it shows that object 4 was
        // not written before the push failed.
        EXPECT_EQ(Attribute("UndoObject").Int32Array().At(2), 0);
    }
}

TEST_F(UndoStoreTest, ADrawingWithoutTheSetHasNoStore) {
    HXDocument bare;
    bare.Attach(engine->AddDocument());
    bare.AddUndoData(120, "mv");
    // Without the attribute set the call answers operation 0 and leaves the caller's data as it
    // was.
    double value = 1, x = 2, y = 3;
    std::string data = "kept";
    EXPECT_EQ(bare.GetUndoOperation(value, x, y, data), 0);
    EXPECT_EQ(data, "kept");
    EXPECT_FALSE(bare.CanUndo());
    EXPECT_EQ(bare.GetUndo(), "");
}

}  // namespace
