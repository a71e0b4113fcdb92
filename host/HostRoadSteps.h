#pragma once
// The host's road as one session of the editor with the library: each scene does what the user
// would, checks what the library did and prints what the user would see. HostRoad.cpp runs the
// scenes in order and holds what they share; each scene lives in a file of its own, named in the
// headings below.

#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "UserServiceInclude/engine/IRuzObject.h"
#include "UserServiceInclude/library/IHXAnnotationItem.h"
#include "UserServiceInclude/library/IHXConnector.h"
#include "UserServiceInclude/library/IHXDwgTransaction.h"
#include "app/CHXDwgApp.h"
#include "core/HXAnnotationMap.h"
#include "host/EmbeddedServer.h"
#include "host/HostOptions.h"
#include "host/HostPlatform.h"
#include "host/ScriptSource.h"
#include "host/ScriptStep.h"
#include "platform/engine/EngineApplication.h"

class HostListener;

// The items the road edits, each named by its server reference, which stays the same in any order
// of the drawing and across a re-load (the engine objects do not): of each kind the road takes the
// items of lowest reference (the deleted line: the highest). "" where the drawing has no such item.
struct RoadItems {
    std::string Pump;         ///< glued to, moved, its symbol swapped by the server
    std::string Annotation;   ///< hung on an item, moved by the user
    std::string Arrow;        ///< moved along its pipe by the server, its pipe then flowing both ways; dragged by the user
    std::string Label;        ///< moved by the user; the server changes its tag
    std::string MovedLine;    ///< the user's move
    std::string RefusedLine;  ///< the move the server refuses: there is a second line
    std::string DeletedLine;  ///< the last line, deleted after the re-load: there is a second line
    std::string BentPipe;     ///< an inner vertex moved
    std::string BarePipe;     ///< neither bent nor the arrow's: split as the pipes are edited
    std::string SplitPipe;    ///< the arrow's pipe, with its label: split after the swap
    std::string LineLabel;    ///< hung on the moved line, moved by the user after it
    std::string PumpNote;     ///< hung on the pump, moved by the user after it
};

/// The error the embedded server ends a refused transaction with.
inline constexpr int32_t kTransactionAborted = 1;
/// What DeliverAndIdle takes for a count of transactions it does not check.
inline constexpr size_t kAnyTransactionsBack = static_cast<size_t>(-1);

/// "(4, 3)": a point as the road prints it.
std::string PointText(double x, double y);
/// "(0, -10) to (30, -10)": a line as the road prints it.
std::string LineText(double x1, double y1, double x2, double y2);

// The editor's session with the library, scene by scene, printing what its user would see.
class HostRoad {
public:
    /// With a script, the road plays its steps after the open in place of its own scenes.
    HostRoad(const HostOptions& options, std::ostream& out, HostPlatform& platform, EmbeddedServer& server,
             ScriptSource* script = nullptr)
        : options_(options), out_(out), platform_(platform), server_(server), drawing_(server.Drawing()), script_(script) {}

    /// The exit code: 0 when everything held, 1 on a failure, 2 when a script's line could not be played.
    int Run();

private:
    // The road (HostRoad.cpp).
    void Start();
    /// The user's session from the logon to the last edit; false when the logon was cancelled.
    bool Work();
    /// Checks and prints what the drawing holds as it opened; the items the road edits in it.
    RoadItems CheckDrawing(const std::shared_ptr<IRuzDocument>& document);
    void CheckSwitchesBackOn();

    // Logging on (LogOnRoad.cpp).
    bool LogOn();
    void PrintConfiguration();

    // Opening the drawing (OpenDrawingRoad.cpp).
    std::shared_ptr<IRuzDocument> OpenDrawing();
    /// `messages`: the message boxes shown while the drawing opened.
    void CheckSymbols(const std::shared_ptr<IRuzDocument>& document, size_t messages);
    /// Nothing the server served lies on the pending layer.
    void CheckNothingPending(const std::shared_ptr<IRuzDocument>& document);

    // Lines (LineRoad.cpp).
    /// True when every line is a drawn item of the server.
    bool CheckLines(const std::shared_ptr<IRuzDocument>& document);
    void DrawLine(const std::shared_ptr<IRuzSheet>& sheet);
    void MoveLine(const std::shared_ptr<IRuzObject>& line);

    // A note hung on equipment (AnnotationRoad.cpp).
    /// Prints where each annotation symbol that the server hung on an item hangs; their references.
    std::vector<std::string> CheckAnnotations(const std::shared_ptr<IRuzDocument>& document);
    /// The user moves a hung annotation: one Modify naming it, with where it hangs and what it is.
    void MoveAnnotation(const std::shared_ptr<IRuzObject>& annotation);
    /// The user moves the item of that server reference (`what`: "label", "note") after its owner
    /// moved: it is sent hanging on the same owner, at a point on it. Nothing when it is not drawn
    /// or hangs on nothing (a failure, `mustHang`).
    void MoveHungItem(const char* what, const std::string& reference, bool mustHang = false);
    /// The first of the items (by reference) that hangs on the owner; "" when none does.
    std::string HungOn(const std::vector<std::string>& references, const std::string& owner);
    /// The note the user moved to (x, y) stands there in the server's copy and in the drawing.
    void CheckServedPlace(const std::string& reference, double x, double y);

    // Pipes (ConnectorRoad.cpp).
    /// Every pipe is a connector item of the server (proxy type 3), in the drawing's map and on its
    /// category layer, running through the vertices the server gives it. Their references.
    std::vector<std::string> CheckConnectors(const std::shared_ptr<IRuzDocument>& document);
    /// Every connect point sits alone in a smart label glued to its definition, carries the
    /// definition's angles and has a pipe ending on it.
    void CheckConnectPoints(const std::shared_ptr<IRuzDocument>& document);
    /// The user's edits of pipes: draws one, moves an inner vertex of the bent pipe, splits the
    /// bare pipe, deletes the one drawn; each is one request, and the reply changes nothing more.
    void EditConnectors(const std::shared_ptr<IRuzSheet>& sheet, const RoadItems& items);
    std::shared_ptr<IRuzObject> DrawConnector(const std::shared_ptr<IRuzSheet>& sheet);
    void MoveVertex(const std::shared_ptr<IRuzObject>& connector);
    /// Splits the pipe in the middle of its middle segment into two pipes of the server; the halves,
    /// none where the split failed.
    std::vector<std::shared_ptr<IRuzObject>> SplitConnector(const std::shared_ptr<IRuzObject>& connector);
    /// The split command at (x, y), recorded and sent; the halves as the library gives them.
    std::pair<std::shared_ptr<IHXConnector>, std::shared_ptr<IHXConnector>> SplitAt(
        const std::shared_ptr<IRuzObject>& connector, double x, double y);
    /// The user splits a pipe that carries arrows and labels: each half keeps the pipe's category,
    /// style and flow, what hung on the pipe hangs on the half it lies on, and nothing names the pipe,
    /// in the drawing and in the server's copy.
    void SplitLoadedConnector(const std::shared_ptr<IRuzObject>& connector);
    /// An editor command's change, recorded in the transaction of the object's drawing and sent.
    void Record(const std::shared_ptr<IRuzObject>& object, const std::function<void(IHXDwgTransaction&)>& change);
    /// Whether the pipe runs through the vertices the server has for it.
    bool MatchesServer(const std::shared_ptr<IRuzObject>& connector);
    /// "(0, 0) (4, 0) (4, 3)": the pipe's vertices in order.
    std::string ConnectorGeometry(const std::shared_ptr<IRuzObject>& connector);

    // Labels (LabelRoad.cpp).
    /// Prints what each label shows and checks that its tag field shows the server's value; their
    /// references.
    std::vector<std::string> CheckLabels(const std::shared_ptr<IRuzDocument>& document);
    /// The user moves the label, which is sent whole; then the server changes its tag, which the
    /// label shows.
    void EditLabel(const std::shared_ptr<IRuzObject>& label);
    bool ShowsServedTag(const std::shared_ptr<IRuzObject>& label, const std::string& expected);

    // Flow arrows (ArrowRoad.cpp).
    /// Prints where each arrow lies and which way it points; every arrow lies on a pipe of the
    /// server. Their references.
    std::vector<std::string> CheckArrows(const std::shared_ptr<IRuzDocument>& document);
    std::vector<std::shared_ptr<IRuzObject>> Arrows(IRuzSheet& sheet);
    /// The pipe whose line the arrow is glued to; nothing when none.
    std::shared_ptr<IRuzObject> PipeOfArrow(const std::shared_ptr<IRuzObject>& arrow);
    /// "arrow 1010 points against its line, on pipe 1011 at (10, -20)"; `onPipe`: on a mapped pipe.
    std::string DescribeArrow(const std::shared_ptr<IRuzObject>& arrow, bool& onPipe);
    /// The server moves the arrow along its pipe: it stays on the pipe, in its label.
    void MoveArrowOnServer(const std::shared_ptr<IRuzObject>& arrow);
    /// The user drags the arrow along its pipe: it is sent attached where it now lies, and the reply
    /// and the server's copy keep it there.
    void DragArrow(const std::shared_ptr<IRuzObject>& arrow);
    /// The user makes the pipe flow both ways through its context menu, in one transaction whose
    /// reply gives each new arrow its server reference.
    void MakeFlowBothWays(const std::shared_ptr<IRuzObject>& pipe);
    /// The context menu's flow-direction command, recorded and sent; false when its macro did not run.
    bool ChangeFlow(const std::shared_ptr<IRuzObject>& pipe, int32_t direction);
    void CheckBothWays(const std::shared_ptr<IRuzObject>& pipe);

    // A refused edit (RefusedMoveRoad.cpp).
    /// A move the server refuses: the user is asked about the drawing, which is re-loaded as the
    /// server has it (or closed, as the user answers). The drawing open afterwards, if any.
    std::shared_ptr<IRuzDocument> RefusedMove(const std::shared_ptr<IRuzObject>& line);
    /// Every line and pipe drawn is an item the server serves, lying where the server has it.
    void CheckMatchesServer(const std::shared_ptr<IRuzDocument>& document);

    // Equipment (EquipmentRoad.cpp).
    /// Every equipment item keeps the equipment's contract (EquipmentContract.h). The references
    /// of the equipment proper (proxy type 2), not of hold clouds or sheet connectors.
    std::vector<std::string> CheckEquipment(const std::shared_ptr<IRuzDocument>& document);
    /// A note glued to the equipment's inlet carries its attach record through XML whole
    /// (GluedAnnotation.h).
    void CheckAttachRecord(const std::shared_ptr<IRuzObject>& equipment);
    /// The user moves an equipment item: one Modify naming it.
    void MoveEquipment(const std::shared_ptr<IRuzObject>& symbol);
    /// Someone else swaps symbols on the server: each item drawn with the placeholder gets the pump's
    /// file, the pump (none for "") another file; the pipes that ended on the pump's connect points
    /// then end on the new symbol's, which the library sends back as one transaction per pipe.
    void SwapSymbols(const std::shared_ptr<IRuzDocument>& document, const std::string& pumpReference);

    // Deleting the pump, and the drawing against the server's copy (ServerCopyRoad.cpp).
    /// The user deletes the equipment: its deletion, and nothing left naming it or its connect
    /// points, in one transaction.
    void DeleteEquipment(const std::shared_ptr<IRuzObject>& symbol);
    /// "1009 names 1006" for each reference in the server's copy to an item it does not have.
    std::set<std::string> DanglingReferences();
    /// The items that hang on the owner in the server's copy, by reference: those of one kind (the
    /// name of their `SubClass` element) when given.
    std::vector<std::string> ServedHungOn(const std::string& owner, const char* kind = nullptr);
    /// The server's copy holds each item once, and nothing in it names an item the server does not
    /// have, but for what the drawing named so when it opened.
    void CheckServerCopy();
    /// The user closes the drawing and opens it again; the drawing open afterwards, if any.
    std::shared_ptr<IRuzDocument> Reload(const std::shared_ptr<IRuzDocument>& document);
    /// Every item of the server's copy is drawn, hangs on the owner the server names, a pipe ends on
    /// the connect points the server names and a note or arrow stands where the server has it.
    void CheckAgainstServer(const std::shared_ptr<IRuzDocument>& document);

    // A script's steps, and the drawing compared with the server's copy in every detail (ScriptedRoad.cpp).
    void PlayScript();
    /// Plays one step; false, having said why, when the line cannot be played.
    bool PlayStep(const ScriptStep& step, const ScriptLine& line);
    /// The object the step names, or nothing, having ended the script, when it is not drawn.
    std::shared_ptr<IRuzObject> StepObject(const ScriptStep& step, const ScriptLine& line);
    bool RefuseLine(const ScriptLine& line, const std::string& why);
    /// What is drawn now, as a script's source sees it.
    std::vector<ScriptedItem> DrawnForScript();
    /// Replies are delivered unless the script holds them.
    void SettleEdit();
    /// Delivers what is held, closes the drawing, opens it again and compares it with the server's copy.
    void ReopenAndCompare();
    /// With every reply delivered, the open drawing as the user sees it: each item drawn once, under
    /// a reference, and no request since the last look named an item by client id alone outside the
    /// transaction that made it.
    void CheckOpenDrawing();
    /// Each item's category, attach point, label fields, gaps and connect point's pipe against the
    /// server's copy.
    void CompareDetails();

    // What the scenes share (HostRoad.cpp).
    /// The open drawing of the server's reference; nothing when it is closed.
    std::shared_ptr<IRuzDocument> OpenDocument();
    /// The user drags the object by (dx, dy).
    void Shift(const std::shared_ptr<IRuzObject>& object, double dx, double dy);
    /// The editor ends a select-tool edit.
    void EndEdit();
    /// The user deletes a drawn item (`what`: "line", "pipe"): one Delete, and the map forgets it.
    void DeleteItem(const std::shared_ptr<IRuzObject>& object, const char* what);
    /// The last request, kept in `request`, when it was a transaction: its "ModifyDoc"; nothing
    /// otherwise.
    pugi::xml_node LastTransaction(pugi::xml_document& request);
    /// The edit went to the server as one transaction whose first operation names the item
    /// (`what`) by `naming`, followed only by changes of what the edit carried along. The item's
    /// element as sent, kept in `request`.
    pugi::xml_node CheckRequest(pugi::xml_document& request, const char* operation, const char* naming,
                                const char* what = "line");
    /// Delivers each completion on its own and lets the editor go idle after it, so that every
    /// server message is applied before the next arrives. Applying them sends `transactionsBack`
    /// transactions to the server (none, unless the library has to tell it of a change of its own).
    void DeliverAndIdle(bool showProgress = false, size_t transactionsBack = 0);
    /// Prints the status-bar texts and captions the engine was given since the last call.
    void ShowEngineChanges();
    void Fail(const std::string& what);

    std::shared_ptr<IHXAnnotationItem> ItemOf(const std::shared_ptr<IRuzObject>& object);
    /// The item's server reference; "" for an object that is no item.
    std::string ServerIdOf(const std::shared_ptr<IRuzObject>& object);
    /// The drawn object the drawing's map names by the server reference; nothing when there is none.
    std::shared_ptr<IRuzObject> DrawnItem(const std::string& serverReference);
    /// The drawn item the road edits next (`what`: "line", "pipe"); nothing for "" (the drawing has
    /// none), and nothing, failing the run, when the drawing's map lost it.
    std::shared_ptr<IRuzObject> Edited(const std::string& serverReference, const char* what);
    /// The server references of those of the objects that are items, in their order.
    std::vector<std::string> References(const std::vector<std::shared_ptr<IRuzObject>>& objects);
    std::shared_ptr<HXAnnotationMap> DrawingMap();
    bool IsMapped(const std::string& serverReference, const std::shared_ptr<IRuzObject>& object);
    bool OnCategoryLayer(const std::shared_ptr<IRuzObject>& object);
    std::vector<std::shared_ptr<IRuzObject>> Lines(IRuzSheet& sheet);
    std::vector<std::shared_ptr<IRuzObject>> Connectors(IRuzSheet& sheet);
    std::vector<std::shared_ptr<IRuzObject>> Labels(IRuzSheet& sheet);
    /// The drawing objects of one kind on the sheet and in its smart labels, ordered by server
    /// reference (numbers by value, objects that are no items first), so that what the road lists
    /// and picks is the same in any order of the drawing.
    std::vector<std::shared_ptr<IRuzObject>> Drawn(IRuzSheet& sheet, int32_t kind);
    bool IsLabelItem(const std::shared_ptr<IRuzObject>& object);
    std::string Geometry(const std::shared_ptr<IRuzObject>& line);

    const HostOptions& options_;
    std::ostream& out_;
    HostPlatform& platform_;
    EmbeddedServer& server_;
    const ServedDrawing& drawing_;
    std::shared_ptr<EngineApplication> engine_;
    std::shared_ptr<CHXDwgApp> application_;
    std::shared_ptr<HostListener> listener_;
    size_t statusShown_ = 0;
    size_t captionsShown_ = 0;
    size_t itemsOpened_ = 0;  // the drawing's map on the first open
    std::set<std::string> danglingAtOpen_;  // DanglingReferences as the drawing opened
    bool failed_ = false;
    ScriptSource* script_ = nullptr;
    bool scriptRefused_ = false;  // a line could not be played
    bool holding_ = false;        // the script holds the server's replies
};
