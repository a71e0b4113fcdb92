// The release workflow of a server drawing: issue, submit, check and withdraw. Each step runs the
// workflow hook configured for it, asks the drawing services in one waited call and, for most
// steps, shows the user what the server has to say. Nothing here traps: failures reach the caller,
// and a failure before the call means nothing is sent.

#include "app/ReleaseWorkflow.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "UserServiceInclude/library/IHXDwgApp.h"
#include "UserServiceInclude/library/IHXDwgDrawings.h"
#include "UserServiceInclude/library/IHXDwgEngFramework.h"
#include "UserServiceInclude/ports/PlatformPorts.h"
#include "app/CollaboratorServices.h"
#include "app/DocumentReference.h"
#include "app/DrawingRequests.h"
#include "app/EngineChangeQueue.h"
#include "app/ServerMessagePump.h"
#include "app/ServerOperations.h"
#include "documents/CDocumentTransactionPool.h"
#include "forms/frmRevisionLevel.h"
#include "foundation/automation/TextCase.h"
#include "xml/XML_IO.h"
#include "xml/XmlDom.h"

namespace {

using namespace DrawingRequests;

constexpr char kSource[] = "CHXDwgApp";
constexpr char kIssue[] = "DwgManagement::IssueDiagram";
constexpr char kSubmit[] = "DwgManagement::SubmitDiagram";
constexpr char kCheck[] = "DwgManagement::CheckDiagram";
constexpr char kWithdraw[] = "DwgManagement::WithdrawDiagram";
constexpr char kFrameworkReason[] = "*TEF*";
constexpr char kCancelled[] = "*Cancelled*";

// What a reply's error code asks of the client; other codes only travel back in the reply text.
constexpr int32_t kUserMayForce = 1;
constexpr int32_t kInformation = 2;

constexpr int32_t kSystemModal = 4096;
constexpr int32_t kForceQuestion = MessageBox::OkCancel | MessageBox::Question | kSystemModal;
constexpr int32_t kSystemInformation = MessageBox::Information | kSystemModal;

// The drawing's id as the hooks know it; a server reference that is no number fails here.
int32_t DrawingId(const DocumentReference& drawing) { return Variant(drawing.ServerReference).ToInt32(); }

std::shared_ptr<IHXDataServiceCall> SendWorkflowCall(IHXDwgApp& application, const char* method,
                                                     const DocumentReference& drawing, const RequestSteps& more) {
    return SendCall(application, method, Execution::Waited, [&](IHXDataServiceCall& call) {
        call.SetDrawingCall(false);
        call.BeginRequest();
        AddDocument(call, drawing.ServerReference, drawing.Status, more);
    });
}

RequestSteps ForceAttribute(bool force) {
    return [force](IHXDataServiceCall& call) { call.AddAttribute("Force", Variant(force)); };
}

// Hands the revision to the engineering framework when it takes revisions over; false otherwise.
bool ReviseInFramework(IHXDwgApp& application, const std::string& reference) {
    const auto framework = QueryInterface<IHXDwgEngFramework>(application.WorkSpace());
    const auto services = RequireObject(framework, kSource).EFClientSvcs();
    if (!services || !services->OffersOperation("Revise")) return false;
    services->Revise(reference);
    return true;
}

// Asks the user for the revision level and reason; false when the dialog was cancelled.
bool AskRevisionLevel(const std::string& title, std::string& revisionLevel, std::string& reason) {
    frmRevisionLevel dialog;
    dialog.SetCaption(title);
    dialog.ShowModal();
    if (dialog.bCancelHit()) return false;
    revisionLevel = dialog.sRevisionLevel();
    reason = dialog.sReason();
    return true;
}

// The text of the element and everything inside it, as the DOM's text property gives it.
std::string TextContent(const pugi::xml_node& element) {
    std::string text;
    for (const pugi::xml_node& child : element.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
        if (child.type() == pugi::node_element) text += TextContent(child);
    }
    return text;
}

}  // namespace

void ReleaseWorkflow::IssueDrawing(const Variant& reference, const std::string& revisionLevel,
                             const std::string& minorRevisionLevel) {
    const DocumentReference drawing = DocumentReference::Read(reference);
    SendQueuedEdits(drawing);
    RunPreIssueHook(DrawingId(drawing));
    SendWorkflowCall(application_, kIssue, drawing, [&](IHXDataServiceCall& call) {
        call.AddAttribute("RevisionLevel", Variant(revisionLevel));
        call.AddAttribute("MinorRevisionLevel", Variant(minorRevisionLevel));
    });
}

std::string ReleaseWorkflow::SubmitDrawing(const Variant& reference, bool force) {
    const DocumentReference drawing = DocumentReference::Read(reference);
    SendQueuedEdits(drawing);
    RunPreSubmitHook(DrawingId(drawing));
    const std::string reply = SendWorkflowCall(application_, kSubmit, drawing, ForceAttribute(force))->ResponseText();
    std::string message;
    int32_t errorCode = 0;
    ReadReplyErrorCode(reply, message, errorCode);
    if (errorCode == kUserMayForce &&
        UserInterfacePort().MsgBox(message, kForceQuestion, services_.TitleText()) == MessageBox::Ok) {
        const std::string forced = application_.Drawings()->SubmitDrawing(reference, true);
        ReadReplyErrorCode(forced, message, errorCode);
        if (errorCode != 0) UserInterfacePort().MsgBox(message, kSystemInformation, services_.TitleText());
        return forced;
    }
    if (errorCode == kInformation) UserInterfacePort().MsgBox(message, MessageBox::Information, services_.TitleText());
    return reply;
}

std::string ReleaseWorkflow::CheckDrawing(const Variant& reference, bool force) {
    const DocumentReference drawing = DocumentReference::Read(reference);
    SendQueuedEdits(drawing);
    RunPreCheckHook(DrawingId(drawing));
    const std::string reply = SendWorkflowCall(application_, kCheck, drawing, ForceAttribute(force))->ResponseText();
    ShowInformation(reply);
    return reply;
}

std::string ReleaseWorkflow::IssueDrawingEx(const Variant& reference, const std::string& revisionLevel,
                                      const std::string& minorRevisionLevel, const std::string& reason,
                                      bool force) {
    const DocumentReference drawing = DocumentReference::Read(reference);
    SendQueuedEdits(drawing);
    std::string issuedLevel = revisionLevel;
    std::string issuedReason = reason;
    if (issuedLevel.empty()) {
        if (issuedReason == kFrameworkReason && ReviseInFramework(application_, reference.ToText())) return "";
        if (!AskRevisionLevel(services_.TitleText(), issuedLevel, issuedReason)) return kCancelled;
    }
    RunPreIssueHook(DrawingId(drawing));
    const auto call = SendWorkflowCall(application_, kIssue, drawing, [&](IHXDataServiceCall& request) {
        request.AddAttribute("RevisionLevel", Variant(issuedLevel));
        request.AddAttribute("MinorRevisionLevel", Variant(minorRevisionLevel));
        request.AddAttribute("Reason", Variant(issuedReason));
        request.AddAttribute("Force", Variant(force));
    });
    const std::string reply = call->ResponseText();
    ShowInformation(reply);
    return reply;
}

std::string ReleaseWorkflow::WithdrawDrawing(const Variant& reference, bool force) {
    const DocumentReference drawing = DocumentReference::Read(reference);
    SendQueuedEdits(drawing);
    RunPreCheckHook(DrawingId(drawing));
    return SendWorkflowCall(application_, kWithdraw, drawing, ForceAttribute(force))->ResponseText();
}

// The server takes a drawing's requests in the order they come, and a step may end the drawing's
// editing: the user's edits still queued go first, and the step waits for the server's answer to
// them. While the user has not answered the server's refusal of a change to the drawing, and when
// the server refuses the edits now sent (the user is asked at once), what the step would act on is
// not what the server has.
void ReleaseWorkflow::SendQueuedEdits(const DocumentReference& drawing) {
    const auto refused = [&] {
        return AutomationError(AutomationErrors::LibraryError, kSource,
                               "The server refused a change to drawing " + drawing.ServerReference +
                                   ": re-load or close the drawing first");
    };
    if (services_.Operations().AbortUnanswered(drawing.ServerReference + " " + drawing.Status)) throw refused();
    const auto sent =
        services_.ChangeQueue().SendAwaiting(CDocumentTransactionPool::Key(drawing.ServerReference, drawing.Status));
    if (!sent) return;
    services_.Pump().DispatchDSCallResponse(sent);
    if (sent->Status() == DataServiceCallStatus::Error) throw refused();
}

bool ReleaseWorkflow::RunPreIssueHook(int32_t drawingId) { return RunWorkflowHook("PreIssue", drawingId); }
bool ReleaseWorkflow::RunPreSubmitHook(int32_t drawingId) { return RunWorkflowHook("PreSubmit", drawingId); }
bool ReleaseWorkflow::RunPreCheckHook(int32_t drawingId) { return RunWorkflowHook("PreCheck", drawingId); }

// Only the first configured name that matches runs; what the hook answers does not stop the step.
bool ReleaseWorkflow::RunWorkflowHook(const std::string& hookName, int32_t drawingId) {
    const auto hook = ComponentsPort().CreateDiagramHookHost();
    IHXDiagramHookHost& host = RequireObject(hook, kSource);
    host.SetDiagramId(drawingId);
    host.SetWorkspace(application_.WorkSpace());
    const int32_t count = host.HookCount();
    for (int32_t position = 1; position <= count; ++position) {
        if (!EqualsIgnoringCase(host.HookName(position), hookName)) continue;
        Variant result;
        host.RunHook(hookName, drawingId, application_.WorkSpace(), RuzRequire(application_.RUZApplication()).hwnd(),
                     true, result);
        break;
    }
    return true;
}

// A blank reply, and a root without "ErrorCode", both mean the server had nothing to object to; an
// "ErrorCode" that is no number fails.
void ReleaseWorkflow::ReadReplyErrorCode(const std::string& reply, std::string& message, int32_t& errorCode) {
    message.clear();
    errorCode = 0;
    const bool blank = std::all_of(reply.begin(), reply.end(), [](char c) { return c == ' '; });
    if (blank) return;
    const auto root = XML_Utilities::NodeFromVariant(Variant(reply));
    const pugi::xml_node element = RequireObject(root, kSource).Node;
    const pugi::xml_attribute code = element.attribute("ErrorCode");
    if (!code) return;
    errorCode = Variant(std::string(code.value())).ToInt32();
    if (errorCode != 0) message = TextContent(element);
}

void ReleaseWorkflow::ShowInformation(const std::string& reply) {
    std::string message;
    int32_t errorCode = 0;
    ReadReplyErrorCode(reply, message, errorCode);
    if (errorCode == kInformation) UserInterfacePort().MsgBox(message, kSystemInformation, services_.TitleText());
}
