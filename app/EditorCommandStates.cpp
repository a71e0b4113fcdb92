// The editor's command states. The engine's menus and toolbars only show what the library last
// pushed, so every update recomputes every rule: there is no cache of inputs to go stale when the
// session, the drawing, the privileges or the selection change behind our back. Only the push is
// skipped when it would set every command of the same drawing to what the last push set. One failed
// step (an engine call, a privilege look-up, a conversion) is reported and the next one still runs,
// so one bad input never freezes the whole menu. A drawing's rules are one table of named commands
// and named conditions, in the order they are pushed.

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "UserServiceInclude/engine/RuzTypes.h"
#include "UserServiceInclude/library/IHXDwgApp.h"
#include "UserServiceInclude/library/IHXDwgProxyFactory.h"
#include "UserServiceInclude/library/IHXDwgTransaction.h"
#include "app/CollaboratorServices.h"
#include "app/DocumentEventHandler.h"
#include "app/EditorCommandStates.h"
#include "app/EngineChangeQueue.h"
#include "app/QualifiedName.h"
#include "core/HXCnst.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/TextCase.h"
#include "workspace/CHXDwgWorkspace.h"

namespace {

constexpr const char* kDocumentContext = "CHXDwgApp::UpdateMenusForDocument";
constexpr const char* kFrameworkContext = "CHXDwgApp::UpdateEngFrameworkMenu";

// The editor's command ids: its own numbers, so they must not change. A command is named by what it
// does where that is known, else by the rule that enables it and its place among that rule's commands.
namespace Command {
constexpr int32_t ExportDrawing = 12076;                // the drawing's "Export" privilege
constexpr int32_t ExportSelection = 12081;              // the same, for a selection on a writable drawing
constexpr int32_t PrintDrawing = -7929;                 // 57607, in the negative 16-bit form the editor expects
constexpr int32_t CompareDrawings = 12141;              // checked while the drawing shows a comparison
constexpr int32_t Undo = 12127;                         // the drawing's undo store
constexpr int32_t FlowDirection = 12023;                // also the connector's context-menu command
constexpr int32_t EditMarkUp = 12071;                   // checked by the option "Edit_MarkUp"
constexpr int32_t LabelCreateThisDocumentOnly = 12043;  // checked by the option of that name

// The release workflow: the steps a current, a submitted and a checked drawing are ready for, and the
// withdrawal the last two offer.
constexpr int32_t SubmitDrawing = 12061, CheckDrawing = 12062, IssueDrawing = 12063, WithdrawDrawing = 12142;

// The engineering framework's commands, by its load status; then those of one selected item with the
// framework or in a sub-project, and of one selected item in a sub-project without the framework.
constexpr int32_t EngFramework1 = 12083, EngFramework2 = 12084, EngFramework3 = 12085, EngFramework4 = 12086,
                  EngFramework5 = 12092, EngFramework6 = 12087, EngFrameworkItem = 12093, SubProjectItem1 = 12090,
                  SubProjectItem2 = 12091;

// Mark-up tools: the "Markup" privilege, mark-up applying and object creation; the last creates nothing.
constexpr int32_t MarkUpTool1 = 10900, MarkUpTool2 = 10901, MarkUpTool3 = 10902, MarkUpTool4 = 10903,
                  MarkUpTool5 = 11089, MarkUpTool6 = 10906, MarkUpTool7 = 10905, MarkUpTool8 = 10904,
                  MarkUpTool9 = 10908, MarkUpTool10 = 10907, MarkUpTool11 = 10909, MarkUpTool12 = 10911,
                  MarkUpTool13 = 10913, MarkUpTool14 = 10949, MarkUpTool15 = 10930;

// Tools of a writable drawing that create objects.
constexpr int32_t CreateTool1 = 10914, CreateTool2 = 10917, CreateTool3 = 10918, CreateTool4 = 10919,
                  CreateTool5 = 10915, CreateTool6 = 10916, CreateTool7 = 10923, CreateTool8 = 10924,
                  CreateTool9 = 10925, CreateTool10 = 10926, CreateTool11 = 10927, CreateTool12 = 10928,
                  CreateTool13 = 10956, CreateTool14 = 10957, CreateTool15 = 10940, CreateTool16 = 10941,
                  CreateTool17 = 10939, CreateTool18 = 10942, CreateTool19 = 10943, CreateTool20 = 10946,
                  CreateTool21 = 10947, CreateTool22 = 10945, CreateTool23 = 10944, CreateTool24 = 10948,
                  CreateTool25 = 10210, CreateTool26 = 10952, CreateTool27 = 10953, CreateTool28 = 12082;

// Tools of a writable drawing that create nothing.
constexpr int32_t Tool1 = 10921, Tool2 = 10922, Tool3 = 10932, Tool4 = 10929, Tool5 = 10931, Tool6 = 10933,
                  Tool7 = 10959, Tool8 = 10935, Tool9 = 10936, Tool10 = 10937, Tool11 = 10938, Tool12 = 11302,
                  Tool13 = 12048, Tool14 = 10504, Tool15 = 10301;

// Only for a drawing that is not on the server.
constexpr int32_t LocalDrawing = 11088;

// The editor's own commands that create objects: 57637, 57638 and 57639 in the negative 16-bit form the
// editor expects, the first and the last also in the positive form.
constexpr int32_t EditorCreate1 = -7899, EditorCreate2 = -7898, EditorCreate3 = -7897, EditorCreate1Positive = 57637,
                  EditorCreate3Positive = 57639;

// Commands on the selection of a writable drawing: the first two create objects, the first never from a
// bubble selected by its own item set.
constexpr int32_t Selection1 = 10100, Selection2 = 12075, Selection3 = 12138, Selection4 = 12146,
                  SingleSelection = 12050;

// Edit commands of a writable drawing.
constexpr int32_t Edit1 = 10101, Edit2 = 10102, Edit3 = 10106, Edit4 = 10108, Edit5 = 10109, Edit6 = 10110,
                  Edit7 = 10111;

// Commands of a writable drawing on the server; ServerSelection asks for a selection too, OutsidePPIDCreate
// for object creation on a drawing that is not PPID. AlwaysEnabled is what it says.
constexpr int32_t Server1 = 12060, Server2 = 12027, Server3 = 12070, Server4 = 12088, Server5 = 12035, Server6 = 12144,
                  Server7 = 12036, Server8 = 12067, Server9 = 12059, Server10 = 59142, ServerSelection = 12029,
                  OutsidePPIDCreate = 12077, AlwaysEnabled = 12031;

// Commands of one selected item on a writable server drawing: a sheet connector, a label, or a connector,
// equipment item or hold cloud (ServerItem).
constexpr int32_t SheetConnectorItem1 = 12024, SheetConnectorItem2 = 12025, LabelItem = 12030, ServerItem1 = 12049,
                  ServerItem2 = 59144;

// Commands of a writable drawing that belongs to a document set.
constexpr int32_t DocumentSetSelection = 12046, DocumentSet = 12047;

// Commands of one selected pipe segment, pipe or equipment item on a writable PPID server drawing.
constexpr int32_t PipeSegment1 = 12096, PipeSegment2 = 12124;
constexpr int32_t Pipe1 = 12101, Pipe2 = 12097, Pipe3 = 12103, Pipe4 = 12102, Pipe5 = 12104, Pipe6 = 12120;
constexpr int32_t PPIDEquipment1 = 12125, PPIDEquipment2 = 12126;

// Commands of one selected bubble there, each by a character of its AuxData (first, second, third) and
// the letter that character is, or is not.
constexpr int32_t Bubble1X = 12108, Bubble1NotX = 12109, Bubble1C = 12110, Bubble1A = 12111;
constexpr int32_t Bubble2X = 12112, Bubble2NotX = 12113, Bubble2L = 12114, Bubble2A = 12115;
constexpr int32_t Bubble3X = 12116, Bubble3NotX = 12117, Bubble3F = 12118, Bubble3A = 12119;
}  // namespace Command

// The commands a drawing's rows set that need a drawing: disabled while none is active.
constexpr int32_t kNoDocumentCommands[] = {Command::EditorCreate1,
                                           Command::EditorCreate2,
                                           Command::EditorCreate3,
                                           Command::EditorCreate1Positive,
                                           Command::EditorCreate3Positive,
                                           Command::Selection1,
                                           Command::Selection2,
                                           Command::Selection3,
                                           Command::Selection4,
                                           Command::Edit4,
                                           Command::SingleSelection};
constexpr std::array<int32_t, 5> kFrameworkCommands{Command::EngFramework1, Command::EngFramework2,
                                                    Command::EngFramework3, Command::EngFramework4,
                                                    Command::EngFramework5};

// Drawing statuses.
constexpr int32_t kCurrentStatus = 1, kSubmittedStatus = 2, kCheckedStatus = 3, kIssuedStatus = 4;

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

// What one run of the rules reads: the inputs, taken once at its start, and the sources that some
// rows ask afresh (the drawing's privileges, the mark-up mode, the framework's state).
struct CommandStateRun {
    CommandStateRun(EditorCommandStates& states, std::shared_ptr<CHXDwgWorkspace> workspace,
                    std::shared_ptr<IHXDocument> document, bool ppidDrawing)
        : States(states), Workspace(std::move(workspace)), Document(std::move(document)), PPIDDrawing(ppidDrawing) {}

    EditorCommandStates& States;
    std::shared_ptr<CHXDwgWorkspace> Workspace;
    std::shared_ptr<IHXDocument> Document;
    std::shared_ptr<IHXDwgTransaction> Transaction;
    int32_t SelectedProxyType = ProxyTypes::Untagged;  // of the one selected item, once its set is read
    int32_t SelectionCount = 0;
    bool ReadOnly = false;
    bool MayCreateObjects = false;        // the session's privilege "CreateObject"
    bool MayCreateFromSelection = false;  // the same, but never from a bubble selected by its own set
    bool SubProjectWithoutFramework = false;
    int32_t DrawingStatus = 0;
    bool InDocumentSet = false;
    bool ExistsOnServer = false;
    std::string SelectedType;     // "Type" of the one selected item
    std::string SelectedAuxData;  // "AuxData" of the one selected bubble
    int32_t ComparedDiagramId = 0;
    bool PPIDDrawing = false;
    bool MarkUpAllowed = false;  // MarkUpOverRide, taken once

    std::map<std::string, bool> Privileges;                 // asked of the drawing once per run
    std::vector<EditorCommandStates::CommandState> Pushes;  // what the run pushes, in order

    bool HasPrivilege(const char* name) {
        if (const auto known = Privileges.find(name); known != Privileges.end()) return known->second;
        const bool has = Document->HasPrivilege(name);
        Privileges.emplace(name, has);
        return has;
    }
    CHXDwgWorkspace& Space() { return RequireObject(Workspace, "CHXDwgApp"); }
    int32_t ConfigLoadStatus() { return Space().ConfigLoadStatus(); }
    bool SubProject() { return Space().ProjectStatus() == eSubProject; }
};

using Rule = bool (*)(CommandStateRun&);
using Step = void (*)(CommandStateRun&);

// One row of the table: its commands, the rule each is enabled by (asked again for each command), and
// for the compare command the input read first and the check state pushed after it.
struct CommandRow {
    std::vector<int32_t> Commands;
    Rule Enabled;
    Step Before = nullptr;
    Rule Checked = nullptr;
};

// The rules. A term that asks the drawing, the session or the framework is asked only once the terms
// before it hold, so the order of the terms is part of the behaviour.
bool Always(CommandStateRun&) { return true; }
bool Never(CommandStateRun&) { return false; }
bool Writable(CommandStateRun& run) { return !run.ReadOnly; }
bool WritableAndMayCreate(CommandStateRun& run) { return Writable(run) && run.MayCreateObjects; }
bool WritableOnServer(CommandStateRun& run) { return Writable(run) && run.ExistsOnServer; }
bool NotOnServer(CommandStateRun& run) { return !run.ExistsOnServer; }
bool CanUndo(CommandStateRun& run) { return RequireObject(run.Transaction, "CHXDwgApp").CanUndo(); }
bool MayExport(CommandStateRun& run) { return run.HasPrivilege("Export"); }
bool MayPrint(CommandStateRun& run) { return run.HasPrivilege("Print"); }

bool MayMarkUpAndCreate(CommandStateRun& run) { return run.HasPrivilege("Markup") && run.MayCreateObjects; }
bool MayMarkUp(CommandStateRun& run) { return run.HasPrivilege("Markup") && run.MarkUpAllowed; }
// Unlike MayMarkUp, asks whether mark-up applies again for each tool.
bool MarkUpToolEnabled(CommandStateRun& run) {
    return run.HasPrivilege("Markup") && run.States.MarkUpOverRide(run.ReadOnly, run.DrawingStatus) &&
           run.MayCreateObjects;
}

bool WritableWithSelection(CommandStateRun& run) { return Writable(run) && run.SelectionCount > 0; }
bool WritableWithOneSelected(CommandStateRun& run) { return Writable(run) && run.SelectionCount == 1; }
bool WritableSelectionAndMayCreate(CommandStateRun& run) { return WritableWithSelection(run) && run.MayCreateObjects; }
bool WritableSelectionAndMayCreateFromIt(CommandStateRun& run) {
    return WritableWithSelection(run) && run.MayCreateFromSelection;
}
bool WritableOnServerWithSelection(CommandStateRun& run) { return WritableOnServer(run) && run.SelectionCount > 0; }
bool MayCreateOnServerOutsidePPID(CommandStateRun& run) {
    return !run.PPIDDrawing && WritableOnServer(run) && run.MayCreateObjects;
}
bool WritableInDocumentSet(CommandStateRun& run) { return Writable(run) && run.InDocumentSet; }
bool WritableInDocumentSetWithSelection(CommandStateRun& run) {
    return WritableInDocumentSet(run) && run.SelectionCount > 0;
}
bool MayExportSelection(CommandStateRun& run) { return MayExport(run) && WritableWithSelection(run); }

// Whether the one selected item is of one of the kinds; with none or several selected its type is
// not known, and it is of no kind.
bool SelectedIs(const CommandStateRun& run, std::initializer_list<int32_t> kinds) {
    return std::find(kinds.begin(), kinds.end(), run.SelectedProxyType) != kinds.end();
}
bool ItemSelected(CommandStateRun& run, int32_t proxyType) {
    return WritableOnServer(run) && SelectedIs(run, {proxyType});
}
bool SheetConnectorSelected(CommandStateRun& run) { return ItemSelected(run, ProxyTypes::SheetConnector); }
bool LabelSelected(CommandStateRun& run) { return ItemSelected(run, ProxyTypes::Label); }
bool ServerItemSelected(CommandStateRun& run) {
    return WritableOnServer(run) &&
           SelectedIs(run, {ProxyTypes::Connector, ProxyTypes::EquipmentItem, ProxyTypes::HoldCloud});
}

bool OneSelectedInSubProjectWithoutFramework(CommandStateRun& run) {
    return run.SubProjectWithoutFramework && run.SelectionCount == 1;
}
bool FrameworkAtStatus4(CommandStateRun& run) { return run.ConfigLoadStatus() == 4; }
bool OneNonConnectorWithFrameworkOrSubProject(CommandStateRun& run) {
    return run.SelectionCount == 1 && !SelectedIs(run, {ProxyTypes::Connector}) &&
           (FrameworkAtStatus4(run) || run.SubProject());
}

// A drawing never compared holds no value: that is 0, not a failure.
void ReadComparedDiagramId(CommandStateRun& run) {
    const std::string compared = TrimBlanks(run.Document->ComparedDiagramId());
    if (!compared.empty()) run.ComparedDiagramId = Variant(compared).ToInt32();
}
bool Compared(CommandStateRun& run) { return run.ComparedDiagramId != 0; }
bool ComparedWithPositiveId(CommandStateRun& run) { return run.ComparedDiagramId > 0; }

bool PPIDItemSelected(CommandStateRun& run, int32_t proxyType) {
    return run.PPIDDrawing && WritableOnServer(run) && SelectedIs(run, {proxyType});
}
bool PipeSegmentSelected(CommandStateRun& run) {
    return PPIDItemSelected(run, ProxyTypes::Connector) && run.SelectedType == "PipeSegment";
}
bool PipeSelected(CommandStateRun& run) {
    return PPIDItemSelected(run, ProxyTypes::Connector) && run.SelectedType == "Pipe";
}
bool PPIDEquipmentSelected(CommandStateRun& run) { return PPIDItemSelected(run, ProxyTypes::EquipmentItem); }
bool BubbleSelected(CommandStateRun& run) { return PPIDEquipmentSelected(run) && run.SelectedType == "Bubbles"; }
// Whether the selected bubble's AuxData holds the letter at the position (from 1); a short one does not.
bool AuxHas(const CommandStateRun& run, size_t position, char letter) {
    const std::string& aux = run.SelectedAuxData;
    return position <= aux.size() && aux[position - 1] == letter;
}
template <size_t Position, char Letter>
bool BubbleAuxIs(CommandStateRun& run) {
    return BubbleSelected(run) && AuxHas(run, Position, Letter);
}
template <size_t Position, char Letter>
bool BubbleAuxIsNot(CommandStateRun& run) {
    return BubbleSelected(run) && !AuxHas(run, Position, Letter);
}

// Export, mark-up and the drawing's tools.
std::vector<CommandRow> ToolRows() {
    return {
        {{Command::ExportDrawing}, MayExport},
        {{Command::EditMarkUp}, MayMarkUpAndCreate},
        {{Command::MarkUpTool1, Command::MarkUpTool2, Command::MarkUpTool3, Command::MarkUpTool4, Command::MarkUpTool5,
          Command::MarkUpTool6, Command::MarkUpTool7, Command::MarkUpTool8, Command::MarkUpTool9, Command::MarkUpTool10,
          Command::MarkUpTool11, Command::MarkUpTool12, Command::MarkUpTool13, Command::MarkUpTool14},
         MarkUpToolEnabled},
        {{Command::CreateTool1, Command::CreateTool2, Command::CreateTool3, Command::CreateTool4},
         WritableAndMayCreate},
        {{Command::Tool1, Command::Tool2}, Writable},
        {{Command::CreateTool5, Command::CreateTool6, Command::CreateTool7, Command::CreateTool8, Command::CreateTool9,
          Command::CreateTool10, Command::CreateTool11, Command::CreateTool12},
         WritableAndMayCreate},
        {{Command::MarkUpTool15}, MayMarkUp},
        {{Command::Tool3, Command::Tool4, Command::Tool5, Command::Tool6}, Writable},
        {{Command::CreateTool13, Command::CreateTool14}, WritableAndMayCreate},
        {{Command::Tool7, Command::Tool8, Command::Tool9, Command::Tool10, Command::Tool11}, Writable},
        {{Command::CreateTool15, Command::CreateTool16, Command::CreateTool17, Command::CreateTool18,
          Command::CreateTool19, Command::CreateTool20, Command::CreateTool21, Command::CreateTool22,
          Command::CreateTool23, Command::CreateTool24, Command::CreateTool25},
         WritableAndMayCreate},
        {{Command::Tool12}, Writable},
        {{Command::CreateTool26, Command::CreateTool27}, WritableAndMayCreate},
        {{Command::Tool13}, Writable},
        {{Command::LocalDrawing}, NotOnServer},
        {{Command::Tool14, Command::Tool15}, Writable},
    };
}

// The editor's own commands, the selection and undo.
std::vector<CommandRow> EditRows() {
    return {
        {{Command::EditorCreate1, Command::EditorCreate2, Command::EditorCreate3, Command::EditorCreate1Positive,
          Command::EditorCreate3Positive},
         WritableAndMayCreate},
        {{Command::Selection1}, WritableSelectionAndMayCreateFromIt},
        {{Command::Selection2}, WritableSelectionAndMayCreate},
        {{Command::Selection3, Command::Selection4}, WritableWithSelection},
        {{Command::Edit1, Command::Edit2, Command::Edit3, Command::Edit4}, Writable},
        {{Command::SingleSelection}, WritableWithOneSelected},
        {{Command::Edit5}, Writable},
        {{Command::Undo}, CanUndo},
        {{Command::Edit6, Command::Edit7}, Writable},
    };
}

// The server drawing, its selected item, and the sub-project and the framework.
std::vector<CommandRow> ServerRows() {
    return {
        {{Command::FlowDirection}, WritableOnServer},
        {{Command::SheetConnectorItem1, Command::SheetConnectorItem2}, SheetConnectorSelected},
        {{Command::Server1, Command::Server2}, WritableOnServer},
        {{Command::ServerSelection}, WritableOnServerWithSelection},
        {{Command::AlwaysEnabled}, Always},
        {{Command::LabelItem}, LabelSelected},
        {{Command::Server3, Command::Server4, Command::Server5, Command::Server6, Command::Server7, Command::Server8},
         WritableOnServer},
        {{Command::LabelCreateThisDocumentOnly}, Writable},
        {{Command::ServerItem1}, ServerItemSelected},
        {{Command::SubProjectItem1, Command::SubProjectItem2}, OneSelectedInSubProjectWithoutFramework},
        {{Command::EngFrameworkItem}, OneNonConnectorWithFrameworkOrSubProject},
        {{Command::OutsidePPIDCreate}, MayCreateOnServerOutsidePPID},
        {{Command::Server9}, WritableOnServer},
        {{Command::EngFramework6}, FrameworkAtStatus4},
        {{Command::Server10}, WritableOnServer},
        {{Command::ServerItem2}, ServerItemSelected},
    };
}

// The document set, export, print, the workflow (enabled by its branches afterwards) and comparison.
std::vector<CommandRow> DocumentRows() {
    return {
        {{Command::DocumentSetSelection}, WritableInDocumentSetWithSelection},
        {{Command::DocumentSet}, WritableInDocumentSet},
        {{Command::ExportSelection}, MayExportSelection},
        {{Command::CreateTool28}, WritableAndMayCreate},
        {{Command::PrintDrawing}, MayPrint},
        {{Command::SubmitDrawing, Command::CheckDrawing, Command::IssueDrawing, Command::WithdrawDrawing}, Never},
        {{Command::CompareDrawings}, Compared, ReadComparedDiagramId, ComparedWithPositiveId},
    };
}

// The selected pipe, pipe segment, equipment item or bubble of a PPID drawing.
std::vector<CommandRow> PPIDItemRows() {
    return {
        {{Command::PipeSegment1, Command::PipeSegment2}, PipeSegmentSelected},
        {{Command::Pipe1, Command::Pipe2, Command::Pipe3, Command::Pipe4, Command::Pipe5, Command::Pipe6},
         PipeSelected},
        {{Command::PPIDEquipment1, Command::PPIDEquipment2}, PPIDEquipmentSelected},
        {{Command::Bubble1X}, BubbleAuxIs<1, 'X'>},
        {{Command::Bubble1NotX}, BubbleAuxIsNot<1, 'X'>},
        {{Command::Bubble1C}, BubbleAuxIs<1, 'C'>},
        {{Command::Bubble1A}, BubbleAuxIs<1, 'A'>},
        {{Command::Bubble2X}, BubbleAuxIs<2, 'X'>},
        {{Command::Bubble2NotX}, BubbleAuxIsNot<2, 'X'>},
        {{Command::Bubble2L}, BubbleAuxIs<2, 'L'>},
        {{Command::Bubble2A}, BubbleAuxIs<2, 'A'>},
        {{Command::Bubble3X}, BubbleAuxIs<3, 'X'>},
        {{Command::Bubble3NotX}, BubbleAuxIsNot<3, 'X'>},
        {{Command::Bubble3F}, BubbleAuxIs<3, 'F'>},
        {{Command::Bubble3A}, BubbleAuxIs<3, 'A'>},
    };
}

// The workflow step a drawing in each status is ready for, with the privilege it needs, and the
// privilege the withdrawal needs where the status offers one.
struct WorkflowBranch {
    int32_t Status;
    bool NeedsWritable;
    int32_t Command;
    const char* Privilege;
    const char* WithdrawPrivilege;
};

constexpr std::array<WorkflowBranch, 3> kWorkflowBranches{{
    {kCurrentStatus, true, Command::SubmitDrawing, "Author", nullptr},
    {kSubmittedStatus, false, Command::CheckDrawing, "CheckDocument", "Author"},
    {kCheckedStatus, false, Command::IssueDrawing, "IssueDocument", "CheckDocument"},
}};

// The selected item's kind and texts, from its own item set or, for a bare smart label, from the
// first object it holds. Nothing may be created from a bubble selected by itself, but from the label
// around one it may.
void ReadItemTexts(CommandStateRun& run, const std::shared_ptr<IRuzAttributeSet>& set, bool fromSelectedObject) {
    run.SelectedProxyType = HXCnst::ReadValue(set, "ProxyType").ToInt32();
    run.SelectedType = HXCnst::ReadValue(set, "Type").ToText();
    if (run.SelectedType != "Bubbles") return;
    if (fromSelectedObject) run.MayCreateFromSelection = false;
    run.SelectedAuxData = HXCnst::ReadValue(set, "AuxData").ToText();
}

void ReadSelection(CommandStateRun& run, IRuzApplication& engine) {
    const auto selection = engine.SelectSet();
    if (selection) run.SelectionCount = selection->Count();
    if (run.SelectionCount != 1) return;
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
    TrapStep(kDocumentContext, [&] { run.Transaction = QueryInterface<IHXDwgTransaction>(run.Document); });
    TrapStep(kDocumentContext, [&] { run.ReadOnly = run.Document->ReadOnly(); });
    TrapStep(kDocumentContext,
             [&] { run.MayCreateFromSelection = run.MayCreateObjects = run.Space().HasPrivilege("CreateObject"); });
    TrapStep(kDocumentContext, [&] {
        run.SubProjectWithoutFramework = run.SubProject() && run.ConfigLoadStatus() == kFrameworkNotLoaded;
    });
    TrapStep(kDocumentContext, [&] {
        const std::string status = TrimBlanks(run.Document->Status());
        if (!status.empty()) run.DrawingStatus = Variant(status).ToInt32();
    });
    TrapStep(kDocumentContext, [&] { run.ExistsOnServer = run.Document->Exists(); });
    if (run.ExistsOnServer) {
        TrapStep(kDocumentContext, [&] { ReadSelection(run, engine); });
        TrapStep(kDocumentContext, [&] { run.InDocumentSet = !run.Document->DocumentSetId().empty(); });
    }
    TrapStep(kDocumentContext, [&] { run.MarkUpAllowed = run.States.MarkUpOverRide(run.ReadOnly, run.DrawingStatus); });
}

// A state whose rule fails is reported and left out.
template <class Value>
void AddState(CommandStateRun& run, bool check, int32_t command, Value&& value) {
    TrapStep(kDocumentContext, [&] { run.Pushes.push_back({check, command, value()}); });
}

void AddRow(CommandStateRun& run, const CommandRow& row) {
    if (row.Before) TrapStep(kDocumentContext, [&] { row.Before(run); });
    for (const int32_t command : row.Commands) AddState(run, false, command, [&] { return row.Enabled(run); });
    if (row.Checked)
        for (const int32_t command : row.Commands) AddState(run, true, command, [&] { return row.Checked(run); });
}

// The tables in the order their rows are pushed.
void AddRows(CommandStateRun& run) {
    static const std::vector<CommandRow> tables[] = {ToolRows(), EditRows(), ServerRows(), DocumentRows(),
                                                     PPIDItemRows()};
    for (const auto& table : tables)
        for (const CommandRow& row : table) AddRow(run, row);
}

void AddWorkflow(CommandStateRun& run) {
    for (const auto& branch : kWorkflowBranches) {
        if (run.DrawingStatus != branch.Status || (branch.NeedsWritable && run.ReadOnly)) continue;
        AddState(run, false, branch.Command, [&] { return run.HasPrivilege(branch.Privilege); });
        if (branch.WithdrawPrivilege)
            AddState(run, false, Command::WithdrawDrawing, [&] { return run.HasPrivilege(branch.WithdrawPrivilege); });
        return;
    }
}

}  // namespace

void EditorCommandStates::UpdateMenus() {
    const auto engineApplication = application_.RUZApplication();
    const auto active =
        TryOr(std::shared_ptr<IRuzDocument>(), [&] { return RequireObject(engineApplication).ActiveDocument(); });
    TrapStep(QualifiedName("UpdateMenus"), [&] {
        UpdateEngFrameworkMenu();
        IRuzApplication& engine = RequireObject(engineApplication, "CHXDwgApp");
        if (!active) {
            pushed_.reset();  // the list sets commands of the drawings' rows
            for (const int32_t command : kNoDocumentCommands) engine.SetCommandEnabled(command, false);
            return;
        }
        if (const auto document = QueryInterface<IHXDocument>(proxies_.NewProxyFromObject(active)))
            UpdateMenusForDocument(engineApplication, document, services_.DocumentHandler().IsPPIDDocument());
    });
}

void EditorCommandStates::UpdateEngFrameworkMenu() {
    const auto step = [&](int32_t command, auto enabled) {
        TrapStep(kFrameworkContext, [&] {
            RequireObject(application_.RUZApplication(), "CHXDwgApp").SetCommandEnabled(command, enabled());
        });
    };
    const auto status = [&] { return RequireObject(services_.Workspace(), "CHXDwgApp").ConfigLoadStatus(); };
    for (const int32_t command : kFrameworkCommands) step(command, [] { return false; });
    TrapStep(kFrameworkContext, [&] {
        if (status() <= kFrameworkNotLoaded) return;
        const auto loaded = [&] { return status() == 2 || status() == 4; };
        for (const int32_t command : {Command::EngFramework1, Command::EngFramework2, Command::EngFramework3})
            step(command, loaded);
        step(Command::EngFramework4, [&] { return status() != kFrameworkNotLoaded; });
        step(Command::EngFramework5, loaded);
    });
}

void EditorCommandStates::UpdateMenusForDocument(const std::shared_ptr<IRuzApplication>& engine,
                                                 const std::shared_ptr<IHXDocument>& document, bool ppid) {
    TrapStep(kDocumentContext, [&] {
        IRuzApplication& editor = RequireObject(engine, "CHXDwgApp");
        RequireObject(document, "CHXDwgApp");
        CommandStateRun run(*this, services_.Workspace(), document, ppid);
        ReadInputs(run, editor);
        AddRows(run);
        if (run.ExistsOnServer) AddWorkflow(run);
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
    return Trap(QualifiedName("MarkUpOverRide"), false, [&] {
        if (!readOnly) return true;
        if (status != kIssuedStatus) return services_.ChangeQueue().IsMarkUp();
        return false;
    });
}

// The privileges are asked only of an open session: a closed one has none to tell.
void EditorCommandStates::SetSessionCommandStates(bool open) {
    IRuzApplication& engine = RequireObject(application_.RUZApplication(), "CHXDwgApp");
    const auto has = [&](const char* privilege) {
        return RequireObject(services_.Workspace(), "CHXDwgApp").AsIHXDwgUserPriv()->HasPrivilege(privilege);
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
