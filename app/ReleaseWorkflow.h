#pragma once
// The release workflow of a server drawing: issue, submit, check and withdraw, behind the
// application object's IHXDwgDrawings members of those names. Each step sends the user's queued
// edits first, waiting for the server's answer to its own drawing's, runs the workflow hook
// configured for it, asks the drawing services in one waited call and, for most steps, shows the
// user what the server has to say. Nothing here traps: every failure reaches the caller, and a
// failure before the call means nothing is sent. It owns nothing; the calls, the workspace, the
// engine and the title are the application object's, reached through the interfaces it is handed.

#include <cstdint>
#include <string>

#include "foundation/automation/Variant.h"

class CollaboratorServices;
struct DocumentReference;
class IHXDwgApp;

class ReleaseWorkflow {
public:
    /// The workflow of `application`, which outlives it.
    ReleaseWorkflow(IHXDwgApp& application, CollaboratorServices& services)
        : application_(application), services_(services) {}
    ReleaseWorkflow(const ReleaseWorkflow&) = delete;
    ReleaseWorkflow& operator=(const ReleaseWorkflow&) = delete;

    /// The steps, as the IHXDwgDrawings members of the same names.
    void IssueDrawing(const Variant& reference, const std::string& revisionLevel,
                      const std::string& minorRevisionLevel);
    /// A reply with code 1 lets the user force the submit, which is then asked for once more.
    std::string SubmitDrawing(const Variant& reference, bool force);
    std::string CheckDrawing(const Variant& reference, bool force);
    /// Without a revision level the engineering framework revises (reason "*TEF*") or the user is
    /// asked for one; "*Cancelled*" when the user cancels.
    std::string IssueDrawingEx(const Variant& reference, const std::string& revisionLevel,
                               const std::string& minorRevisionLevel, const std::string& reason, bool force);
    std::string WithdrawDrawing(const Variant& reference, bool force);

private:
    /// Sends every queued edit of the user's before the step; fails (9999), sending nothing, while
    /// the server's refusal of a change to the drawing waits for the user's answer. The drawing's
    /// own edits are waited for and their reply applied; refused, they fail the step the same way,
    /// once the user has been asked what to do with the drawing.
    void SendQueuedEdits(const DocumentReference& drawing);
    // The hooks run the configured workflow hook of their name, if any, and always answer True.
    bool RunPreIssueHook(int32_t drawingId);
    bool RunPreSubmitHook(int32_t drawingId);
    bool RunPreCheckHook(int32_t drawingId);
    bool RunWorkflowHook(const std::string& hookName, int32_t drawingId);
    /// The reply's "ErrorCode" and, unless it is 0, the root's text; 0 and "" for a blank reply or a
    /// root without the code. A reply that is no XML or a code that is no number fails.
    static void ReadReplyErrorCode(const std::string& reply, std::string& message, int32_t& errorCode);
    /// Shows the message of a reply with code 2 as information, system modal.
    void ShowInformation(const std::string& reply);

    IHXDwgApp& application_;
    CollaboratorServices& services_;
};
