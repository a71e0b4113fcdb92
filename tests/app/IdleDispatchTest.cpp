/*
 * Checks what one idle event of the drawing editor does with server messages that are waiting. A
 * test pushes XML through the server double and pumps it into the response queue; nothing is
 * applied until the engine raises idle, which makes the application dispatch the messages.
 * Substitute collaborators and proxies write what reaches them into one shared watch, and the
 * tests compare that record with the engine's state, the trace and the messages shown. The
 * collaborators must be in place before the engine is attached, and the session must be open
 * before the first push. The last fixture drops the substitutes and loads a drawing through the
 * application's own proxies.
 */
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/CHXDwgApp.h"
#include "core/HXContext.h"
#include "core/HXCnst.h"
#include "core/ProxyUtilities.h"
#include "core/RegistryTools.h"
#include "documents/HXDocument.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ServerDrawings.h"
#include "tests/support/ServerFixture.h"
#include "tests/support/TestItemProxy.h"
#include "xml/XmlDom.h"

namespace {

// The proxies read this setting in the middle of a load and LanguageFlag reads it afterwards, so a
// test can tell "1" while a document is being read from "0" once the load has ended.
constexpr char kLanguageCheckKey[] =
    "Software\\Veradeviru\\Applications\\VelmorQuobrin380ZUD.Application\\draft\\Settings\\NoLangIDValidate";

// What one proxy read: the element's name and the context it was read in.
struct Read {
    // Empty when the state handed to the proxy was not an XML node.
    std::string Element;
    // Holds -1 when the proxy was called without an operation context, so a missing context fails
    // a state comparison instead of passing for a real state.
    int32_t State = 0;
    bool IsReply = false;
    std::string NoLangIDValidate;  // the editor's language-validation flag at the time
    bool ScreenUpdating = true;
};

// How the proxies read: each read is kept; a document read records errors in its context or fails.
struct ReadScript {
    // Shared by the proxies of one application, in the order in which reads began: a nested load
    // comes after the load that contains it.
    std::vector<Read> Reads;
    // Must be set before any proxy reads, because ReadState asks it for ScreenUpdating without a
    // null check. The fixture's constructor does so.
    std::shared_ptr<EngineApplication> Engine;
    // Applies to every document read until a test changes it; it is not used up by a read.
    int32_t DocumentErrors = 0;
    bool DocumentFails = false;
    // Runs in the next document read only. ReadState takes it out before calling it, so a hook may
    // itself load a drawing.
    std::function<void()> DuringDocumentRead;
};

// Replaces the reading of Proxy entirely: the base ReadState is not called, so the XML changes
// nothing in the drawing and a test sees only how the application called the proxy.
template <class Proxy>
class ReadingProxy : public Proxy {
public:
    explicit ReadingProxy(std::shared_ptr<ReadScript> script) : script_(std::move(script)) {}
    bool ReadState(const Variant& state, const Variant& context) override {
        const auto node = std::dynamic_pointer_cast<XmlNodeObject>(state.ToObject());
        const auto operation = std::dynamic_pointer_cast<HXContext>(context.ToObject());
        std::string flag;
        RegistryTools::GetStringValue(RegistryRoot::CurrentUser, kLanguageCheckKey, flag, "");
        // Recorded before the hook and the scripted failure, so a read that throws still counts
        // and an outer read precedes the inner one it starts.
        script_->Reads.push_back(Read{node ? node->Node.name() : "", operation ? operation->State() : -1,
                                      operation && operation->IsReply(), flag, script_->Engine->ScreenUpdating()});
        // Scripted errors and failures concern documents alone; an item proxy just records its
        // read and succeeds.
        if constexpr (std::is_same_v<Proxy, HXDocument>) {
            // The exchange empties the hook before it runs. A hook that loads a second drawing
            // comes back through this line, and would start itself again without end if it were
            // still set.
            if (auto during = std::exchange(script_->DuringDocumentRead, nullptr)) during();
            // Needs a real context: with DocumentErrors above zero a null operation would be
            // dereferenced here.
            for (int32_t i = 0; i < script_->DocumentErrors; ++i) operation->RecordError("bad item", 5, "", "Test", "Read");
            if (script_->DocumentFails)
                throw AutomationError(AutomationErrors::LibraryError, "Test", "The drawing cannot be read");
        }
        return true;
    }

private:
    std::shared_ptr<ReadScript> script_;
};

// What the application's collaborators note: the sending of local edits, the command-state updates
// and the operations that arrive, in order; and how the proxies read.
struct DispatchWatch {
    // Held by shared pointer because the proxy maker and each proxy keep their own reference to
    // it.
    std::shared_ptr<ReadScript> script = std::make_shared<ReadScript>();
    // Counts calls of Send, not the edits sent.
    int edits = 0;
    int menuUpdates = 0;
    // Called after a Select operation has been handled but while its message is still being
    // applied, which lets a test act from inside a message.
    std::function<void()> onSelect;
    std::vector<std::string> noted;  // the operations that reached the application, in order
};

// A change queue that counts each sending of local edits instead of sending them.
class CountingChangeQueue : public EngineChangeQueue {
public:
    CountingChangeQueue(CHXDwgApp& application, DispatchWatch& watch)
        : EngineChangeQueue(application, application, application, application), watch_(watch) {}
    // Since nothing is sent here, engine changes that were queued stay in Events(), where a test
    // can count them.
    void Send() override { ++watch_.edits; }

private:
    DispatchWatch& watch_;
};

// Command states that count their updates instead of pushing them.
class CountingCommandStates : public EditorCommandStates {
public:
    CountingCommandStates(CHXDwgApp& application, DispatchWatch& watch)
        : EditorCommandStates(application, application, application), watch_(watch) {}
    void UpdateMenus() override { ++watch_.menuUpdates; }

private:
    DispatchWatch& watch_;
};

// The server's operations, each noted as it arrives before it is applied.
class NotingOperations : public ServerOperations {
public:
    NotingOperations(CHXDwgApp& application, DispatchWatch& watch)
        : ServerOperations(application, application, application, application), watch_(watch) {}
    void OnSelectAnnotation(const std::shared_ptr<HXContext>& context,
                            const std::shared_ptr<XmlNodeObject>& element) override {
        // Noted before the base handler runs, so an operation that then fails would still show
        // that it arrived.
        Note("OnSelectAnnotation", element);
        ServerOperations::OnSelectAnnotation(context, element);
        if (watch_.onSelect) watch_.onSelect();
    }
    void OnDeSelectAnnotation(const std::shared_ptr<HXContext>& context,
                              const std::shared_ptr<XmlNodeObject>& element) override {
        Note("OnDeSelectAnnotation", element);
        ServerOperations::OnDeSelectAnnotation(context, element);
    }
    void OnUseExisting(const std::shared_ptr<HXContext>& context, const std::shared_ptr<XmlNodeObject>& element) override {
        Note("OnUseExisting", element);
        ServerOperations::OnUseExisting(context, element);
    }

private:
    // Joins handler and element name, for example "OnSelectAnnotation Select", so that one
    // comparison checks both the routing and the element passed.
    void Note(const std::string& handler, const std::shared_ptr<XmlNodeObject>& element) {
        watch_.noted.push_back(handler + " " + element->Node.name());
    }
    DispatchWatch& watch_;
};

// The application object on the server double, with proxies that keep what they read and
// collaborators that note what `watch` keeps.
std::shared_ptr<CHXDwgApp> MakeDispatchApp(DispatchWatch& watch) {
    // The application comes first because each collaborator is constructed with references to it;
    // the same object fills every interface they ask for.
    auto application = CHXDwgApp::Create();
    application->SetChangeQueue(std::make_unique<CountingChangeQueue>(*application, watch));
    application->SetCommandStates(std::make_unique<CountingCommandStates>(*application, watch));
    application->SetServerOperations(std::make_unique<NotingOperations>(*application, watch));
    // Captures the script pointer by value, so the maker does not depend on the watch itself.
    // Types other than documents and annotation items get no proxy.
    application->SetProxyMaker([script = watch.script](int32_t type) -> ObjectPtr {
        if (type == ProxyTypes::Document) return std::make_shared<ReadingProxy<HXDocument>>(script);
        if (type == ProxyTypes::AnnotationItem) return std::make_shared<ReadingProxy<TestItemProxy>>(script);
        return nullptr;
    });
    return application;
}

// Document1 is the open drawing "D1" in status "2" (client id "DOC1"), whose id map knows Line1 as
// "S2". The session is open, so the server's pushes reach the response queue.
class IdleDispatchTest : public EngineFixture {
protected:
    IdleDispatchTest() {
        // The plain answers have to be set up before Connect at the end of this constructor.
        AnswerPlainConfiguration(server, platform);
        watch.script->Engine = engine;
        application->SetRUZApplication(engine);
        engine->SetDbserver(application);
        TestItemProxy::Tag(document, ProxyTypes::Document);
        const auto drawing = HXCnst::CreateDocumentAttributeSet(document);
        drawing->Item("ClientId")->SetValue("DOC1");
        drawing->Item("DiagramId")->SetValue("D1");
        drawing->Item("DocumentStatus")->SetValue("2");
        // The map key joins drawing id and status, so a message finds this map only when it
        // carries both "D1" and "2".
        const auto map = application->DocumentMaps()->Add(HXAnnotationMaps::Key("D1", "2"), "!DOC1");
        // The tag on the line and the map entry below must name the same id: the map leads from
        // "S2" to the line's path, the tag from the line back to "S2".
        TestItemProxy::Tag(line, ProxyTypes::AnnotationItem, "S2");
        map->Add("S2", ProxyUtilities::RUZPath(line));
        application->Workspace()->Connect();
    }

    // Queues a server message, as the host's pump does before an idle event.
    void Push(const std::string& xml) {
        // Pumping moves the update into the response queue and no further. Several pushes can
        // therefore wait together for a single RaiseIdle.
        server.Server().PushUpdate("update", xml);
        server.Pump();
    }
    // With a requestor equal to this client's session the message is a reply to its own request;
    // with another session, or none, it is a change the server sends of its own accord.
    static std::string Modify(const std::string& operations, const std::string& requestor = "") {
        return R"(<ModifyDoc DocumentId="D1" Status="2")" +
               (requestor.empty() ? std::string() : R"( RequestorClientId=")" + requestor + R"(")") + ">" +
               operations + "</ModifyDoc>";
    }
    const std::vector<std::string>& Noted() { return watch.noted; }
    std::vector<Read>& Reads() { return watch.script->Reads; }
    std::string LanguageFlag() {
        std::string flag;
        RegistryTools::GetStringValue(RegistryRoot::CurrentUser, kLanguageCheckKey, flag, "");
        return flag;
    }

    TestServer server;
    DispatchWatch watch;
    // Declared after watch because the initialiser passes watch on and the collaborators keep a
    // reference to it.
    std::shared_ptr<CHXDwgApp> application = MakeDispatchApp(watch);
};

// The second idle must not set the caption again, while command states and the short sleep recur
// with each idle.
TEST_F(IdleDispatchTest, AnIdleEditorGetsItsCaptionOnceAndItsCommandStatesEveryTime) {
    engine->RaiseIdle();
    engine->RaiseIdle();
    EXPECT_EQ(std::count(engine->CaptionHistory().begin(), engine->CaptionHistory().end(), application->Title()), 1);
    EXPECT_EQ(engine->Caption(), application->Title());
    EXPECT_EQ(watch.menuUpdates, 2);
    EXPECT_EQ(watch.edits, 0);  // nothing queued, nothing dispatched
    EXPECT_EQ(platform.Clock().Sleeps(), 2);
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

// The lock delays messages and does not drop them: the one pushed before the lock is applied by
// the first idle after it is lifted.
TEST_F(IdleDispatchTest, LockedIdleHoldsEveryMessageButStillUpdatesTheCommandStates) {
    Push(Modify("<Select/>"));
    application->LockOnIdle(true);
    engine->RaiseIdle();
    EXPECT_TRUE(Noted().empty());
    EXPECT_EQ(watch.menuUpdates, 1);
    application->LockOnIdle(false);
    engine->RaiseIdle();
    EXPECT_EQ(Noted(), std::vector<std::string>{"OnSelectAnnotation Select"});
}

TEST_F(IdleDispatchTest, OneIdleAppliesMessagesUntilItsSliceHasExpiredAndAtLeastOne) {
    int64_t milliseconds = 100;
    // The clock moves only from within the handler, so each message appears to take this long. The
    // variable is captured by reference, and the later change to 400 takes effect without a new
    // hook.
    watch.onSelect = [&] { platform.Clock().AdvanceMilliseconds(milliseconds); };
    for (int i = 0; i < 4; ++i) Push(Modify("<Select/>"));
    engine->RaiseIdle();
    EXPECT_EQ(Noted().size(), 3u);  // 100, 200, then 300 ms is past the 250 ms slice
    engine->RaiseIdle();
    EXPECT_EQ(Noted().size(), 4u);

    // At 400 ms the first message alone uses up the 250 ms slice, yet it is applied: the count
    // goes from 4 to 5 and the second message stays queued.
    milliseconds = 400;
    Push(Modify("<Select/>"));
    Push(Modify("<Select/>"));
    engine->RaiseIdle();
    EXPECT_EQ(Noted().size(), 5u);
}

TEST_F(IdleDispatchTest, AnIdleEventRaisedBehindAMessageBoxIsRefusedAndAppliesNothing) {
    // Starts at a value the callback cannot produce here, so the 0 expected below also proves that
    // the nested idle was really raised.
    size_t notedInside = 99;
    platform.UserInterface().PushWhileMessageShown([&] {
        engine->RaiseIdle();
        notedInside = Noted().size();
    });
    // An unknown operation is what brings up the message box, and the callback above raises the
    // nested idle while that box is open.
    Push(Modify("<Rotate/>"));
    Push(Modify("<Select/>"));
    engine->RaiseIdle();

    EXPECT_EQ(notedInside, 0u);
    EXPECT_EQ(Noted().size(), 1u);  // the outer idle goes on with the next message
    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Number, 9999);
    EXPECT_EQ(errors[0].Source, "CHXDwgApp");
    EXPECT_EQ(errors[0].Message, "Recursive entry in to CHXDwgApp::m_objApplicationEvents_InIdle");
    EXPECT_EQ(errors[0].Context, "CHXDwgApp::m_objApplicationEvents_InIdle");

    // A later idle works normally and adds no error, which shows that the refused entry did not
    // leave the application marked as busy.
    Push(Modify("<Select/>"));
    engine->RaiseIdle();
    EXPECT_EQ(Noted().size(), 2u);
    EXPECT_EQ(platform.Trace().Errors().size(), 1u);
}

TEST_F(IdleDispatchTest, AFailedCallBecomesTheLastAbortAndRunsTheAbortCommandOnce) {
    server.Answer("DwgAppDiagram::Modify",
                  ServerAnswer{.Status = DataServiceCallStatus::Error, .ErrorNumber = 77, .ErrorText = "Deadlock"});
    const auto call = application->Workspace()->NewDataServiceCall();
    call->SetComponent(TestServer::Component);
    call->SetMethod("DwgAppDiagram::Modify");
    call->SetDrawingCall(true);
    // Comes back as the item of the last abort, which is how the failed call is matched to its
    // drawing.
    call->SetClientData(Variant("D1 2"));
    call->SetRequestText(Modify("<Select/>"));
    // Executed without waiting: the failure arrives through the pump and is handled in the idle
    // event, like a pushed message.
    call->Execute(true);
    server.Pump();
    engine->RaiseIdle();

    Variant item;
    std::string text;
    application->GetLastTransactionAbort(item, text);
    EXPECT_EQ(item.ToText(), "D1 2");
    EXPECT_EQ(text, "Deadlock");
    EXPECT_EQ(engine->CommandsRun(), std::vector<int32_t>{12078});
    EXPECT_EQ(watch.edits, 0);
    EXPECT_TRUE(Noted().empty());

    // Returning to the open status clears the abort, so the item reads as null and the text as
    // empty.
    application->WorkspaceHandler().OnChangeStatus(WorkspaceStatus::Open);
    application->GetLastTransactionAbort(item, text);
    EXPECT_TRUE(item.IsNull());
    EXPECT_EQ(text, "");
}

// A drawing opened with one call inside a message applies its reply from within the message; the
// engine's notifications stay ignored until the outer message has ended.
TEST_F(IdleDispatchTest, NoEngineChangeIsQueuedWhileAMessageIsAppliedNestedOnesIncluded) {
    server.Answer("DwgAppDiagram::Open", ServerAnswer{.ResponseText = Modify("<DeSelect/>")});
    std::vector<int32_t> queued;
    // Counts the queue twice inside one message, before and after a nested reply. The second 0
    // matters most: if the end of the nested reply also ended the outer message's protection, the
    // "After" change would be queued and the count would be 1.
    watch.onSelect = [&] {
        line->SetLayer("Inside");
        queued.push_back(application->ChangeQueue().Events().Count());
        const auto call = application->Workspace()->NewDataServiceCall();
        call->SetComponent(TestServer::Component);
        call->SetMethod("DwgAppDiagram::Open");
        call->Execute(false);
        // The waiting form of the call has its answer already, so the reply goes straight to the
        // dispatcher without a pump or an idle event.
        application->Pump().DispatchDSCallResponse(call);
        line->SetLayer("After");
        queued.push_back(application->ChangeQueue().Events().Count());
    };
    Push(Modify("<Select/>"));
    engine->RaiseIdle();

    EXPECT_EQ(queued, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(Noted(), (std::vector<std::string>{"OnSelectAnnotation Select", "OnDeSelectAnnotation DeSelect"}));
    EXPECT_FALSE(application->Pump().InServerMessage());
    line->SetLayer("Outside");
    EXPECT_EQ(application->ChangeQueue().Events().Count(), 1);
}

// S7 is not in the id map, so this element stands for something new, whereas S2 below is the line
// the fixture has registered.
constexpr char kNewLine[] =
    R"(<AnnotationElement ServerReference="S7"><SubClass><Symbol/></SubClass><Primitive><Line2d x1="0" y1="0" x2="1" y2="1"/></Primitive></AnnotationElement>)";
constexpr char kLineS2[] = R"(<AnnotationElement ServerReference="S2"><SubClass><Symbol/></SubClass></AnnotationElement>)";

// The session id is compared without regard to case: "sESSION1" counts as Session1, so its
// construct is read as a modification. Session2 is another client, so its construct builds an
// object.
TEST_F(IdleDispatchTest, ARepliesConstructModifiesAndAnUnknownOperationIsShownAndSkipped) {
    const std::string session = application->Workspace()->SessionID();
    ASSERT_EQ(session, "Session1");
    Push(Modify(std::string("<Construct>") + kLineS2 + "</Construct><Rotate/><Select/>", "sESSION1"));
    Push(Modify(std::string("<Construct>") + kNewLine + "</Construct>", "Session2"));
    engine->RaiseIdle();

    ASSERT_EQ(Reads().size(), 2u);
    EXPECT_EQ(Reads()[0].State, ContextState::Modify);
    EXPECT_TRUE(Reads()[0].IsReply);
    EXPECT_EQ(Reads()[1].State, ContextState::Construct);
    EXPECT_FALSE(Reads()[1].IsReply);
    ASSERT_EQ(platform.UserInterface().Messages().size(), 1u);
    EXPECT_EQ(platform.UserInterface().Messages()[0].Prompt, "OnOperation: Unexpected request Rotate");
    EXPECT_EQ(platform.UserInterface().Messages()[0].Title, application->Title());
    EXPECT_EQ(Noted(), std::vector<std::string>{"OnSelectAnnotation Select"});
    EXPECT_EQ(engine->StatusBar(), "Done.");
    EXPECT_EQ(document->WindowsList().Items().Item(1)->Repaints(), 2);  // once after each message
    EXPECT_EQ(watch.edits, 2);
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

// S2 is removed from its parent and leaves no read behind; the two reads are the new elements,
// both in the construct state.
TEST_F(IdleDispatchTest, ASplitDeletesTheFirstElementAndBuildsTheNextTwo) {
    Push(Modify(std::string("<ConstructConnectorBySplit>") + kLineS2 + kNewLine + kNewLine +
                "</ConstructConnectorBySplit>"));
    engine->RaiseIdle();
    EXPECT_EQ(line->ParentObject(), nullptr);
    ASSERT_EQ(Reads().size(), 2u);
    EXPECT_EQ(Reads()[0].State, ContextState::Construct);
    EXPECT_EQ(Reads()[1].State, ContextState::Construct);
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

TEST_F(IdleDispatchTest, AMessageThatCannotBeAppliedIsReportedAfterTheLocalEditsAndTheNextOneRuns) {
    Push("<Bogus/>");
    Push(R"(<ModifyDoc DocumentId="D9" Status="2"><Select/></ModifyDoc>)");
    Push(Modify("<Select/>"));
    engine->RaiseIdle();

    // Local edits are sent once for each of the three messages, including the two that cannot be
    // applied.
    EXPECT_EQ(watch.edits, 3);
    EXPECT_EQ(Noted(), std::vector<std::string>{"OnSelectAnnotation Select"});
    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].Message, "Unrecognised header element Bogus in XML");
    EXPECT_EQ(errors[1].Message, "No document for ModifyDoc operation");
    for (const auto& error : errors) {
        EXPECT_EQ(error.Number, 9999);
        EXPECT_EQ(error.Source, "CHXDwgApp");
        EXPECT_EQ(error.Context, "CHXDwgApp::DispatchResponse");
    }
}

// The context is OnOperation, not DispatchResponse: the failure is caught around the single
// operation, so the Select after it in the same message still runs.
TEST_F(IdleDispatchTest, AComparedObjectsOperationThatFailsIsReportedByTheDispatcherAndTheNextOneRuns) {
    Push(Modify(R"(<ComparedObjects><AnnotationRef ServerReference="7"/></ComparedObjects><Select/>)"));
    engine->RaiseIdle();

    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Number, AutomationErrors::TypeMismatch);
    EXPECT_EQ(errors[0].Context, "CHXDwgApp::OnOperation");
    EXPECT_EQ(Noted(), std::vector<std::string>{"OnSelectAnnotation Select"});
}

// The blank before Items must not be taken for the first child, and Other is ignored.
TEST_F(IdleDispatchTest, AUseExistingMessageHandsOverItsFirstElement) {
    Push(R"(<UseExisting DocumentId="D1" Status="2"> <Items/><Other/></UseExisting>)");
    engine->RaiseIdle();
    EXPECT_EQ(Noted(), std::vector<std::string>{"OnUseExisting Items"});
}

TEST_F(IdleDispatchTest, ANewDrawingIsLoadedWithoutLanguageCheckAndShowsTwoOrMoreErrors) {
    // One error is only recorded; with two the form appears. Both passes open a drawing, so
    // together with Document1 there are 3 documents but only one form.
    for (const int32_t errors : {1, 2}) {
        SCOPED_TRACE(errors);
        watch.script->DocumentErrors = errors;
        Push(R"(<Document ServerReference="D5" Status="1"/>)");
        engine->RaiseIdle();
        EXPECT_EQ(Reads().back().Element, "Document");
        EXPECT_EQ(Reads().back().State, ContextState::Construct);
        EXPECT_EQ(Reads().back().NoLangIDValidate, "1");
        EXPECT_EQ(LanguageFlag(), "0");
    }
    EXPECT_EQ(engine->Documents()->Count(), 3);
    ASSERT_EQ(platform.UserInterface().Forms().size(), 1u);
    EXPECT_EQ(platform.UserInterface().Forms()[0].Caption, "Open Drawing");
}

TEST_F(IdleDispatchTest, ALoadInsideALoadLeavesTheLanguageCheckToTheOuterOne) {
    server.Answer("DwgAppDiagram::Open", ServerAnswer{.ResponseText = R"(<Document ServerReference="D6" Status="1"/>)"});
    std::string flagAfterInnerLoad;
    // Runs while D5 is being read and loads D6 completely. The inner load must leave the flag at
    // "1", since the outer one still needs it, and only the end of the outer load sets "0".
    watch.script->DuringDocumentRead = [&] {
        const auto call = application->Workspace()->NewDataServiceCall();
        call->SetComponent(TestServer::Component);
        call->SetMethod("DwgAppDiagram::Open");
        call->Execute(false);
        application->Pump().DispatchDSCallResponse(call);
        flagAfterInnerLoad = LanguageFlag();
    };
    Push(R"(<Document ServerReference="D5" Status="1"/>)");
    engine->RaiseIdle();
    EXPECT_EQ(Reads().size(), 2u);
    EXPECT_EQ(flagAfterInnerLoad, "1");
    EXPECT_EQ(LanguageFlag(), "0");
}

TEST_F(IdleDispatchTest, BatchesKeepTheScreenStillUntilTheLastAndAFailedBatchLetsItGo) {
    // A text set beforehand makes the clearing visible: it survives the first batch and goes with
    // the last.
    document->SetStatusText("Imported");
    Push(R"(<Document ServerReference="D1" Status="2" Incremental="1" Last="0"/>)");
    engine->RaiseIdle();
    EXPECT_FALSE(engine->ScreenUpdating());
    EXPECT_EQ(document->ContentsArrivals(), 1);
    EXPECT_EQ(document->StatusText(), "Imported");

    Push(R"(<Document ServerReference="D1" Status="2" Incremental="1" Last="1"/>)");
    engine->RaiseIdle();
    EXPECT_TRUE(engine->ScreenUpdating());
    EXPECT_EQ(document->StatusText(), "");
    ASSERT_EQ(Reads().size(), 2u);
    // The final batch was still read with the screen frozen; updating resumes only after its
    // contents are in.
    EXPECT_FALSE(Reads()[1].ScreenUpdating);

    // This batch says that more will follow, so success would keep the screen frozen. The failure
    // has to release it, and the language flag too.
    watch.script->DocumentFails = true;
    Push(R"(<Document ServerReference="D1" Status="2" Incremental="1" Last="0"/>)");
    engine->RaiseIdle();
    EXPECT_TRUE(engine->ScreenUpdating());
    EXPECT_EQ(LanguageFlag(), "0");
    EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{"CHXDwgApp::DispatchResponse"});

    // Contents that are neither incremental nor a comparison copy leave the drawing as it is.
    Push(R"(<Document ServerReference="D1" Status="2"/>)");
    engine->RaiseIdle();
    // Still three reads after four messages, while the arrivals count all four: the last message
    // reached the drawing's window but its contents were not read.
    EXPECT_EQ(Reads().size(), 3u);
    EXPECT_EQ(document->ContentsArrivals(), 4);
}

// The application object as the host makes it, with the real document proxy, loading a drawing the
// server sends in one message and then in batches.
class DrawingLoadTest : public ServerTest {
protected:
    // Logs on before each test, so the pushes in Apply have an open session to arrive in.
    void SetUp() override {
        LogOnForDrawings(application, engine, server, platform);
    }
    void Apply(const std::string& xml) {
        server.Server().PushUpdate("update", xml);
        server.Pump();
        engine->RaiseIdle();
    }

    std::shared_ptr<EngineApplication> engine = EngineApplication::Create();
    std::shared_ptr<CHXDwgApp> application = CHXDwgApp::Create();
};

TEST_F(DrawingLoadTest, ADrawingSentByTheServerOpensAndTakesItsLaterBatches) {
    Apply(R"(<Document ServerReference="D7" Status="1" Name="Unit 7" Privileges="1"/>)");
    // A drawing is looked up by its id and status joined with a space.
    const auto drawing = std::dynamic_pointer_cast<EngineDocument>(application->Find(Variant("D7 1")));
    ASSERT_NE(drawing, nullptr);
    const auto proxy = std::dynamic_pointer_cast<IHXDocument>(application->NewProxyFromObject(drawing));
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->DiagramName(), "Unit 7");
    EXPECT_EQ(engine->Documents()->Count(), 1);
    EXPECT_TRUE(platform.Trace().Errors().empty());

    Apply(R"(<Document ServerReference="D7" Status="1" Incremental="1" Last="0" Privileges="1"/>)");
    EXPECT_FALSE(engine->ScreenUpdating());
    Apply(R"(<Document ServerReference="D7" Status="1" Incremental="1" Last="1" Privileges="1"/>)");
    EXPECT_TRUE(engine->ScreenUpdating());
    EXPECT_EQ(engine->Documents()->Count(), 1);
    // Only the two batches count as arrivals; the message that opened the drawing does not.
    EXPECT_EQ(drawing->ContentsArrivals(), 2);
    EXPECT_TRUE(platform.Trace().Errors().empty());
}

}  // namespace
