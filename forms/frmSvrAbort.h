#pragma once
// The dialog of the transaction-abort command. When a server transaction that was updating a
// drawing has aborted, the drawing no longer matches the server; the dialog names the drawing and
// lets the user re-load it from the server or close it, and shows the server's details of the abort
// on request. It runs inside the engine command its command control was given (SetCommand): the
// command's life events drive it, and its buttons and its window's close button end the command.
// Which drawing and which details come from the abort the application object keeps.
//
// It owns, between the command's Initialize and Terminate, the application object, the proxy of
// the aborted drawing, the abort item and text, and one client-library global object for reports.

#include <cstdint>
#include <memory>
#include <string>

#include "UserServiceInclude/clienttools/IHXCTGlobals.h"
#include "UserServiceInclude/engine/IRuzCommand.h"
#include "UserServiceInclude/library/IHXDocument.h"
#include "UserServiceInclude/library/IHXDwgApp.h"
#include "forms/HXForm.h"
#include "foundation/automation/AutomationError.h"
#include "foundation/automation/Variant.h"

class frmSvrAbort : public HXForm, public IRuzCommandEvents, public std::enable_shared_from_this<frmSvrAbort> {
public:
    /// The dialog, hidden, with no command yet. Assumes it is held by a shared_ptr.
    frmSvrAbort();

    /// The command control's Command: loads the dialog and receives the command's life from now on.
    void SetCommand(const std::shared_ptr<IRuzCommand>& command);

    // The command control raises the command's life to the dialog.
    void Initialize() override { ruzCommand1_Initialize(); }
    void Activate() override { ruzCommand1_Activate(); }
    void Deactivate() override { ruzCommand1_Deactivate(); }
    void Terminate() override { ruzCommand1_Terminate(); }

protected:
    void Form_Load() override;
    /// The window's close button hides the dialog and ends the command, and the dialog stays loaded.
    void Form_QueryUnload(bool& cancel, int32_t unloadMode) override;
    void OnClick(const std::string& control) override;

private:
    /// Takes the application object and the abort it keeps. A failure is reported.
    void ruzCommand1_Initialize();
    /// Shows the dialog modally for an open drawing, or only the abort's details for one that is
    /// not open, and then ends the command. A failure is reported and ends the command too.
    void ruzCommand1_Activate();
    void ruzCommand1_Deactivate();
    /// Lets go of everything taken since Initialize.
    void ruzCommand1_Terminate();
    void ShowAbort();

    /// Closes the drawing without saving and opens it again from the server; a failure is shown to
    /// the user, and a failed close skips the open. The command ends in any case.
    void cmdReOpenDwg_Click();
    /// Closes the drawing without saving; a failure is shown to the user. The command ends in any case.
    void cmdCloseDwg_Click();
    /// Shows the abort's details; the dialog stays.
    void lblViewError_Click();

    /// Puts the engine's main window directly behind the dialog, then hides the dialog (also when
    /// the first step fails).
    void HideDialog();
    /// Closes the aborted drawing without saving and lets go of its proxy. Failures pass to the caller.
    void CloseAbortedDocument();
    void ReportAbortText();
    void ShowFailure(const AutomationError& error, const char* what, const char* context);
    void FinishCommand();
    void EndCommand();
    /// The engine application the command runs in; fails with 91 without one.
    IRuzApplication& Engine();

    std::shared_ptr<IRuzCommand> command_;
    std::shared_ptr<IHXDwgApp> application_;
    std::shared_ptr<IHXDocument> document_;
    Variant abortItem_ = Variant::Null();
    std::string abortText_;
    std::shared_ptr<IHXCTGlobals> globals_;
};
