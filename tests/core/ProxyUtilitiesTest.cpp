/*
 * Checks the text paths that name engine objects and the ways back from a path to its object.
 * RUZPath climbs from an object through its parents and joins client id, sheet and shape names
 * with "!", while FindRUZObject picks the document by client id and then goes down one step at a
 * time. The two treat trouble differently: building a path and looking up documents let engine
 * failures through, resolving a path reports them and gives null, and the small lookups at the end
 * give an empty result without a word. The shapes come from the fixture, which adds the client id
 * "C1" that the paths start with.
 */
#include <gtest/gtest.h>

#include "core/HXCnst.h"
#include "core/NestingLimit.h"
#include "core/OperationLookups.h"
#include "core/ProxyUtilities.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ErrorNumber.h"

namespace {

using namespace ProxyUtilities;

class ProxyUtilitiesTest : public EngineFixture {
protected:
    ProxyUtilitiesTest() { GiveClientId(document, "C1"); }

    // Static and free of the fixture's own document, so a test can give a second drawing the same
    // id.
    static void GiveClientId(const std::shared_ptr<EngineDocument>& target, const std::string& clientId) {
        HXCnst::CreateDocumentAttributeSet(target);
        HXCnst::GetAttributeSet(target, HXCnst::kDocumentSet)->Item("ClientId")->SetValue(clientId);
    }

    // Keeps the order in which warnings were recorded, which the tests rely on to see the
    // innermost level first.
    std::vector<std::string> WarningTexts() {
        std::vector<std::string> texts;
        for (const auto& warning : platform.Trace().Warnings()) texts.push_back(warning.Text);
        return texts;
    }
};

// The application adds no step, so its path is empty, just like the path of null. Below it each
// level adds one separator and one name: "!C1", then "!Sheet1", "!Pump1" and "!Body".
TEST_F(ProxyUtilitiesTest, RUZPathNamesEveryStepFromTheApplicationDown) {
    const std::pair<std::shared_ptr<IRuzObject>, std::string> cases[] = {
        {engine, ""},
        {document, "!C1"},
        {sheet, "!C1!Sheet1"},
        {pump, "!C1!Sheet1!Pump1"},
        {body, "!C1!Sheet1!Pump1!Body"},
        {text, "!C1!Sheet1!Label1!Text"},
        {nullptr, ""},
    };
    for (const auto& [object, path] : cases) EXPECT_EQ(RUZPath(object), path);

    auto bare = engine->AddDocument();  // no "HXDocument" set: an empty document step
    EXPECT_EQ(RUZPath(bare->Sheets()->Item(1)), "!!Sheet1");
}

// A path missing a step names another object (or none), and a request sent by it loses the edit
// quietly: every failing read while building the path fails the path instead.
TEST_F(ProxyUtilitiesTest, AFailingReadFailsThePathRatherThanShorteningIt) {
    // One undisturbed walk tells how many reads there are to break, and each is then broken in
    // turn.
    const int64_t before = engine->Calls().Count();
    const std::string whole = RUZPath(body);
    const int64_t calls = engine->Calls().Count() - before;
    ASSERT_GT(calls, 0);
    for (int64_t k = 1; k <= calls; ++k) {
        engine->Calls().FailCall(k);
        EXPECT_THROW(RUZPath(body), AutomationError) << "failing call " << k;
        // Clears the injected failure so that none can carry over into the next round or the final
        // check.
        engine->Calls().Disarm();
    }
    EXPECT_EQ(RUZPath(body), whole);
}

// Within one operation a path walked again asks only for what gluing may change: each step's name
// and parent up to the sheet, whose path is kept, as are the kinds of the objects on the way.
TEST_F(ProxyUtilitiesTest, APathWalkedAgainInOneOperationAsksOnlyNamesAndParents) {
    // Lookups are kept while this object lives. The first walk fills them, and the second is the
    // one counted.
    OperationLookups::Scope operation;
    const std::string whole = RUZPath(body);
    const int64_t before = engine->Calls().Count();
    EXPECT_EQ(RUZPath(body), whole);
    EXPECT_EQ(engine->Calls().Count() - before, 4);  // Body and Pump1: name and Parent each
}

// The engine is included because its empty path must lead back to it. All the objects are named by
// their full path, so none of these lookups may leave a warning or an error.
TEST_F(ProxyUtilitiesTest, EveryObjectsPathResolvesBackToIt) {
    for (const std::shared_ptr<IRuzObject>& object :
         std::vector<std::shared_ptr<IRuzObject>>{engine, document, sheet, pump, body, nozzle, label, text, line, connector})
        EXPECT_EQ(FindRUZObject(engine, RUZPath(object)), object) << RUZPath(object);
    EXPECT_TRUE(platform.Trace().Records().empty());
}

// Both "!" and the backslash separate steps and may be mixed in one path, and the leading one may
// be missing. Blanks around a step are dropped and a run of blanks inside it counts as one, so
// "Feed   Pump" finds "Feed Pump".
TEST_F(ProxyUtilitiesTest, FindRUZObjectReadsSeparatorsAndBlanksLoosely) {
    auto feed = sheet->Add(ruzSymbol2d, "Feed Pump");
    const std::pair<std::string, std::shared_ptr<IRuzObject>> cases[] = {
        {"", engine},
        {"!", engine},
        {"\\C1\\Sheet1\\Pump1\\Body", body},
        {"!C1\\Sheet1!Pump1", pump},
        {"C1!Sheet1", sheet},
        {"!C1!Sheet1!Pump1!", pump},             // a separator at the end
        {"!C1!Sheet1!Pump1!OnSheet2", pump},      // a symbol step naming a sheet is the symbol itself
        {"  ! C1 !  Sheet1  ", sheet},
        {"!C1!Sheet1!Feed   Pump", feed},
        {"!C1!Sheet1! Feed Pump ", feed},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(FindRUZObject(engine, path), expected) << path;
    EXPECT_TRUE(platform.Trace().Records().empty());
}

// Each level resolves the rest of the path before it judges its own result, so the warnings run
// from the last step outwards to the whole path. For "!C1!Sheet1!Pump1 "x"" that makes three, each
// one step longer than the one before. A step with quotes in it or an unknown document leaves
// warnings only; a name looked up on a sheet and not found adds two errors.
TEST_F(ProxyUtilitiesTest, APathThatDoesNotResolveGivesNothingAndOneWarningPerLevel) {
    auto twoBlanks = sheet->Add(ruzLine2d, "Two  Blanks");
    const struct {
        std::string path;
        std::vector<std::string> warnings;
        size_t errors;
    } cases[] = {
        {"!!", {"FindRUZObject Failed: resolving !!"}, 0},
        {"\"C1\"", {"FindRUZObject Failed: resolving \"C1\""}, 0},
        {"!C1!\"Sheet1\"",
         {"FindRUZObject Failed: resolving \"Sheet1\"", "FindRUZObject Failed: resolving !C1!\"Sheet1\""}, 0},
        {"!C1!Sheet1!Pump1 \"x\"",
         {"FindRUZObject Failed: resolving Pump1 \"x\"", "FindRUZObject Failed: resolving Sheet1!Pump1 \"x\"",
          "FindRUZObject Failed: resolving !C1!Sheet1!Pump1 \"x\""},
         0},
        {"!C9", {"FindRUZObject Failed: resolving !C9"}, 0},  // no such document: no report either
        {RUZPath(twoBlanks),
         {"FindRUZObject Failed: resolving Two  Blanks", "FindRUZObject Failed: resolving Sheet1!Two  Blanks",
          "FindRUZObject Failed: resolving !C1!Sheet1!Two  Blanks"},
         2},  // looked up as "Two Blanks"
    };
    for (const auto& c : cases) {
        platform.Trace().Clear();
        EXPECT_EQ(FindRUZObject(engine, c.path), nullptr) << c.path;
        EXPECT_EQ(WarningTexts(), c.warnings) << c.path;
        EXPECT_EQ(platform.Trace().Errors().size(), c.errors) << c.path;
    }
}

// A symbol step naming a sheet stays on the symbol, so a message can make a path of any depth
// that keeps resolving: up to the nesting limit it does, beyond it it names nothing.
TEST_F(ProxyUtilitiesTest, APathDeeperThanTheNestingLimitNamesNothing) {
    // The base path already has three levels, so the loop starts at 3 and adds what is left:
    // asking for 5 levels appends "!OnSheet" twice.
    const auto onPump = [](size_t levels) {
        std::string path = "!C1!Sheet1!Pump1";
        for (size_t level = 3; level < levels; ++level) path += "!OnSheet";
        return path;
    };
    EXPECT_EQ(FindRUZObject(engine, onPump(kMaxNestingLevels)), pump);
    EXPECT_TRUE(platform.Trace().Records().empty());

    // The number of warnings is the same for one level too many and for ten thousand, because the
    // descent stops at the limit. The depth of recursion and the amount of tracing are thus
    // bounded however long the path is.
    for (const size_t levels : {kMaxNestingLevels + 1, size_t{10000}}) {
        platform.Trace().Clear();
        EXPECT_EQ(FindRUZObject(engine, onPump(levels)), nullptr) << levels;
        EXPECT_EQ(WarningTexts().size(), kMaxNestingLevels + 1) << levels;
        EXPECT_TRUE(platform.Trace().Errors().empty()) << levels;
    }
}

// Two errors describe one miss: the first carries the engine's message with the branch that was
// being tried, the second names the parent and the step. The outer levels add warnings but no
// further errors.
TEST_F(ProxyUtilitiesTest, AMissingChildIsReportedWithTheBranchAndTheStep) {
    EXPECT_EQ(FindRUZObject(engine, "!C1!Sheet1!Missing"), nullptr);
    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].Context, "ResolveObject");
    EXPECT_EQ(errors[0].Message, "Invalid procedure call or argument : Case ruzSheet");
    EXPECT_EQ(errors[0].Number, 5);
    EXPECT_EQ(errors[1].Context, "ResolveObject");
    EXPECT_EQ(errors[1].Message, "INFORMATION: Sheet1 resolving Missing");
    EXPECT_EQ(WarningTexts(), (std::vector<std::string>{"FindRUZObject Failed: resolving Missing",
                                                        "FindRUZObject Failed: resolving Sheet1!Missing",
                                                        "FindRUZObject Failed: resolving !C1!Sheet1!Missing"}));
}

// A line has no children to look up by name, which is reported under its own number, 9999. A null
// parent fails with 91 instead, and since it has no name the information line shows two blanks in
// a row.
TEST_F(ProxyUtilitiesTest, AParentOfAKindWithoutNamedChildrenResolvesNothing) {
    EXPECT_EQ(ResolveObject(line, "x"), nullptr);
    const auto errors = platform.Trace().Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].Number, 9999);
    EXPECT_EQ(errors[0].Message, "Failed: on Line1 resolving x : ");
    EXPECT_EQ(errors[1].Message, "INFORMATION: Line1 resolving x");

    platform.Trace().Clear();
    EXPECT_EQ(ResolveObject(nullptr, "x"), nullptr);
    ASSERT_EQ(platform.Trace().Errors().size(), 2u);
    EXPECT_EQ(platform.Trace().Errors()[0].Number, 91);
    EXPECT_EQ(platform.Trace().Errors()[1].Message, "INFORMATION:  resolving x");
}

// Client ids are not forced to be unique, so the order of opening decides. Closing the first
// drawing makes the second one reachable under the same id.
TEST_F(ProxyUtilitiesTest, TheFirstOpenDocumentWithAClientIdWins) {
    auto twin = engine->AddDocument();
    GiveClientId(twin, "C1");
    EXPECT_EQ(FindDocumentByClientId(engine, "C1"), std::shared_ptr<IRuzObject>(document));
    EXPECT_EQ(FindRUZObject(engine, "!C1!Sheet1"), std::shared_ptr<IRuzObject>(sheet));
    EXPECT_EQ(FindDocumentByClientId(engine, "c1"), nullptr);  // exact comparison
    document->Close(false);
    EXPECT_EQ(FindDocumentByClientId(engine, "C1"), std::shared_ptr<IRuzObject>(twin));
}

// A missing id is an empty text, but a failed read is thrown, so a caller can tell the two apart.
// Failing the third call breaks the search partway through. A sheet in place of the application
// fails with 438, and none of this is traced.
TEST_F(ProxyUtilitiesTest, DocumentLookupsLetEngineFailuresThrough) {
    EXPECT_EQ(DocumentClientId(document), "C1");
    EXPECT_EQ(DocumentClientId(engine->AddDocument()), "");
    engine->Calls().FailCall(1);
    EXPECT_EQ(ErrorNumberOf([&] { DocumentClientId(document); }), kEngineCallFailed);
    engine->Calls().FailCall(3);
    EXPECT_EQ(ErrorNumberOf([&] { FindDocumentByClientId(engine, "C1"); }), kEngineCallFailed);
    EXPECT_EQ(ErrorNumberOf([&] { FindDocumentByClientId(sheet, "C1"); }), 438);
    EXPECT_TRUE(platform.Trace().Records().empty());
}

// The search starts at the parent, so the pump is not its own symbol parent. It ends with null
// when the top is passed without a match.
TEST_F(ProxyUtilitiesTest, FindParentOfTypeLooksAboveTheObjectOnly) {
    const struct {
        std::shared_ptr<IRuzObject> object;
        int32_t type;
        std::shared_ptr<IRuzObject> parent;
    } cases[] = {
        {body, ruzSymbol2d, pump}, {body, ruzSheet, sheet}, {text, ruzApplication, engine},
        {pump, ruzSymbol2d, nullptr}, {body, ruzConnector2d, nullptr}, {nullptr, ruzSheet, nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(FindParentOfType(c.object, c.type), c.parent) << c.type;

    // A failed read ends the search like a miss, leaving nothing in the trace to tell them apart.
    engine->Calls().FailCall(2);  // the parent's Type
    EXPECT_EQ(FindParentOfType(body, ruzSymbol2d), nullptr);
    EXPECT_TRUE(platform.Trace().Records().empty());
}

// Null and a failed read both give an empty text, so a caller cannot tell a failure from an object
// without a layer.
TEST_F(ProxyUtilitiesTest, LayerOfGivesTheLayerOrNothing) {
    line->SetLayer("_Pending");
    EXPECT_EQ(LayerOf(line), "_Pending");
    EXPECT_EQ(LayerOf(nullptr), "");
    engine->Calls().FailCall(1);
    EXPECT_EQ(LayerOf(line), "");
    EXPECT_TRUE(platform.Trace().Records().empty());
}

}  // namespace
