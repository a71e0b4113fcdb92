/*
 * Checks which commands are switched on, off or ticked for a given session, drawing and selection,
 * by comparing the engine's log of command-state calls with a list worked out independently here.
 * A State goes through LogOn, then Drawing, then Run or RunForDocument, while Expected turns the
 * same State into the calls that should appear. Both lists become text through Describe, so the
 * order and repetition of calls count as well as their values. LogOn has to come before Drawing,
 * and the log is cleared just before a run so that it holds that run alone. The single-case tests
 * at the end cover runs without a drawing, unreadable numbers, the mark-up rule and the skipping
 * of repeated pushes.
 */
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CHXDwgApp.h"
#include "core/HXCnst.h"
#include "platform/engine/EngineApplication.h"
#include "tests/support/ServerDrawings.h"
#include "tests/support/ServerFixture.h"

namespace {

using Call = EngineApplication::CommandStateCall;
using Calls = std::vector<Call>;

// Drawing privilege bits, as the drawing's set keeps them.
constexpr int32_t kAuthor = 1, kMarkup = 4, kPrintPrivilege = 8, kExport = 16, kCheck = 128, kIssue = 256;
// The bits add up to 413. A state starts with all of them, so a case that tests a missing
// privilege assigns the whole set it wants to keep.
constexpr int32_t kAllDrawingPrivileges = kAuthor | kMarkup | kPrintPrivilege | kExport | kCheck | kIssue;

// What one run sees: the session, the drawing and the selection.
struct State {
    // Becomes the last part of the test's name, so it must be unique among the states and hold
    // only letters, digits or underscores.
    std::string name;
    int32_t loadStatus = 1;
    const char* projectStatus = "Project";
    bool createObject = true;
    bool markUpOption = false;
    // Kept as text, as the drawing holds it, so that padded values such as " 3 " can be tried.
    std::string status = "1";
    bool readOnly = false;
    int32_t privileges = kAllDrawingPrivileges;
    std::string compared;
    std::string documentSet;
    // Picks the entry point as well as the flag: a PPID state runs through RunForDocument and
    // expects no framework rows.
    bool ppid = false;
    int selected = 0;
    // Matters only when exactly one object is selected, as do the type and AuxData below.
    int32_t proxyType = 2;
    std::string type;
    std::string auxData;
    // When set, the selected object is a smart label, and the annotation attributes sit on a
    // symbol added to that label.
    bool throughSmartLabel = false;
};

// The rules, transcribed once: the engineering-framework rows, then a server drawing's run.
void ExpectFramework(int32_t S, Calls& calls) {
    // These five are switched off first whatever the load status is. Tests that run for a drawing
    // alone drop exactly five leading calls from Expected, so a change in this count must be
    // carried over to them.
    for (int32_t id : {12083, 12084, 12085, 12086, 12092}) calls.push_back({false, id, false});
    if (S <= 1) return;
    // Above load status 1 the same commands are pushed a second time. With S = 3 the three ids
    // here and 12092 are pushed as off again and 12086 as on; with S = 2 or 4 all five go on.
    for (int32_t id : {12083, 12084, 12085}) calls.push_back({false, id, S == 2 || S == 4});
    calls.push_back({false, 12086, S != 1});
    calls.push_back({false, 12092, S == 2 || S == 4});
}

// Calls are appended in the order the run should make them, and one id may appear twice, as 12061
// does when it is first switched off and then set by the workflow branch. Moving a row breaks the
// comparison even if the final states stay the same.
Calls Expected(const State& s) {
    Calls calls;
    const auto enable = [&](int32_t id, bool on) { calls.push_back({false, id, on}); };
    const int32_t S = s.loadStatus;
    // Framework rows come from the run for the whole session, not from the run for one drawing,
    // and PPID states use the latter.
    if (!s.ppid) ExpectFramework(S, calls);
    // Exists is fixed at true because each state describes a drawing that is present, so the row
    // that negates it expects off.
    const bool RO = s.readOnly, CO = s.createObject, Exists = true;
    // atoi skips leading blanks and stops at the first other character, so " 3 " gives 3 and a
    // word gives 0, which matches none of the workflow branches.
    const int32_t Status = s.status.empty() ? 0 : std::atoi(s.status.c_str());
    const int32_t SelCount = s.selected;
    // With no selection or several objects the type becomes -1, which equals none of the proxy
    // types tested below. TwoSelected therefore expects the connector and equipment rows off
    // although its objects have proxy type 2.
    const int32_t PT = SelCount == 1 ? s.proxyType : -1;
    const std::string Type = SelCount == 1 ? s.type : "";
    const std::string Aux = SelCount == 1 && Type == "Bubbles" ? s.auxData : "";
    // Copying has a stricter condition than CO: a bubble selected by itself blocks it, while a
    // bubble reached through its label does not. Only the row for 10100 uses this value.
    const bool CO1 = CO && !(SelCount == 1 && !s.throughSmartLabel && Type == "Bubbles");
    const bool SP = std::string(s.projectStatus) == "SubProject" && S == 1;
    const bool DocSet = !s.documentSet.empty();
    const bool PPID = s.ppid;
    const auto priv = [&](int32_t bit) { return (s.privileges & bit) != 0; };
    // A writable drawing is in mark-up mode regardless of the option. A read-only one needs the
    // option switched on and a status other than 4, so status 2 with the option passes and status
    // 4 with it fails.
    const bool Mk = !RO || (Status != 4 && s.markUpOption);
    const int32_t CmpId = s.compared.empty() ? 0 : std::atoi(s.compared.c_str());
    // Adds one call per id in the order listed, so ids may share a row only if they are neighbours
    // in the run and have the same condition.
    const auto row = [&](std::vector<int32_t> ids, bool on) {
        for (int32_t id : ids) enable(id, on);
    };
    row({12076}, priv(kExport));
    row({12071}, priv(kMarkup) && CO);
    // Mark-up commands follow Mk instead of !RO, so in ReadOnlySubmittedMarkUp they are on while
    // the next row is off.
    row({10900, 10901, 10902, 10903, 11089, 10906, 10905, 10904, 10908, 10907, 10909, 10911, 10913, 10949},
        priv(kMarkup) && Mk && CO);
    row({10914, 10917, 10918, 10919}, !RO && CO);
    row({10921, 10922}, !RO);
    row({10915, 10916, 10923, 10924, 10925, 10926, 10927, 10928}, !RO && CO);
    row({10930}, priv(kMarkup) && Mk);
    row({10932, 10929, 10931, 10933}, !RO);
    row({10956, 10957}, !RO && CO);
    row({10959, 10935, 10936, 10937, 10938}, !RO);
    row({10940, 10941, 10939, 10942, 10943, 10946, 10947, 10945, 10944, 10948, 10210}, !RO && CO);
    row({11302}, !RO);
    row({10952, 10953}, !RO && CO);
    row({12048}, !RO);
    row({11088}, !Exists);
    row({10504, 10301}, !RO);
    row({-7899, -7898, -7897, 57637, 57639}, !RO && CO);
    row({10100}, !RO && SelCount > 0 && CO1);
    row({12075}, !RO && SelCount > 0 && CO);
    row({12138, 12146}, !RO && SelCount > 0);
    row({10101, 10102, 10106, 10108}, !RO);
    row({12050}, !RO && SelCount == 1);
    row({10109}, !RO);
    row({12127}, false);  // a fresh drawing has nothing to undo
    row({10110, 10111}, !RO);
    row({12023}, !RO && Exists);
    row({12024, 12025}, !RO && Exists && PT == 10);
    row({12060, 12027}, !RO && Exists);
    row({12029}, !RO && Exists && SelCount > 0);
    row({12031}, true);
    row({12030}, !RO && Exists && PT == 5);
    row({12070, 12088, 12035, 12144, 12036, 12067}, !RO && Exists);
    row({12043}, !RO);
    row({12049}, !RO && Exists && (PT == 3 || PT == 2 || PT == 8));
    // SP also needs load status 1, whereas the row below takes either a sub-project or load status
    // 4. SubProjectFramework3 tells them apart: one selected object of type 2 leaves 12090 and
    // 12091 off but switches 12093 on.
    row({12090, 12091}, SP && SelCount == 1);
    row({12093}, SelCount == 1 && PT != 3 && (S == 4 || std::string(s.projectStatus) == "SubProject"));
    row({12077}, !PPID && !RO && Exists && CO);
    row({12059}, !RO && Exists);
    row({12087}, S == 4);
    row({59142}, !RO && Exists);
    row({59144}, !RO && Exists && (PT == 3 || PT == 2 || PT == 8));
    row({12046}, !RO && DocSet && SelCount > 0);
    row({12047}, !RO && DocSet);
    row({12081}, priv(kExport) && !RO && SelCount > 0);
    row({12082}, !RO && CO);
    row({-7929}, priv(kPrintPrivilege));
    // All workflow commands are switched off here, and the status branch at the end sets the ones
    // that belong to the current status. A status outside 1 to 3 leaves them off.
    row({12061, 12062, 12063, 12142}, false);
    row({12141}, CmpId != 0);
    // Enabling and ticking are separate calls for the same command. An id of -5 enables it without
    // a tick, 7 gives both, and 0 or an empty id gives neither.
    calls.push_back({true, 12141, CmpId > 0});
    // The rows from here on are pushed for other drawings too, but as off. Type names are compared
    // with their letter case, so "bubbles" enables none of the bubble commands.
    const bool item = PPID && !RO && Exists;
    row({12096, 12124}, item && PT == 3 && Type == "PipeSegment");
    row({12101, 12097, 12103, 12102, 12104, 12120}, item && PT == 3 && Type == "Pipe");
    row({12125, 12126}, item && PT == 2);
    const bool bubble = item && PT == 2 && Type == "Bubbles";
    // Past the end of the text this gives an empty string instead of throwing, so a missing letter
    // counts as "not X".
    const auto c = [&](size_t i) { return i < Aux.size() ? Aux.substr(i, 1) : std::string(); };
    const char* letters[3][3] = {{"X", "C", "A"}, {"X", "L", "A"}, {"X", "F", "A"}};
    int32_t id = 12108;
    // Each round spends four ids on one letter: is X, is not X, then the two other letters of that
    // position. For "CA" the first letter C enables 12109 and 12110, the second letter A enables
    // 12113 and 12115, and the absent third enables only 12117.
    for (size_t i = 0; i < 3; ++i) {
        row({id++}, bubble && c(i) == letters[i][0]);
        row({id++}, bubble && c(i) != letters[i][0]);
        row({id++}, bubble && c(i) == letters[i][1]);
        row({id++}, bubble && c(i) == letters[i][2]);
    }
    // The AuxData table is laid out by column: 12108-12111 test c1, 12112-12115 c2, 12116-12119 c3.
    if (Status == 1 && !RO) enable(12061, priv(kAuthor));
    // The comma keeps both calls under the if. Unlike status 1, statuses 2 and 3 do not look at
    // the read-only flag, so CheckedReadOnly still gets 12063 and 12142 on. A checker without
    // author rights at status 2 gets 12062 on and 12142 off.
    if (Status == 2) enable(12062, priv(kCheck)), enable(12142, priv(kAuthor));
    if (Status == 3) enable(12063, priv(kIssue)), enable(12142, priv(kCheck));
    return calls;
}

// Text makes a failed comparison readable: an enabling call prints as "12076+ ", a disabling one
// as "12076- " and a tick as "check 12141+ ".
std::string Describe(const Calls& calls) {
    std::string text;
    for (const auto& call : calls)
        text += (call.Check ? "check " : "") + std::to_string(call.Command) + (call.Value ? "+ " : "- ");
    return text;
}

class CommandStatesTest : public ServerTest {
protected:
    // Ties the application to this engine, whose log is the one the tests read.
    void SetUp() override { application->SetRUZApplication(engine); }

    // The configuration answer is put in place before Connect, so the log-on finds the state's
    // project status and privileges. The mark-up option is set after it.
    void LogOn(const State& s) {
        platform.Components().SetLoadStatus(s.loadStatus);
        // Gives the symbol library path named in the configuration answer a real folder in the
        // scratch area.
        std::filesystem::create_directories(platform.Scratch() / "drives" / "C" / "Symbols");
        std::string privileges = R"(<Privilege Name="DRAWING_APPLICATION_MARKUP"/>)";
        // CreateObject is granted by the session's configuration and is independent of the
        // drawing's privilege bits, so a state can vary one without the other.
        if (s.createObject) privileges += R"(<Privilege Name="CreateObject"/>)";
        server.Answer("DwgAppConfig::GetConfiguration",
                      ServerAnswer{.ResponseText = std::string(R"(<Configuration ProjectStatus=")") + s.projectStatus +
                                                   R"("><SymbolLibrary Path="C:\Symbols"/><Privileges>)" + privileges +
                                                   "</Privileges></Configuration>"});
        application->Workspace()->Connect();
        application->SetOptions("Edit_MarkUp", s.markUpOption);
    }

    // A server drawing in the state's status, read-only flag and privileges, its selection made;
    // the active one unless hidden.
    std::shared_ptr<EngineDocument> Drawing(const State& s, bool hidden = false) {
        const auto document = hidden ? engine->AddHiddenDocument() : engine->AddDocument(ruzHXDocument);
        // The counter gives each drawing of a test its own id, so two drawings in the same state
        // remain distinct.
        MakeServerDrawing(*application, document, std::to_string(++drawings), s.status);
        const auto set = HXCnst::GetAttributeSet(document, HXCnst::kDocumentSet);
        // Written after MakeServerDrawing, so the state's values are the ones that stand when the
        // run reads the set.
        set->Item("ReadOnly")->SetValue(s.readOnly);
        set->Item("Privileges")->SetValue(s.privileges);
        set->Item("ComparedDiagramId")->SetValue(s.compared);
        set->Item("DocumentSetId")->SetValue(s.documentSet);
        const auto sheet = std::static_pointer_cast<EngineObject>(document->HeldObjects().Item(1));
        for (int i = 0; i < s.selected; ++i) {
            std::shared_ptr<IRuzObject> selected = sheet->Add(ruzSymbol2d);
            std::shared_ptr<IRuzObject> item = selected;
            if (s.throughSmartLabel) {
                const auto label = sheet->Add(ruzSmartLabel2d);
                item = label->Add(ruzSymbol2d);
                selected = label;
            }
            // The attributes go on the item while the selection gets the outer object. The two
            // differ only for a smart label, where the run has to look inside the label to find
            // the type.
            const auto itemSet = HXCnst::CreateAnnotationItemAttributeSet(item);
            itemSet->Item("ProxyType")->SetValue(s.proxyType);
            itemSet->Item("Type")->SetValue(s.type);
            itemSet->Item("AuxData")->SetValue(s.auxData);
            engine->SelectSet()->Add(selected);
        }
        return document;
    }

    Calls Run() {
        engine->ClearCommandStateLog();
        application->CommandStates().UpdateMenus();
        return engine->CommandStateLog();
    }

    // Goes straight to the per-drawing update with the PPID flag given by the caller, so neither
    // an active drawing nor an earlier activation is needed.
    Calls RunForDocument(const std::shared_ptr<EngineDocument>& document, bool ppid) {
        engine->ClearCommandStateLog();
        application->CommandStates().UpdateMenusForDocument(engine, QueryInterface<IHXDocument>(application->NewProxyFromObject(document)),
                                            ppid);
        return engine->CommandStateLog();
    }

    std::shared_ptr<EngineApplication> engine = EngineApplication::Create();
    std::shared_ptr<CHXDwgApp> application = CHXDwgApp::Create();
    int drawings = 0;
};

class CommandStatesTableTest : public CommandStatesTest, public testing::WithParamInterface<State> {};

TEST_P(CommandStatesTableTest, AServerDrawingGetsEveryRowInOrderThenItsWorkflowBranch) {
    const State& s = GetParam();
    LogOn(s);
    const auto document = Drawing(s);
    // The activation handler keeps the PPID flag; a PPID drawing is run as that handler runs it.
    const Calls calls = s.ppid ? RunForDocument(document, true) : Run();
    EXPECT_EQ(Describe(calls), Describe(Expected(s)));
    // The error trace is required to be empty only at load status 1; for other values just the
    // calls are compared.
    if (s.loadStatus == 1) {
        EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{});
    }
}

// Starts from the default writable drawing, so each case below lists only what makes it different.
State With(std::string name, std::function<void(State&)> change) {
    State s;
    s.name = std::move(name);
    change(s);
    return s;
}

// Several cases form pairs that differ in one respect, such as a bubble selected directly or
// through its label, or a read-only drawing at status 2 or 4. When a rule gains a condition, add a
// state on each side of it.
INSTANTIATE_TEST_SUITE_P(
    States, CommandStatesTableTest,
    testing::Values(
        With("WritableCurrent", [](State&) {}),
        With("ReadOnlyCurrent", [](State& s) { s.readOnly = true; }),
        With("ReadOnlyIssuedMarkUp", [](State& s) { s.readOnly = true, s.status = "4", s.markUpOption = true; }),
        With("ReadOnlySubmittedMarkUp", [](State& s) { s.readOnly = true, s.status = "2", s.markUpOption = true; }),
        With("ReadOnlySubmittedMarkUpNoCreate",
             [](State& s) { s.readOnly = true, s.status = "2", s.markUpOption = true, s.createObject = false; }),
        With("ReadOnlySubmittedNoMarkupPrivilege",
             [](State& s) { s.readOnly = true, s.status = "2", s.markUpOption = true, s.privileges = kAuthor; }),
        With("SubmittedCheckerOnly", [](State& s) { s.status = "2", s.privileges = kCheck; }),
        With("CheckedReadOnly", [](State& s) { s.status = " 3 ", s.readOnly = true, s.privileges = kCheck | kIssue; }),
        With("IssuedNoPrivileges", [](State& s) { s.status = "4", s.privileges = 0; }),
        With("CurrentNoAuthor", [](State& s) { s.privileges = kPrintPrivilege | kExport; }),
        With("NoCreateObject", [](State& s) { s.createObject = false, s.selected = 1; }),
        With("TwoSelected", [](State& s) { s.selected = 2, s.documentSet = "7"; }),
        With("OneLabel", [](State& s) { s.selected = 1, s.proxyType = 5; }),
        With("OneSheetConnector", [](State& s) { s.selected = 1, s.proxyType = 10; }),
        With("OneHoldCloud", [](State& s) { s.selected = 1, s.proxyType = 8; }),
        With("OneConnectorFramework4", [](State& s) { s.selected = 1, s.proxyType = 3, s.loadStatus = 4; }),
        With("OneEquipmentFramework2", [](State& s) { s.selected = 1, s.loadStatus = 2; }),
        With("Framework3", [](State& s) { s.loadStatus = 3; }),
        With("SubProjectOneSelected", [](State& s) { s.projectStatus = "SubProject", s.selected = 1; }),
        With("SubProjectFramework3", [](State& s) { s.projectStatus = "SubProject", s.loadStatus = 3, s.selected = 1; }),
        With("ComparedNegative", [](State& s) { s.compared = "-5"; }),
        With("ComparedPositive", [](State& s) { s.compared = "7"; }),
        With("ComparedZero", [](State& s) { s.compared = "0"; }),
        With("BubbleOnItself", [](State& s) { s.selected = 1, s.type = "Bubbles", s.auxData = "CA"; }),
        With("PPIDPipe", [](State& s) { s.ppid = true, s.selected = 1, s.proxyType = 3, s.type = "Pipe"; }),
        With("PPIDPipeSegment", [](State& s) { s.ppid = true, s.selected = 1, s.proxyType = 3, s.type = "PipeSegment"; }),
        With("PPIDBubbleCA", [](State& s) { s.ppid = true, s.selected = 1, s.type = "Bubbles", s.auxData = "CA"; }),
        With("PPIDBubbleXLF", [](State& s) { s.ppid = true, s.selected = 1, s.type = "Bubbles", s.auxData = "XLF"; }),
        With("PPIDBubbleAXA", [](State& s) { s.ppid = true, s.selected = 1, s.type = "Bubbles", s.auxData = "AXA"; }),
        With("PPIDLowerCaseBubble", [](State& s) { s.ppid = true, s.selected = 1, s.type = "bubbles", s.auxData = "XLF"; }),
        With("PPIDReadOnlyBubble",
             [](State& s) { s.ppid = true, s.readOnly = true, s.selected = 1, s.type = "Bubbles", s.auxData = "C"; }),
        With("PPIDBubbleThroughLabel",
             [](State& s) { s.ppid = true, s.selected = 1, s.type = "Bubbles", s.auxData = "XA", s.throughSmartLabel = true; }),
        With("BubbleThroughLabel",
             [](State& s) { s.selected = 1, s.type = "Bubbles", s.auxData = "XLF", s.throughSmartLabel = true; })),
    [](const testing::TestParamInfo<State>& info) { return info.param.name; });

// Collects enabling calls, not final states: an id switched on and later off is still listed, and
// one enabled twice is listed twice. EnabledIn therefore also fails on a repeated enabling call.
std::vector<int32_t> EnabledAmong(const Calls& calls, int32_t first, int32_t last) {
    std::vector<int32_t> enabled;
    for (const auto& call : calls)
        if (!call.Check && call.Value && call.Command >= first && call.Command <= last) enabled.push_back(call.Command);
    return enabled;
}

bool EnabledIn(const Calls& calls, int32_t command) { return EnabledAmong(calls, command, command).size() == 1; }

TEST_F(CommandStatesTest, WithoutADrawingOnlyTheFrameworkRowsAndTheNoDrawingListAreDisabled) {
    LogOn(State{});
    Calls expected;
    for (int32_t id : {12083, 12084, 12085, 12086, 12092, -7899, -7898, -7897, 57637, 57639, 10100, 12075, 12138, 12146,
                       10108, 12050})
        expected.push_back({false, id, false});
    EXPECT_EQ(Describe(Run()), Describe(expected));

    HXCnst::RemoveAnnotationItemAttributeSet(engine->AddDocument());  // active, but no document proxy
    // Keeps just the five framework rows: a document without a proxy gets neither the no-drawing
    // list nor the drawing's rows.
    expected.resize(5);
    EXPECT_EQ(Describe(Run()), Describe(expected));
    EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{});
}

TEST_F(CommandStatesTest, ABubbleBlocksCopyingButNotItsLabelAndEnablesItsAuxDataCommands) {
    State s;
    s.selected = 1, s.type = "Bubbles", s.auxData = "CA";
    LogOn(s);
    const Calls calls = RunForDocument(Drawing(s), true);
    EXPECT_EQ(EnabledAmong(calls, 12108, 12119), (std::vector<int32_t>{12109, 12110, 12113, 12115, 12117}));
    EXPECT_FALSE(EnabledIn(calls, 10100));
    // Only 10100 is blocked by the bubble; 12075 needs a selection and CreateObject and stays on.
    EXPECT_TRUE(EnabledIn(calls, 12075));
}

TEST_F(CommandStatesTest, TheCompareCommandIsCheckedOnlyForAPositiveIdAndAnEmptyIdIsNotCompared) {
    const struct {
        const char* compared;
        bool enabled;
        bool checked;
    } cases[] = {{"-5", true, false}, {"0", false, false}, {"7", true, true}, {"", false, false}};
    LogOn(State{});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.compared);
        State s;
        s.compared = c.compared;
        const Calls calls = RunForDocument(Drawing(s), false);
        // Exactly one tick call with the right value must appear, so a missing or doubled call
        // fails as well as a wrong one.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), Call{true, 12141, c.checked}), 1);
        EXPECT_EQ(EnabledIn(calls, 12141), c.enabled);
    }
    EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{});
}

TEST_F(CommandStatesTest, UnreadableNumbersAreReportedCountAsZeroAndTheRunGoesOn) {
    State s;
    s.status = "two";
    s.compared = "abc";
    LogOn(s);
    const Calls calls = RunForDocument(Drawing(s), false);
    // The run should behave as if both texts were zero: status 0 takes no workflow branch and an
    // empty compared id leaves 12141 off. The two expected error contexts are one for each
    // unreadable text.
    State asZero = s;
    asZero.status = "0";
    asZero.compared = "";
    Calls expected = Expected(asZero);
    expected.erase(expected.begin(), expected.begin() + 5);  // run for the drawing alone
    EXPECT_EQ(Describe(calls), Describe(expected));
    EXPECT_EQ(ErrorContexts(platform.Trace()),
              (std::vector<std::string>{"CHXDwgApp::UpdateMenusForDocument", "CHXDwgApp::UpdateMenusForDocument"}));
}

TEST_F(CommandStatesTest, AWritableDrawingIsAlwaysInMarkUpModeAnIssuedReadOnlyOneNever) {
    State s;
    LogOn(s);
    // The mark-up option is still off here because the default state leaves it so; a writable
    // drawing passes even at status 4.
    EXPECT_TRUE(application->CommandStates().MarkUpOverRide(false, 4));
    EXPECT_FALSE(application->CommandStates().MarkUpOverRide(true, 2));
    application->SetOptions("Edit_MarkUp", true);
    EXPECT_TRUE(application->CommandStates().MarkUpOverRide(true, 2));
    EXPECT_FALSE(application->CommandStates().MarkUpOverRide(true, 4));
}

TEST_F(CommandStatesTest, ADrawingsPushIsSkippedOnlyWhenItWouldSetWhatTheLastOneSetForIt) {
    State now;
    LogOn(now);
    const auto drawing = Drawing(now, true);  // no drawing is active: UpdateMenus sets the no-drawing list
    // Has the same states as the first drawing but a different identity, which shows that the
    // memory of the last push belongs to one drawing.
    const auto twin = Drawing(now, true);
    const auto spare = engine->AddHiddenDocument();
    const auto makeReadOnly = [](const std::shared_ptr<EngineDocument>& document) {
        HXCnst::GetAttributeSet(document, HXCnst::kDocumentSet)->Item("ReadOnly")->SetValue(true);
    };
    // Reads the current value of now when called, so after the read-only case it expects the
    // read-only rows.
    const auto whole = [&] {
        Calls expected = Expected(now);
        expected.erase(expected.begin(), expected.begin() + 5);  // run for the drawing alone
        return Describe(expected);
    };
    // The cases build on one another and must stay in this order. Each changes something first and
    // then repeats the run for the same drawing, where an empty log means that the push was
    // skipped.
    const struct {
        const char* name;
        std::function<void()> between;
        bool pushes;
    } cases[] = {
        {"nothing changed", [] {}, false},
        {"the drawing made read-only", [&] { now.readOnly = true, makeReadOnly(drawing); }, true},
        {"nothing changed again", [] {}, false},
        {"the no-drawing list set", [&] { Run(); }, true},
        {"the same states pushed for another drawing",
         [&] {
             // now is already read-only at this point, so both drawings would receive identical
             // calls; the next run for the first one must still push.
             makeReadOnly(twin);
             RunForDocument(twin, false);
         },
         true},
        {"another document closed", [&] { engine->CloseDocument(*spare, false); }, true},
    };
    // Makes the first push, without which the "nothing changed" case would have nothing to repeat.
    RunForDocument(drawing, false);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        test.between();
        EXPECT_EQ(Describe(RunForDocument(drawing, false)), test.pushes ? whole() : "");
    }
    EXPECT_EQ(ErrorContexts(platform.Trace()), std::vector<std::string>{});
}

}  // namespace
