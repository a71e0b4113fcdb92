/*
 * Checks how a message context finds shapes, edits id maps, collects errors and passes changes on.
 * The fixture tags one drawing, files an id map for it with the application double, and builds a
 * context from the engine, that application and the drawing. A find by server id goes from the
 * context through the map of its document to a path, and from the path to the engine object.
 * Contexts built by the fixture share one application and therefore its maps, while copies of a
 * context also share its error list and constraint suspension. Failures show up in the platform
 * trace, which tests clear between cases because it accumulates.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "app/CHXDwgApp.h"
#include "core/CHXRUZDocConstraints.h"
#include "core/HXCnst.h"
#include "core/HXContext.h"
#include "core/ProxyUtilities.h"
#include "documents/HXDocument.h"
#include "tests/support/ApplicationDouble.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ErrorNumber.h"
#include "tests/support/ServerFixture.h"

namespace {

using ProxyUtilities::RUZPath;

// An application that records what the context hands it.
class RecordingApp : public ApplicationDouble {
public:
    // The test passes the context just the object, so the type and the new flag recorded here show
    // what the context filled in by itself.
    void OnObjectModified(const std::shared_ptr<IRuzObject>& object, int32_t type, bool isNew) override {
        modified.push_back({object, type, isNew});
    }
    // Counts calls so that a test can tell one flush of pending changes from none or several.
    void ProcessEvents() override { ++processed; }
    // Gives null until a test assigns a formatter; the context is expected to hand on this very
    // pointer.
    std::shared_ptr<IHXFieldFormatter> FieldFormatter() override { return formatter; }
    /// The application object's own factory makes the proxies.
    std::shared_ptr<IHXDwgProxyFactory> AsProxyFactory() override { return factory; }

    // Holds a shared pointer, so a recorded object stays alive and comparable after the call that
    // reported it.
    struct Modification {
        std::shared_ptr<IRuzObject> Object;
        int32_t Type;
        bool IsNew;
    };
    std::vector<Modification> modified;
    int processed = 0;
    std::shared_ptr<IHXFieldFormatter> formatter;
    std::shared_ptr<CHXDwgApp> factory = std::make_shared<CHXDwgApp>();
};

// Document1 is drawing "D1" at status "2", whose map knows the pump as "S100".
class HXContextTest : public EngineFixture {
protected:
    // Register finishes before RUZPath(pump) is evaluated, since C++17 evaluates the object of a
    // call before its arguments. The path therefore already carries the client id and reads
    // "!DOC1!Sheet1!Pump1"; without the id the document step would be empty. The application and
    // its maps exist by now because member initialisers run before this body.
    HXContextTest() {
        Register(document, "DOC1", "D1", "2")->Add("S100", RUZPath(pump));
        context = NewContext(document);
    }

    // Tags the document as a managed drawing and gives it an empty id map.
    std::shared_ptr<HXAnnotationMap> Register(const std::shared_ptr<EngineDocument>& target,
                                              const std::string& clientId, const std::string& diagramId,
                                              const std::string& status) {
        // Each attribute set is created before it is fetched, because the result of
        // GetAttributeSet is used at once without a null check.
        HXCnst::CreateAnnotationItemAttributeSet(target);
        HXCnst::GetAttributeSet(target, HXCnst::kAnnotationItemSet)->Item("ProxyType")->SetValue(ProxyTypes::Document);
        HXCnst::CreateDocumentAttributeSet(target);
        auto set = HXCnst::GetAttributeSet(target, HXCnst::kDocumentSet);
        set->Item("ClientId")->SetValue(clientId);
        set->Item("DiagramId")->SetValue(diagramId);
        set->Item("DocumentStatus")->SetValue(status);
        // The map is filed under diagram id and status together, and its own path is the document
        // step alone. For the fixture's drawing that means the key made from "D1" and "2", with
        // the path "!DOC1". The map is returned so that a caller can add entries in the same
        // statement.
        return application->DocumentMaps()->Add(HXAnnotationMaps::Key(diagramId, status), "!" + clientId);
    }

    // A null drawing skips SetDocument altogether, which gives the tests a context that has an
    // engine and an application but no document.
    std::shared_ptr<HXContext> NewContext(const std::shared_ptr<IRuzDocument>& drawing) {
        auto made = std::make_shared<HXContext>();
        made->SetRUZApplication(engine);
        made->SetIHXApplication(application);
        if (drawing) made->SetDocument(drawing);
        return made;
    }

    // "context | source | message" per error report.
    std::vector<std::string> Reports() {
        // Takes errors and leaves warnings out, so an empty result does not mean an empty trace.
        // Error numbers are dropped too; a test that cares about them has to read the trace
        // itself.
        std::vector<std::string> lines;
        for (const auto& error : platform.Trace().Errors())
            lines.push_back(error.Context + " | " + error.Source + " | " + error.Message);
        return lines;
    }

    // Members are destroyed in reverse order: the context goes first, then the application, and
    // the server last.
    TestServer server;
    std::shared_ptr<RecordingApp> application = std::make_shared<RecordingApp>();
    std::shared_ptr<HXContext> context;
};

// Copies twice, once by each way of copying, so a field lost by either one shows in the second
// copy.
TEST_F(HXContextTest, ACopyTakesEveryFieldAndSharesTheErrorsAndTheSuspension) {
    auto proxy = std::make_shared<HXDocument>();
    context->SetSheet(sheet);
    context->SetPrimitive(pump);
    context->SetState(ContextState::Modify);
    context->SetIHXObject(proxy);
    context->SetIsReply(true);

    const auto copy = context->CopyConstructor();
    const auto copyOfCopy = std::make_shared<HXContext>();
    copyOfCopy->Copy(copy);
    // Copying from null must change nothing; the expectations below would fail if it reset the
    // fields.
    copyOfCopy->Copy(nullptr);

    EXPECT_EQ(copyOfCopy->RUZApplication(), engine);
    EXPECT_EQ(copyOfCopy->IHXApplication(), std::static_pointer_cast<IHXDwgApp>(application));
    EXPECT_EQ(copyOfCopy->Document(), document);
    EXPECT_EQ(copyOfCopy->Sheet(), sheet);
    EXPECT_EQ(copyOfCopy->Primitive(), pump);
    EXPECT_EQ(copyOfCopy->State(), ContextState::Modify);
    EXPECT_EQ(copyOfCopy->IHXObject(), proxy);
    EXPECT_TRUE(copyOfCopy->IsReply());
    EXPECT_EQ(copyOfCopy->DocConstraints(), context->DocConstraints());

    // With nothing recorded the list is still a complete element, just without children. Reading
    // it before the error is recorded also shows that copying added no entry.
    EXPECT_EQ(context->Errors(), "<Errors>\r\n</Errors>");
    // Recorded on the copy of the copy but read from the first context and the middle one, which
    // works only if all three hold the same list.
    copyOfCopy->RecordError("Style missing", 7, "", "", "");
    const std::string expected =
        "<Errors>\r\n"
        "<Error Number = \"7\" Description  = \"Style missing\" >  <FullText>  </FullText>  <Source>  </Source>  "
        "<Proc>  </Proc>  </Error>\r\n"
        "</Errors>";
    EXPECT_EQ(context->ErrorCount(), 1);
    EXPECT_EQ(context->Errors(), expected);
    EXPECT_EQ(copy->Errors(), expected);

    // The client-library object is each context's own, made once.
    EXPECT_EQ(copy->HXCTGlobals(), copy->HXCTGlobals());
    EXPECT_NE(copy->HXCTGlobals(), context->HXCTGlobals());
}

// The description falls back in two steps: an empty one takes the full text, and if that is empty
// too it becomes "unknown error" and the number. So number 5 with no texts gives "unknown error
// 5", while number 9 with a full text shows that text twice. Each element's text is set between
// two blanks, which is why an empty one holds exactly two. Markup characters and double quotes are
// escaped, but an apostrophe stays as it is because the attribute is delimited by double quotes.
TEST_F(HXContextTest, RecordErrorWritesOneWellFormedFragment) {
    struct Case {
        std::string description;
        int32_t number;
        std::string fullText, source, procedure;
        std::string fragment;
        std::string descriptionRead;  // the Description attribute as an XML reader sees it
    };
    const Case cases[] = {
        {"", 5, "", "", "",
         R"(<Error Number = "5" Description  = "unknown error 5" >  <FullText>  </FullText>  )"
         R"(<Source>  </Source>  <Proc>  </Proc>  </Error>)",
         "unknown error 5"},
        {"a<b & c>", -1, "", "", "",
         R"(<Error Number = "-1" Description  = "a&lt;b &amp; c&gt;" >  <FullText>  </FullText>  )"
         R"(<Source>  </Source>  <Proc>  </Proc>  </Error>)",
         "a<b & c>"},
        {"", 9, "no \"Pump\"", "S&P", "p>q",
         R"(<Error Number = "9" Description  = "no &quot;Pump&quot;" >  <FullText> no &quot;Pump&quot; </FullText>  )"
         R"(<Source> S&amp;P </Source>  <Proc> p&gt;q </Proc>  </Error>)",
         "no \"Pump\""},
        {"it's \"odd\"", 0, "<x>", "", "",
         R"(<Error Number = "0" Description  = "it's &quot;odd&quot;" >  <FullText> &lt;x&gt; </FullText>  )"
         R"(<Source>  </Source>  <Proc>  </Proc>  </Error>)",
         "it's \"odd\""},
    };
    for (const auto& c : cases) {
        // A new context per case keeps the list to one fragment. It has neither engine nor
        // application, so recording an error must not depend on them.
        HXContext fresh;
        fresh.RecordError(c.description, c.number, c.fullText, c.source, c.procedure);
        const std::string errors = fresh.Errors();
        EXPECT_EQ(errors, "<Errors>\r\n" + c.fragment + "\r\n</Errors>");

        pugi::xml_document parsed;
        // Stops at the first text that does not parse. pugixml answers reads of absent nodes with
        // empty values, so going on would just produce a misleading mismatch.
        ASSERT_TRUE(parsed.load_string(errors.c_str())) << errors;
        EXPECT_EQ(parsed.child("Errors").child("Error").attribute("Description").value(), c.descriptionRead);
    }
}

// An unknown or empty id is an ordinary miss and stays quiet. Asking without a document is a
// caller's mistake, so it gives null as well but leaves a report.
TEST_F(HXContextTest, FindObjectByServerIdGoesThroughTheDocumentMap) {
    EXPECT_EQ(context->FindObjectByServerId("S100"), pump);
    EXPECT_EQ(context->FindObjectByServerId("S999"), nullptr);
    EXPECT_EQ(context->FindObjectByServerId(""), nullptr);
    EXPECT_TRUE(Reports().empty());

    EXPECT_EQ(NewContext(nullptr)->FindObjectByServerId("S100"), nullptr);
    EXPECT_EQ(Reports(), std::vector<std::string>{"HXContext::FindObjectByServerId | HXContext | "
                                                  "Find object called when no document defined in the context"});
}

// With a document set, a path into another open drawing gives null even though the object exists.
// Without one the same path is resolved across the whole engine, and unlike the lookup by server
// id this is not reported.
TEST_F(HXContextTest, FindObjectByClientIdKeepsToTheContextsDocument) {
    auto other = engine->AddDocument();
    Register(other, "DOC2", "D2", "");
    auto elsewhere = std::dynamic_pointer_cast<EngineSheet>(other->Sheets()->Item(1))->Add(ruzLine2d, "Line9");

    EXPECT_EQ(context->FindObjectByClientId(RUZPath(pump)), pump);
    EXPECT_EQ(context->FindObjectByClientId(RUZPath(elsewhere)), nullptr);
    EXPECT_EQ(NewContext(nullptr)->FindObjectByClientId(RUZPath(elsewhere)), elsewhere);
    EXPECT_EQ(context->FindObjectByClientId(""), nullptr);
    EXPECT_TRUE(Reports().empty());
}

// A change points the existing id at another object instead of adding a second entry, and removing
// one id leaves the others alone, as the last lookup of "S100" shows.
TEST_F(HXContextTest, MapEditsReachTheDocumentsMap) {
    EXPECT_TRUE(context->AddItemToDocumentMap("S200", RUZPath(line)));
    EXPECT_EQ(context->FindObjectByServerId("S200"), line);
    EXPECT_TRUE(context->ChangeItemOnDocumentMap("S200", RUZPath(connector)));
    EXPECT_EQ(context->FindObjectByServerId("S200"), connector);
    EXPECT_TRUE(context->RemoveItemFromDocumentMap("S200"));
    EXPECT_EQ(context->FindObjectByServerId("S200"), nullptr);
    EXPECT_EQ(context->FindObjectByServerId("S100"), pump);
    EXPECT_TRUE(Reports().empty());
}

// Add and change leave two reports, the failure itself and an information line with id and path.
// Remove has no path to tell, so it leaves one report with the id appended. The information line
// has an empty source, hence the two blanks between its bars.
TEST_F(HXContextTest, AFailedMapEditReportsWhichItemItConcerned) {
    const auto lost = NewContext(nullptr);
    const std::string path = RUZPath(line);
    const std::string notSet = "Object variable or With block variable not set";
    const std::pair<std::function<bool()>, std::vector<std::string>> cases[] = {
        {[&] { return lost->AddItemToDocumentMap("S200", path); },
         {"HXContext::AddItemToDocumentMap | HXContext | " + notSet,
          "HXContext::AddItemToDocumentMap |  | "
          "INFORMATION: Failed attempting to add ServerIDS200 for client object " + path}},
        {[&] { return lost->ChangeItemOnDocumentMap("S200", path); },
         {"HXContext::ChangeItemOnDocumentMap | HXContext | " + notSet,
          "HXContext::ChangeItemOnDocumentMap |  | "
          "INFORMATION: Failed attempting to change ServerIDS200 for client object " + path}},
        {[&] { return lost->RemoveItemFromDocumentMap("S200"); },
         {"HXContext::RemoveItemFromDocumentMap | HXContext | " + notSet + " - ServerId = S200"}},
    };
    for (const auto& [edit, reports] : cases) {
        // The expected lists are exact, so reports of the previous case have to go first.
        platform.Trace().Clear();
        EXPECT_FALSE(edit());
        EXPECT_EQ(Reports(), reports);
    }
}

// The suspension belongs to the original and its copies together, so moving one copy to another
// drawing ends it for the drawing it was holding. The original still keeps its own document.
TEST_F(HXContextTest, SettingDocumentOnACopyRestartsTheSharedSuspension) {
    auto other = engine->AddDocument();
    context->DocConstraints()->Disable();
    // Switched off by hand, so that finding it on afterwards proves SetDocument did it.
    other->SetConstraintCalculation(false);
    ASSERT_FALSE(document->ConstraintCalculation());

    const auto copy = context->CopyConstructor();
    copy->SetDocument(other);

    EXPECT_EQ(copy->DocConstraints(), context->DocConstraints());
    EXPECT_TRUE(document->ConstraintCalculation());  // the suspension held for Document1 ended
    EXPECT_TRUE(other->ConstraintCalculation());
    EXPECT_EQ(context->Document(), document);
}

// Without this, a context moved to another drawing kept the first drawing's map: finds came back
// empty and edits went into the wrong drawing's map.
TEST_F(HXContextTest, ChangingTheDocumentLeavesTheOldDocumentsMapBehind) {
    auto other = engine->AddDocument();
    // Has the same sheet and shape names as the pump, so only the document step of the path tells
    // the two apart.
    auto twin = std::dynamic_pointer_cast<EngineSheet>(other->Sheets()->Item(1))->Add(ruzSymbol2d, "Pump1");
    Register(other, "DOC2", "D2", "1")->Add("S100", RUZPath(twin));
    // This find makes the context use the first drawing's map before the switch; without it a
    // stale map could not show up.
    ASSERT_EQ(context->FindObjectByServerId("S100"), pump);

    context->SetDocument(other);
    EXPECT_EQ(context->FindObjectByServerId("S100"), twin);
    EXPECT_TRUE(context->AddItemToDocumentMap("S300", RUZPath(twin)));
    EXPECT_EQ(application->GetDocumentAnnotationMap("D1", "2")->Item("S300"), nullptr);
}

// An object of another kind is refused with an error and the previous application stays in place.
// Null is accepted and clears it.
TEST_F(HXContextTest, TheApplicationMustBeTheLibrarysOwnObject) {
    EXPECT_EQ(ErrorNumberOf([&] { context->SetIHXApplication(std::make_shared<HXDocument>()); }),
              AutomationErrors::TypeMismatch);
    EXPECT_EQ(context->IHXApplication(), std::static_pointer_cast<IHXDwgApp>(application));
    context->SetIHXApplication(nullptr);
    EXPECT_EQ(context->IHXApplication(), nullptr);
}

TEST_F(HXContextTest, ChangesAndTheFormatterGoThroughTheApplication) {
    application->formatter = platform.Components().CreateFieldFormatter();
    context->ObjectModified(pump);
    context->SendModifiedObjects();
    ASSERT_EQ(application->modified.size(), 1u);
    EXPECT_EQ(application->modified[0].Object, pump);
    EXPECT_EQ(application->modified[0].Type, ruzSymbol2d);
    EXPECT_FALSE(application->modified[0].IsNew);
    EXPECT_EQ(application->processed, 1);
    EXPECT_EQ(context->FieldFormatter(), application->formatter);

    // Without an application both calls return normally and leave one report each instead of
    // throwing.
    const auto alone = std::make_shared<HXContext>();
    alone->ObjectModified(pump);
    alone->SendModifiedObjects();
    ASSERT_EQ(Reports().size(), 2u);
    EXPECT_EQ(platform.Trace().Errors()[0].Context, "HXContext::ObjectModified");
    EXPECT_EQ(platform.Trace().Errors()[1].Context, "HXContext::SendModifiedObjects");
}

// Each engine call of a find fails in turn: the find gives nothing and says why, and the context
// is left as it was, so the same find succeeds once the engine recovers.
TEST_F(HXContextTest, AFindSurvivesAFailureOfEachEngineCall) {
    // Counts the engine calls of one successful find to learn how many failure points there are.
    // The lower bound keeps the loop from passing by testing next to nothing.
    const auto start = engine->Calls().Count();
    ASSERT_EQ(context->FindObjectByServerId("S100"), pump);
    const auto callsOfAFind = engine->Calls().Count() - start;
    ASSERT_GT(callsOfAFind, 5);

    for (int64_t k = 1; k <= callsOfAFind; ++k) {
        // A new context per round starts the find from the same state as the counted one. It is
        // built before the failure is armed, so its own engine calls do not use up the count.
        const auto fresh = NewContext(document);
        platform.Trace().Clear();
        engine->Calls().FailCall(k);
        EXPECT_EQ(fresh->FindObjectByServerId("S100"), nullptr) << "call " << k;
        // The total grows by one per round, which proves that call k was really reached. The
        // failure fires once, so the second find below runs undisturbed without disarming.
        EXPECT_EQ(engine->Calls().FailuresInjected(), k) << "call " << k;
        EXPECT_FALSE(platform.Trace().Errors().empty()) << "call " << k;
        // A find that breaks off midway must not leave constraint calculation switched off in the
        // drawing.
        EXPECT_TRUE(document->ConstraintCalculation()) << "call " << k;
        EXPECT_EQ(fresh->FindObjectByServerId("S100"), pump) << "call " << k;
    }
}

// Compares addresses, so equal contents would not be enough. The temporary contexts live until the
// comparison is done, which rules out a match through reused memory. Two contexts on the same
// document still have separate stores; only copying shares one.
TEST_F(HXContextTest, CopiesShareTheSymbolFilesFoundAndAnotherMessageHasItsOwn) {
    EXPECT_EQ(&context->CopyConstructor()->SymbolFiles(), &context->SymbolFiles());
    EXPECT_NE(&NewContext(document)->SymbolFiles(), &context->SymbolFiles());
}

}  // namespace
