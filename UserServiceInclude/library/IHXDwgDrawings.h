#pragma once
// The drawings as the host and the library's commands name them: by a document reference, the text
// that holds a drawing's server reference, status, load mode and target (app/DocumentReference.h).
// The application object implements it and hands itself out as IHXDwgApp::Drawings.

#include <memory>
#include <string>

#include "UserServiceInclude/engine/IRuzObject.h"
#include "UserServiceInclude/library/IHXDocument.h"
#include "foundation/automation/AutomationObject.h"
#include "foundation/automation/Variant.h"

class IHXDwgDrawings : public virtual AutomationObject {
public:
    /// The engine document of the open drawing the reference names, found through its document map;
    /// nothing when the drawing is not open. Fails with 13 for a reference that is not text.
    virtual std::shared_ptr<IRuzObject> Find(const Variant& reference) = 0;
    /// Opens the drawing the reference names from the server and gives its document proxy; nothing
    /// when the drawing is not open afterwards. Fails with 13 for a reference that is not text, and
    /// with the server's failure.
    virtual std::shared_ptr<IHXDocument> OpenDrawing(const Variant& reference) = 0;

    // Printing and comparing; both end silently on a failure.
    /// Opens the drawing and prints it on the editor's default printer with its default settings.
    virtual void PrintDrawing(const Variant& reference) = 0;
    /// Opens the first drawing and asks the server to compare the two; the server's answer changes
    /// the drawing when it arrives.
    virtual void CompareDrawings(const Variant& reference1, const Variant& reference2) = 0;

    // The release workflow of a server drawing. Each step first runs the workflow hook configured
    // for it and then asks the server in one waited call. A reference that is not text fails with
    // 13, a server reference that is no number with the conversion error, before anything is sent;
    // the server's failures reach the caller too.
    /// Issues the drawing at that revision level; the reply is left alone.
    virtual void IssueDrawing(const Variant& reference, const std::string& revisionLevel,
                              const std::string& minorRevisionLevel) = 0;
    /// Submits the drawing; a reply the user may override offers to submit again by force. Gives
    /// the reply text.
    virtual std::string SubmitDrawing(const Variant& reference, bool force) = 0;
    /// Checks the drawing and gives the reply text.
    virtual std::string CheckDrawing(const Variant& reference, bool force) = 0;
    /// Issues the drawing with a reason. Without a revision level the user is asked for both, unless
    /// the reason is "*TEF*" and the engineering framework revises the drawing itself (giving "").
    /// Gives the reply text, or "*Cancelled*" when the user cancelled.
    virtual std::string IssueDrawingEx(const Variant& reference, const std::string& revisionLevel,
                                       const std::string& minorRevisionLevel, const std::string& reason,
                                       bool force) = 0;
    /// Withdraws the drawing and gives the reply text, unread.
    virtual std::string WithdrawDrawing(const Variant& reference, bool force) = 0;
};
