// The editor's command states. The engine's menus and toolbars only show what the library last
// pushed, so every update recomputes every rule: there is no cache of inputs to go stale when the
// session, the drawing, the privileges or the selection change behind our back. Only the push is
// skipped when it would set every command of the same drawing to what the last push set. One failed
// step (an engine call, a privilege look-up, a conversion) is reported and the next one still runs,
// so one bad input never freezes the whole menu.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "UserServiceInclude/engine/RuzTypes.h"
#include "UserServiceInclude/library/IHXDwgTransaction.h"
#include "app/CHXDwgApp.h"
#include "app/EditorCommandStates.h"
#include "core/HXCnst.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/TextCase.h"

namespace {

constexpr const char* kDocumentContext = "CHXDwgApp::UpdateMenusForDocument";
constexpr const char* kFrameworkContext = "CHXDwgApp::UpdateEngFrameworkMenu";

// The editor's own commands that need a drawing; the first three in the negative 16-bit form the
// editor expects, the last two in both forms.
constexpr std::array<int32_t, 11> kNoDocumentCommands{-7899, -7898, -7897, 57637, 57639, 10100,
                                                      12075, 12138, 12146, 10108, 12050};
constexpr std::array<int32_t, 5> kFrameworkCommands{12083, 12084, 12085, 12086, 12092};

constexpr int32_t kIssuedStatus = 4;
constexpr int32_t kFrameworkNotLoaded = 1;

constexpr char kAuthorPrivilege[] = "DRAWING_APPLICATION_AUTHOR";
constexpr char kReaderPrivilege[] = "DRAWING_APPLICATION_READER";

// The session commands, in the order they are switched, and what an open session may do with them.
enum class SessionCommand { Author, Reader, ClosedOnly, OpenOnly };
struct SessionCommandEntry {
    int32_t Command;
    SessionCommand Kind;
};
constexpr SessionCommandEntry kSessionCommands[] = {
    {12009, SessionCommand::Author},   {12010, SessionCommand::Reader},     {12011, SessionCommand::ClosedOnly},
    {12019, SessionCommand::OpenOnly}, {12661, SessionCommand::ClosedOnly}, {12135, SessionCommand::OpenOnly},
    {12136, SessionCommand::OpenOnly}, {13011, SessionCommand::OpenOnly},   {13010, SessionCommand::OpenOnly},
};

namespace Proxy {
constexpr int32_t Equipment = 2;
constexpr int32_t Connector = 3;
constexpr int32_t Label = 5;
constexpr int32_t HoldCloud = 8;
constexpr int32_t SheetConnector = 10;
}  // namespace Proxy

// What one run of the rules reads: the inputs, taken once at its start, and the sources that some
// rows ask afresh (the drawing's privileges, the mark-up mode, the framework's state).
struct CommandStateRun {
    CommandStateRun(EditorCommandStates& states, std::shared_ptr<CHXDwgWorkspace> workspace,
                    std::shared_ptr<IHXDocument> document, bool ppid)
        : States(states), Workspace(std::move(workspace)), Document(std::move(document)), PPID(ppid) {}

    EditorCommandStates& States;
    std::shared_ptr<CHXDwgWorkspace> Workspace;
    std::shared_ptr<IHXDocument> Document;
    std::shared_ptr<IHXDwgTransaction> Trans;
    int32_t PT = -1;
    int32_t SelCount = 0;
    bool RO = false;
    bool CO = false;
    bool CO1 = false;
    bool CO2 = false;
    bool SP = false;
    int32_t Status = 0;
    bool DocSet = false;
    bool Exists = false;
    std::string TypeText;
    std::string AuxData;
    int32_t CmpId = 0;
    bool PPID = false;
    bool Mk = false;

    std::map<std::string, bool> Privileges;                 // asked of the drawing once per run
    std::vector<EditorCommandStates::CommandState> Pushes;  // what the run pushes, in order

    bool Priv(const char* name) {
        if (const auto known = Privileges.find(name); known != Privileges.end()) return known->second;
        const bool has = Document->HasPrivilege(name);
        Privileges.emplace(name, has);
        return has;
    }
    CHXDwgWorkspace& Space() { return RequireObject(Workspace, "CHXDwgApp"); }
    int32_t ConfigLoadStatus() { return Space().ConfigLoadStatus(); }
    bool SubProject() { return Space().ProjectStatus() == eSubProject; }
    bool Writable() const { return !RO; }
    bool OnServer() const { return !RO && Exists; }
    bool IsPPIDItem(int32_t type) const { return PPID && OnServer() && PT == type; }
    bool BubbleItem() const { return IsPPIDItem(Proxy::Equipment) && TypeText == "Bubbles"; }
    /// A character of AuxData (1-based), empty past its end.
    std::string AuxChar(size_t position) const {
        return position <= AuxData.size() ? AuxData.substr(position - 1, 1) : std::string();
    }
    bool AuxIs(size_t position, const char* letter) const { return BubbleItem() && AuxChar(position) == letter; }
    bool AuxIsNot(size_t position, const char* letter) const { return BubbleItem() && AuxChar(position) != letter; }
};

using Rule = bool (*)(CommandStateRun&);
using Step = void (*)(CommandStateRun&);

// One row of the table: its ids, the rule each id is enabled by (asked again for each id), and for
// the compare command the input read first and the check state pushed after it.
struct CommandRow {
    std::vector<int32_t> Ids;
    Rule Enabled;
    Step Before = nullptr;
    Rule Checked = nullptr;
};

// A drawing never compared holds no value: that is 0, not a failure.
void ReadComparedDiagramId(CommandStateRun& run) {
    const std::string compared = TrimBlanks(run.Document->ComparedDiagramId());
    if (!compared.empty()) run.CmpId = Variant(compared).ToInt32();
}

const std::vector<CommandRow>& CommandRows() {
    static const std::vector<CommandRow> rows{
        {{12076}, [](CommandStateRun& r) { return r.Priv("Export"); }},
        {{12071}, [](CommandStateRun& r) { return r.Priv("Markup") && r.CO; }},
        {{10900, 10901, 10902, 10903, 11089, 10906, 10905, 10904, 10908, 10907, 10909, 10911, 10913, 10949},
         [](CommandStateRun& r) { return r.Priv("Markup") && r.States.MarkUpOverRide(r.RO, r.Status) && r.CO; }},
        {{10914, 10917, 10918, 10919}, [](CommandStateRun& r) { return r.Writable() && r.CO; }},
        {{10921, 10922}, [](CommandStateRun& r) { return r.Writable(); }},
        {{10915, 10916, 10923, 10924, 10925, 10926, 10927, 10928},
         [](CommandStateRun& r) { return r.Writable() && r.CO; }},
        {{10930}, [](CommandStateRun& r) { return r.Priv("Markup") && r.Mk; }},
        {{10932, 10929, 10931, 10933}, [](CommandStateRun& r) { return r.Writable(); }},
        {{10956, 10957}, [](CommandStateRun& r) { return r.Writable() && r.CO; }},
        {{10959, 10935, 10936, 10937, 10938}, [](CommandStateRun& r) { return r.Writable(); }},
        {{10940, 10941, 10939, 10942, 10943, 10946, 10947, 10945, 10944, 10948, 10210},
         [](CommandStateRun& r) { return r.Writable() && r.CO; }},
        {{11302}, [](CommandStateRun& r) { return r.Writable(); }},
        {{10952, 10953}, [](CommandStateRun& r) { return r.Writable() && r.CO; }},
        {{12048}, [](CommandStateRun& r) { return r.Writable(); }},
        {{11088}, [](CommandStateRun& r) { return !r.Exists; }},
        {{10504, 10301}, [](CommandStateRun& r) { return r.Writable(); }},
        {{-7899, -7898, -7897, 57637, 57639}, [](CommandStateRun& r) { return r.Writable() && r.CO; }},
        {{10100}, [](CommandStateRun& r) { return r.Writable() && r.SelCount > 0 && r.CO1; }},
        {{12075}, [](CommandStateRun& r) { return r.Writable() && r.SelCount > 0 && r.CO2; }},
        {{12138, 12146}, [](CommandStateRun& r) { return r.Writable() && r.SelCount > 0; }},
        {{10101, 10102, 10106, 10108}, [](CommandStateRun& r) { return r.Writable(); }},
        {{12050}, [](CommandStateRun& r) { return r.Writable() && r.SelCount == 1; }},
        {{10109}, [](CommandStateRun& r) { return r.Writable(); }},
        {{12127}, [](CommandStateRun& r) { return RequireObject(r.Trans, "CHXDwgApp").CanUndo(); }},
        {{10110, 10111}, [](CommandStateRun& r) { return r.Writable(); }},
        {{12023}, [](CommandStateRun& r) { return r.OnServer(); }},
        {{12024, 12025}, [](CommandStateRun& r) { return r.OnServer() && r.PT == Proxy::SheetConnector; }},
        {{12060, 12027}, [](CommandStateRun& r) { return r.OnServer(); }},
        {{12029}, [](CommandStateRun& r) { return r.OnServer() && r.SelCount > 0; }},
        {{12031}, [](CommandStateRun&) { return true; }},
        {{12030}, [](CommandStateRun& r) { return r.OnServer() && r.PT == Proxy::Label; }},
        {{12070, 12088, 12035, 12144, 12036, 12067}, [](CommandStateRun& r) { return r.OnServer(); }},
        {{12043}, [](CommandStateRun& r) { return r.Writable(); }},
        {{12049},
         [](CommandStateRun& r) {
             return r.OnServer() && (r.PT == Proxy::Connector || r.PT == Proxy::Equipment || r.PT == Proxy::HoldCloud);
         }},
        {{12090, 12091}, [](CommandStateRun& r) { return r.SP && r.SelCount == 1; }},
        {{12093},
         [](CommandStateRun& r) {
             return r.SelCount == 1 && r.PT != Proxy::Connector && (r.ConfigLoadStatus() == 4 || r.SubProject());
         }},
        {{12077}, [](CommandStateRun& r) { return !r.PPID && r.OnServer() && r.CO; }},
        {{12059}, [](CommandStateRun& r) { return r.OnServer(); }},
        {{12087}, [](CommandStateRun& r) { return r.ConfigLoadStatus() == 4; }},
        {{59142}, [](CommandStateRun& r) { return r.OnServer(); }},
        {{59144},
         [](CommandStateRun& r) {
             return r.OnServer() && (r.PT == Proxy::Connector || r.PT == Proxy::Equipment || r.PT == Proxy::HoldCloud);
         }},
        {{12046}, [](CommandStateRun& r) { return r.Writable() && r.DocSet && r.SelCount > 0; }},
        {{12047}, [](CommandStateRun& r) { return r.Writable() && r.DocSet; }},
        {{12081}, [](CommandStateRun& r) { return r.Priv("Export") && r.Writable() && r.SelCount > 0; }},
        {{12082}, [](CommandStateRun& r) { return r.Writable() && r.CO; }},
        {{-7929}, [](CommandStateRun& r) { return r.Priv("Print"); }},
        {{12061, 12062, 12063, 12142}, [](CommandStateRun&) { return false; }},
        {{12141},
         [](CommandStateRun& r) { return r.CmpId != 0; },
         ReadComparedDiagramId,
         [](CommandStateRun& r) { return r.CmpId > 0; }},
        {{12096, 12124},
         [](CommandStateRun& r) { return r.IsPPIDItem(Proxy::Connector) && r.TypeText == "PipeSegment"; }},
        {{12101, 12097, 12103, 12102, 12104, 12120},
         [](CommandStateRun& r) { return r.IsPPIDItem(Proxy::Connector) && r.TypeText == "Pipe"; }},
        {{12125, 12126}, [](CommandStateRun& r) { return r.IsPPIDItem(Proxy::Equipment); }},
        {{12108}, [](CommandStateRun& r) { return r.AuxIs(1, "X"); }},
        {{12109}, [](CommandStateRun& r) { return r.AuxIsNot(1, "X"); }},
        {{12110}, [](CommandStateRun& r) { return r.AuxIs(1, "C"); }},
        {{12111}, [](CommandStateRun& r) { return r.AuxIs(1, "A"); }},
        {{12112}, [](CommandStateRun& r) { return r.AuxIs(2, "X"); }},
        {{12113}, [](CommandStateRun& r) { return r.AuxIsNot(2, "X"); }},
        {{12114}, [](CommandStateRun& r) { return r.AuxIs(2, "L"); }},
        {{12115}, [](CommandStateRun& r) { return r.AuxIs(2, "A"); }},
        {{12116}, [](CommandStateRun& r) { return r.AuxIs(3, "X"); }},
        {{12117}, [](CommandStateRun& r) { return r.AuxIsNot(3, "X"); }},
        {{12118}, [](CommandStateRun& r) { return r.AuxIs(3, "F"); }},
        {{12119}, [](CommandStateRun& r) { return r.AuxIs(3, "A"); }},
    };
    return rows;
}

// The workflow step a drawing in each status is ready for, with the privilege it needs, and the
// second command a submitted or checked drawing offers.
struct WorkflowBranch {
    int32_t Status;
    bool NeedsWritable;
    int32_t Command;
    const char* Privilege;
    int32_t SecondCommand;
    const char* SecondPrivilege;
};

constexpr std::array<WorkflowBranch, 3> kWorkflowBranches{{
    {1, true, 12061, "Author", 0, nullptr},
    {2, false, 12062, "CheckDocument", 12142, "Author"},
    {3, false, 12063, "IssueDocument", 12142, "CheckDocument"},
}};

// The selected item's kind and texts, from its own item set or, for a bare smart label, from the
// first object it holds. A bubble may not be copied, but the label around one may.
void ReadItemTexts(CommandStateRun& run, const std::shared_ptr<IRuzAttributeSet>& set, bool fromSelectedObject) {
    run.PT = set->Item("ProxyType")->Value().ToInt32();
    run.TypeText = set->Item("Type")->Value().ToText();
    if (run.TypeText != "Bubbles") return;
    if (fromSelectedObject) run.CO1 = false;
    run.AuxData = set->Item("AuxData")->Value().ToText();
}

void ReadSelection(CommandStateRun& run, IRuzApplication& engine) {
    const auto selection = engine.SelectSet();
    if (selection) run.SelCount = selection->Count();
    if (run.SelCount != 1) return;
    const auto object = selection->Item(1);
    RuzRequire(object);
    if (const auto set = HXCnst::GetAttributeSet(object, HXCnst::kAnnotationItemSet)) {
        ReadItemTexts(run, set, true);
        return;
    }
    if (object->Type() != ruzSmartLabel2d) return;
    const auto member = RuzRequire(RuzAs<IRuzContainer>(object)->DrawingObjects()).Item(1);
    if (const auto set = HXCnst::GetAttributeSet(member, HXCnst::kAnnotationItemSet)) ReadItemTexts(run, set, false);
}

void ReadInputs(CommandStateRun& run, IRuzApplication& engine) {
    TrapStep(kDocumentContext, [&] { run.Trans = QueryInterface<IHXDwgTransaction>(run.Document); });
    TrapStep(kDocumentContext, [&] { run.RO = run.Document->ReadOnly(); });
    TrapStep(kDocumentContext, [&] { run.CO1 = run.CO2 = run.CO = run.Space().HasPrivilege("CreateObject"); });
    TrapStep(kDocumentContext, [&] { run.SP = run.SubProject() && run.ConfigLoadStatus() == kFrameworkNotLoaded; });
    TrapStep(kDocumentContext, [&] {
        const std::string status = TrimBlanks(run.Document->Status());
        if (!status.empty()) run.Status = Variant(status).ToInt32();
    });
    TrapStep(kDocumentContext, [&] { run.Exists = run.Document->Exists(); });
    if (run.Exists) {
        TrapStep(kDocumentContext, [&] { ReadSelection(run, engine); });
        TrapStep(kDocumentContext, [&] { run.DocSet = !run.Document->DocumentSetId().empty(); });
    }
    TrapStep(kDocumentContext, [&] { run.Mk = run.States.MarkUpOverRide(run.RO, run.Status); });
}

// A state whose rule fails is reported and left out.
template <class Value>
void AddState(CommandStateRun& run, bool check, int32_t command, Value&& value) {
    TrapStep(kDocumentContext, [&] { run.Pushes.push_back({check, command, value()}); });
}

void AddRows(CommandStateRun& run) {
    for (const auto& row : CommandRows()) {
        if (row.Before) TrapStep(kDocumentContext, [&] { row.Before(run); });
        for (const int32_t command : row.Ids) AddState(run, false, command, [&] { return row.Enabled(run); });
        if (row.Checked)
            for (const int32_t command : row.Ids) AddState(run, true, command, [&] { return row.Checked(run); });
    }
}

void AddWorkflow(CommandStateRun& run) {
    for (const auto& branch : kWorkflowBranches) {
        if (run.Status != branch.Status || (branch.NeedsWritable && run.RO)) continue;
        AddState(run, false, branch.Command, [&] { return run.Priv(branch.Privilege); });
        if (branch.SecondPrivilege)
            AddState(run, false, branch.SecondCommand, [&] { return run.Priv(branch.SecondPrivilege); });
        return;
    }
}

}  // namespace

void EditorCommandStates::UpdateMenus() {
    const auto engineApplication = application_.RUZApplication();
    const auto active =
        TryOr(std::shared_ptr<IRuzDocument>(), [&] { return RequireObject(engineApplication).ActiveDocument(); });
    TrapStep(CHXDwgApp::QualifiedName("UpdateMenus"), [&] {
        UpdateEngFrameworkMenu();
        IRuzApplication& engine = RequireObject(engineApplication, "CHXDwgApp");
        if (!active) {
            pushed_.reset();  // the list sets commands of the drawings' rows
            for (const int32_t command : kNoDocumentCommands) engine.SetCommandEnabled(command, false);
            return;
        }
        if (const auto document = QueryInterface<IHXDocument>(application_.NewProxyFromObject(active)))
            UpdateMenusForDocument(engineApplication, document, application_.DocumentHandler().IsPPIDDocument());
    });
}

void EditorCommandStates::UpdateEngFrameworkMenu() {
    const auto step = [&](int32_t command, auto enabled) {
        TrapStep(kFrameworkContext, [&] {
            RequireObject(application_.RUZApplication(), "CHXDwgApp").SetCommandEnabled(command, enabled());
        });
    };
    const auto status = [&] { return RequireObject(application_.Workspace(), "CHXDwgApp").ConfigLoadStatus(); };
    for (const int32_t command : kFrameworkCommands) step(command, [] { return false; });
    TrapStep(kFrameworkContext, [&] {
        if (status() <= kFrameworkNotLoaded) return;
        const auto loaded = [&] { return status() == 2 || status() == 4; };
        for (const int32_t command : {12083, 12084, 12085}) step(command, loaded);
        step(12086, [&] { return status() != kFrameworkNotLoaded; });
        step(12092, loaded);
    });
}

void EditorCommandStates::UpdateMenusForDocument(const std::shared_ptr<IRuzApplication>& engine,
                                                 const std::shared_ptr<IHXDocument>& document, bool ppid) {
    TrapStep(kDocumentContext, [&] {
        IRuzApplication& editor = RequireObject(engine, "CHXDwgApp");
        RequireObject(document, "CHXDwgApp");
        CommandStateRun run(*this, application_.Workspace(), document, ppid);
        ReadInputs(run, editor);
        AddRows(run);
        if (run.Exists) AddWorkflow(run);
        Push(engine, document->RUZobject(), std::move(run.Pushes));
    });
}

void EditorCommandStates::Push(const std::shared_ptr<IRuzApplication>& engine,
                               const std::shared_ptr<IRuzObject>& drawing, std::vector<CommandState> states) {
    const bool same = pushed_ && drawing && pushed_->Engine.lock() == engine &&
                      pushed_->Drawing.lock() == drawing && pushed_->States == states;
    if (same) return;
    pushed_.reset();
    bool whole = true;
    for (const CommandState& state : states) {
        const bool pushed = TrapStep(kDocumentContext, [&] {
            if (state.Check)
                engine->SetCommandChecked(state.Command, state.Value);
            else
                engine->SetCommandEnabled(state.Command, state.Value);
        });
        whole = whole && pushed;
    }
    // A push that failed halfway leaves states the library cannot vouch for: the next one sets them all.
    if (whole) pushed_ = Pushed{engine, drawing, std::move(states)};
}

bool EditorCommandStates::MarkUpOverRide(bool readOnly, int32_t status) {
    return Trap(CHXDwgApp::QualifiedName("MarkUpOverRide"), false, [&] {
        if (!readOnly) return true;
        if (status != kIssuedStatus) return application_.ChangeQueue().IsMarkUp();
        return false;
    });
}

// The privileges are asked only of an open session: a closed one has none to tell.
void EditorCommandStates::SetSessionCommandStates(bool open) {
    IRuzApplication& engine = RequireObject(application_.RUZApplication(), "CHXDwgApp");
    const auto has = [&](const char* privilege) {
        return RequireObject(application_.Workspace(), "CHXDwgApp").AsIHXDwgUserPriv()->HasPrivilege(privilege);
    };
    for (const SessionCommandEntry& entry : kSessionCommands) {
        bool enabled = false;
        switch (entry.Kind) {
            case SessionCommand::Author:
                enabled = open && has(kAuthorPrivilege);
                break;
            case SessionCommand::Reader:
                enabled = open && (has(kAuthorPrivilege) || has(kReaderPrivilege));
                break;
            case SessionCommand::ClosedOnly:
                enabled = !open;
                break;
            case SessionCommand::OpenOnly:
                enabled = open;
                break;
        }
        engine.SetCommandEnabled(entry.Command, enabled);
    }
}
