/*
 * Pins down how changes to a drawing become requests to the server. A change opens a transaction,
 * writes its element and commits; an outer BeginUpdate holds the sending back until the outermost
 * commit, which sends the collected elements as one Modify document. The tests compare the
 * requests received by the test server with texts built by Item and ModifyDoc, and use the session
 * log, status bar, unhighlight requests and trace to see the steps around the sending. After a
 * failure they make another change, since leftovers of a broken transaction would show up in the
 * next request.
 */
#include <gtest/gtest.h>

#include "annotations/HXDeletedObjectProxy.h"
#include "tests/documents/TransactionFixture.h"
#include "tests/support/TestItemProxy.h"
#include "tests/support/XmlText.h"

namespace {

using Strings = std::vector<std::string>;
using Pairs = std::vector<std::pair<int32_t, int32_t>>;

TEST_F(TransactionTest, AChangeOutsideATransactionIsSentAtOnceAsARequestOfItsOwn) {
    TestItemProxy::Tag(pump, 2, "501");
    auto record = std::make_shared<HXDeletedObjectProxy>();
    record->InitialzeFromObject(*TestItemProxy::On(pump));

    EXPECT_TRUE(drawing->DeleteObject(record));

    // The log fixes the order of preparation: target, client data and text are set before the
    // execution. The client data is the diagram id, a blank and the status, here "77 2".
    EXPECT_EQ(*session->log, (Strings{"DrawingCall=True", "Component=HXDBPFDSvcs.Main", "Method=DwgAppDiagram::Modify",
                                      "ClientData=77 2", "RequestText", "Execute(True)"}));
    ASSERT_EQ(server.Server().CallCount(), 1);
    const auto& request = server.Server().Requests()[0];
    EXPECT_TRUE(request.Asynchronous);
    EXPECT_TRUE(request.DrawingCall);
    EXPECT_FALSE(session->SessionID().empty());
    EXPECT_EQ(CanonicalXml(request.RequestText),
              ModifyDoc("<Delete><AnnotationElement ServerReference=\"501\"/></Delete>"));
    EXPECT_EQ(engine->StatusBarHistory(), (Strings{"Begin Transaction...", "Commit"}));
    // The commit asks for one unhighlighting with the pair 0, 0. A split adds a request of its own
    // in front of it, as a later test shows.
    EXPECT_EQ(watch->unhighlightRequests, (Pairs{{0, 0}}));
    EXPECT_FALSE(drawing->IsActive());
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(TransactionTest, NestedTransactionsSendOnceAtTheOutermostCommitEveryChangeInCallOrder) {
    drawing->CommitUpdate();  // nothing open: nothing happens
    drawing->BeginUpdate();
    drawing->BeginUpdate();
    EXPECT_TRUE(drawing->NewObject(Proxy("a")));
    EXPECT_TRUE(drawing->ModifyObjectNoRecurse(Proxy("b")));
    // Two levels were opened and this closes one, so nothing may be sent yet. The two changes
    // opened and closed their own levels in between without reaching the outermost one.
    drawing->CommitUpdate();
    EXPECT_EQ(server.Server().CallCount(), 0);
    EXPECT_TRUE(drawing->IsActive());

    // The abort shows a message but neither lowers the level nor drops the changes, so the commit
    // that follows still sends both.
    drawing->AbortUpdate();  // only says so
    ASSERT_EQ(platform.UserInterface().Messages().size(), 1u);
    EXPECT_EQ(platform.UserInterface().Messages()[0].Prompt, "IHXDwgTransaction_AbortUpdate");
    drawing->CommitUpdate();
    EXPECT_EQ(SentRequests(), Strings{ModifyDoc("<Construct>" + Item("a", true) + "</Construct><Modify>" +
                                                Item("b", false) + "</Modify>")});
    EXPECT_FALSE(drawing->IsActive());
    EXPECT_EQ(drawing->DetachDataService(), nullptr);
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(TransactionTest, EachChangeWritesItsElementWithItsObjectsFlatOrRecursive) {
    // The second argument is the numeric id of the connector. The split needs it for its
    // unhighlight request, which pairs it with diagram 77.
    auto connector = std::make_shared<WritingProxy>("c", "340");
    drawing->BeginUpdate();
    EXPECT_TRUE(drawing->NewObjectCopy(Proxy("a"), Proxy("b")));
    EXPECT_TRUE(drawing->NewObjectClone(Proxy("a"), Proxy("b")));
    EXPECT_TRUE(drawing->NewObjectSplit(connector, Proxy("f"), Proxy("s")));
    EXPECT_TRUE(drawing->ModifyObject(Proxy("m")));
    drawing->CommitUpdate();

    // The flag of Item tells whether the element is written recursively: the source of a copy or
    // clone goes flat, the new object with its content. A split does the same, with the connector
    // flat and the two other objects recursive.
    const std::string pair = Item("a", false) + Item("b", true);
    EXPECT_EQ(SentRequests(), Strings{ModifyDoc("<CopyConstructor>" + pair + "</CopyConstructor><CloneConstructor>" +
                                                pair + "</CloneConstructor><ConstructConnectorBySplit>" +
                                                Item("c", false) + Item("f", true) + Item("s", true) +
                                                "</ConstructConnectorBySplit><Modify>" + Item("m", true) +
                                                "</Modify>")});
    EXPECT_EQ(watch->unhighlightRequests, (Pairs{{77, 340}, {0, 0}}));
}

TEST_F(TransactionTest, ADrawingWithoutStatusGetsAnEmptyStatusAndClientDataEndingInABlank) {
    HXCnst::GetAttributeSet(document, HXCnst::kDocumentSet)->Item("DocumentStatus")->SetValue("");
    drawing->NewObject(Proxy("a"));
    // Index 3 is the client data entry of the session log. The blank between id and status is
    // written even when the status is empty.
    EXPECT_EQ((*session->log)[3], "ClientData=77 ");
    EXPECT_EQ(SentRequests(), Strings{ModifyDoc("<Construct>" + Item("a", true) + "</Construct>", "77", "")});
}

TEST_F(TransactionTest, AChangeWhoseTransactionCannotOpenWritesNothingAndIsFalse) {
    watch->workspace = nullptr;
    EXPECT_FALSE(drawing->NewObject(Proxy("a")));
    EXPECT_FALSE(drawing->IsActive());
    // The one report comes from BeginUpdate. The change itself just answers false and adds none.
    ASSERT_EQ(platform.Trace().Errors().size(), 1u);
    EXPECT_EQ(platform.Trace().Errors()[0].Context, "IHXDwgTransaction_BeginUpdate");

    watch->workspace = session;  // the next change starts afresh
    EXPECT_TRUE(drawing->NewObject(Proxy("b")));
    EXPECT_EQ(SentRequests(), Strings{ModifyDoc("<Construct>" + Item("b", true) + "</Construct>")});
}

// Half an element would tell the server the parts left out are gone: the change is dropped whole,
// reported, and the changes beside it in the transaction still go.
TEST_F(TransactionTest, AProxyThatFailsToWriteSendsNothingOfItsChange) {
    auto failing = Proxy("x");
    failing->fails = true;
    drawing->BeginUpdate();
    EXPECT_TRUE(drawing->NewObject(Proxy("a")));
    // The failure is told by the return value and the transaction stays open, so the commit below
    // still sends the change made before it.
    EXPECT_FALSE(drawing->ModifyObject(failing));
    drawing->CommitUpdate();
    EXPECT_EQ(SentRequests(), Strings{ModifyDoc("<Construct>" + Item("a", true) + "</Construct>")});
    EXPECT_EQ(platform.Trace().Errors().size(), 1u);
}

TEST_F(TransactionTest, AFailingSendPushesNoUndoRecordAndTheNextTransactionStartsAfresh) {
    drawing->AddUndo(4, 3, 0, 0, 0);
    drawing->BeginUpdate();
    drawing->NewObject(Proxy("lost"));
    // Closing the session after the change was written makes the commit itself fail, at the point
    // where it sends.
    session->Close();
    drawing->CommitUpdate();
    ASSERT_EQ(platform.Trace().Errors().size(), 1u);
    EXPECT_EQ(platform.Trace().Errors()[0].Context, "IHXDwgTransaction_CommitUpdate");
    EXPECT_FALSE(drawing->CanUndo());
    EXPECT_FALSE(drawing->IsActive());
    EXPECT_EQ(engine->StatusBarHistory(), Strings{"Begin Transaction..."});

    session->Connect();
    drawing->NewObject(Proxy("new"));
    EXPECT_EQ(SentRequests(), Strings{ModifyDoc("<Construct>" + Item("new", true) + "</Construct>")});
    // AddUndo was called once, before the failed commit, and not again. Undo becomes possible with
    // the first commit whose request really went out.
    EXPECT_TRUE(drawing->CanUndo());
}

TEST_F(TransactionTest, NoFailingEngineCallLeavesATransactionOpenOrItsChangeInTheNextRequest) {
    drawing->AddUndo(4, 3, 0, 0, 0);
    // A change that succeeds is used to count the engine calls one change makes. The loop then
    // fails the first of them, the second and so on up to that count; with a count of zero it
    // would prove nothing, hence the assertion.
    const auto before = engine->Calls().Count();
    drawing->NewObject(Proxy("probe"));
    const auto calls = engine->Calls().Count() - before;
    ASSERT_GT(calls, 0);

    for (int64_t k = 1; k <= calls; ++k) {
        SCOPED_TRACE(k);
        engine->Calls().FailCall(k);
        drawing->NewObject(Proxy("failing"));
        engine->Calls().Disarm();
        EXPECT_FALSE(drawing->IsActive());
        drawing->NewObject(Proxy("next"));
        // Just the last request is compared, as a failing change may or may not have been sent,
        // depending on the call that failed. What counts is that "next" travels alone.
        EXPECT_EQ(SentRequests().back(), ModifyDoc("<Construct>" + Item("next", true) + "</Construct>"));
    }
}

TEST_F(TransactionTest, DetachingLetsTheOpenTransactionsCallGoSoItsCommitSendsNothing) {
    drawing->BeginUpdate();
    drawing->NewObject(Proxy("a"));
    // Detach drops the call being filled, and attaching again does not bring it back. The commit
    // therefore has nothing to send and reports that.
    drawing->Detach();
    drawing->Attach(document);
    drawing->CommitUpdate();
    EXPECT_EQ(server.Server().CallCount(), 0);
    ASSERT_EQ(platform.Trace().Errors().size(), 1u);
    EXPECT_EQ(platform.Trace().Errors()[0].Context, "IHXDwgTransaction_CommitUpdate");

    drawing->NewObject(Proxy("b"));
    EXPECT_EQ(SentRequests(), Strings{ModifyDoc("<Construct>" + Item("b", true) + "</Construct>")});
}

TEST_F(TransactionTest, ASplitOfAConnectorWithoutANumericIdIsReportedAndStillRecorded) {
    EXPECT_TRUE(drawing->NewObjectSplit(Proxy("c"), Proxy("f"), Proxy("s")));
    EXPECT_EQ(server.Server().CallCount(), 1);
    ASSERT_EQ(platform.Trace().Errors().size(), 1u);
    EXPECT_EQ(platform.Trace().Errors()[0].Context, "IHXDwgTransaction_NewObjectSplit");
    // Without a numeric id the split cannot ask for its own unhighlighting, so just the pair of
    // the commit is left. The change is sent all the same.
    EXPECT_EQ(watch->unhighlightRequests, (Pairs{{0, 0}}));
}

}  // namespace
