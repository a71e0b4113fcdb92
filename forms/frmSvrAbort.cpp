/*
 * Runs a modal dialog inside an engine command and makes sure the command ends whichever way the
 * user leaves. Initialize fetches the abort and the report object, Activate finds the drawing and
 * shows the dialog, and Terminate releases what was gathered. The two drawing buttons close the
 * document, one of them reopening it, and then go through FinishCommand. Errors are trapped at the
 * event and click handlers, while the helpers below them let errors pass up.
 */
#include "forms/frmSvrAbort.h"

#include <vector>

#include "UserServiceInclude/ports/PlatformPorts.h"
#include "core/CharSetUtils.h"
#include "core/LibraryServices.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/ScopeGuard.h"
#include "foundation/automation/TextCase.h"

namespace {

constexpr char kSource[] = "frmSvrAbort";
constexpr char kServerCaption[] = " (server)";
constexpr char kClosingFailed[] = "Error occured closing document";
constexpr char kOpeningFailed[] = "Error occured opening document";

constexpr int32_t kDesignWidth = 5415;
constexpr int32_t kDesignHeight = 2175;

std::vector<FormControl> DesignedControls() {
    return {
        DesignedControl("Text1", ControlKind::TextBox, "", 120, 120, 5175, 1095),
        DesignedControl("cmdReOpenDwg", ControlKind::CommandButton, "Re-Load Drawing", 120, 1695, 1815, 375),
        DesignedControl("cmdCloseDwg", ControlKind::CommandButton, "Close Drawing", 3480, 1695, 1815, 375),
        DesignedControl("lblViewError", ControlKind::Label, "View details of the transaction ", 120, 1335, 2895, 255),
    };
}

std::string AbortMessage(const std::string& drawing) {
    return "A server transaction updating drawing " + drawing +
           " has aborted, this drawing must be re-loaded from the server or closed";
}

}  // namespace

frmSvrAbort::frmSvrAbort() : HXForm("Server Transaction Aborted", kDesignWidth, kDesignHeight, DesignedControls()) {}

// The old command is unadvised before the new one is advised, so one command at a time drives the
// dialog, and giving the same command again does not register it twice. Null just detaches.
// shared_from_this throws unless a shared_ptr already owns the dialog.
void frmSvrAbort::SetCommand(const std::shared_ptr<IRuzCommand>& command) {
    Load();
    if (command_) command_->Unadvise(shared_from_this());
    command_ = command;
    if (command_) command_->Advise(shared_from_this());
}

void frmSvrAbort::Form_Load() { CharSetUtils::SetFormCharset(*this); }

void frmSvrAbort::ruzCommand1_Initialize() {
    TrapStep("frmSvrAbort::ruzCommand1_Initialize", [&] {
        application_ = QueryInterface<IHXDwgApp>(Engine().dbserver());
        const auto owner = InterfaceCast<LibraryServices>(application_);
        // Fills the item and the text that later steps depend on. The report object is created
        // last, so if this call fails, globals_ stays empty and a later report raises an error.
        RequireObject(owner, kSource).GetLastTransactionAbort(abortItem_, abortText_);
        globals_ = ClientLibraryPort().CreateGlobals();
    });
}

void frmSvrAbort::ruzCommand1_Activate() {
    TrapWith(
        false,
        [&] {
            ShowAbort();
            return true;
        },
        [&](const AutomationError& error) {
            ReportTrappedError(error, "frmSvrAbort::ruzCommand1_Activate");
            // Nothing else would end the command: the editor would stay inside it.
            IgnoringFailure([&] { EndCommand(); });
        });
}

void frmSvrAbort::ShowAbort() {
    IHXDwgApp& application = RequireObject(application_, kSource);
    const auto drawing = RequireObject(application.Drawings(), kSource).Find(abortItem_);
    // A drawing that is not open has no proxy to ask for.
    document_ = drawing ? QueryInterface<IHXDocument>(
                              RequireObject(application.ProxyFactory(), kSource).NewProxyFromObject(drawing))
                        : nullptr;
    // Without a proxy no button will be clicked, so the command has to be ended here. If the
    // report fails first, the trap in Activate ends it instead.
    if (!document_) {
        ReportAbortText();
        EndCommand();
        return;
    }
    Control("Text1").Text = AbortMessage(document_->DiagramName());
    // Blocks until the dialog is hidden. Nothing ends the command after it, because the button and
    // close handlers have already done so.
    ShowModal();
}

void frmSvrAbort::ruzCommand1_Deactivate() { TrapStep("frmSvrAbort::ruzCommand1_Deactivate", [&] { HideDialog(); }); }

// The command itself is kept, because it belongs to SetCommand and not to one run; the next
// Initialize fills the other members again.
void frmSvrAbort::ruzCommand1_Terminate() {
    globals_.reset();
    document_.reset();
    abortItem_ = Variant::Null();
    abortText_.clear();
    application_.reset();
}

void frmSvrAbort::OnClick(const std::string& control) {
    if (EqualsIgnoringCase(control, "cmdReOpenDwg")) cmdReOpenDwg_Click();
    if (EqualsIgnoringCase(control, "cmdCloseDwg")) cmdCloseDwg_Click();
    if (EqualsIgnoringCase(control, "lblViewError")) lblViewError_Click();
}

void frmSvrAbort::cmdReOpenDwg_Click() {
    constexpr char kContext[] = "frmSvrAbort::cmdReOpenDwg_Click";
    IgnoringFailure([] { UserInterfacePort().SetMousePointer(MousePointer::Hourglass); });
    const bool closed = TrapWith(
        false,
        [&] {
            CloseAbortedDocument();
            return true;
        },
        [&](const AutomationError& error) { ShowFailure(error, kClosingFailed, kContext); });
    // Reopening makes sense only once the stale copy is gone. If the close fails, the user sees
    // the closing error alone, the open is skipped and the command still ends. The drawing is
    // reopened by abortItem_, since its proxy was released by the close.
    if (closed) {
        TrapWith(
            false,
            [&] {
                // The new proxy is not kept: the drawing is only opened again.
                RequireObject(RequireObject(application_, kSource).Drawings(), kSource).OpenDrawing(abortItem_);
                return true;
            },
            [&](const AutomationError& error) { ShowFailure(error, kOpeningFailed, kContext); });
    }
    // Reached after success and after a trapped failure alike, so the hourglass does not outlast
    // the click.
    IgnoringFailure([] { UserInterfacePort().SetMousePointer(MousePointer::Default); });
    FinishCommand();
}

void frmSvrAbort::cmdCloseDwg_Click() {
    TrapWith(
        false,
        [&] {
            CloseAbortedDocument();
            return true;
        },
        [&](const AutomationError& error) { ShowFailure(error, kClosingFailed, "frmSvrAbort::cmdCloseDwg_Click"); });
    FinishCommand();
}

void frmSvrAbort::lblViewError_Click() { TrapStep("frmSvrAbort::lblViewError_Click", [&] { ReportAbortText(); }); }

void frmSvrAbort::Form_QueryUnload(bool& cancel, int32_t unloadMode) {
    if (unloadMode != UnloadMode::FormControlMenu) return;
    // Set before anything that can fail, so the form stays loaded. Close then does not hide it,
    // which is why HideDialog is called here. The two steps are trapped separately so that a
    // failed hide still lets the command end.
    cancel = true;
    TrapStep("frmSvrAbort::Form_QueryUnload", [&] { HideDialog(); });
    TrapStep("frmSvrAbort::Form_QueryUnload", [&] { EndCommand(); });
}

void frmSvrAbort::HideDialog() {
    // The guard hides the dialog on leaving the scope, after the windows are reordered or when
    // that throws. Reordering first puts the engine's window next in line when the dialog
    // disappears.
    ScopeGuard hide([this] { Hide(); });
    UserInterfacePort().PlaceWindowBehind(Engine().hwnd(), *this);
}

void frmSvrAbort::CloseAbortedDocument() {
    // The drawing must be taken from the proxy before the proxy is released. The proxy is already
    // gone when Close runs, so after a failed close a second call fails for want of a document.
    const auto drawing = RequireObject(document_, kSource).RUZobject();
    document_.reset();
    RuzAs<IRuzDocument>(drawing)->Close(false);
}

void frmSvrAbort::ReportAbortText() {
    const std::string caption = RequireObject(application_, kSource).Title() + kServerCaption;
    RequireObject(globals_, kSource).Report(abortText_, "", caption, Engine().hwnd());
}

// A report that cannot be shown goes to the trace instead, so a failing button never stops the host.
void frmSvrAbort::ShowFailure(const AutomationError& error, const char* what, const char* context) {
    TrapStep(context, [&] {
        RequireObject(globals_, kSource).Report(error.Description(), what, "", Engine().hwnd());
    });
}

// Each step ignores its own failure so that the next one still runs. Ending the command matters
// most, as the editor would otherwise stay inside it.
void frmSvrAbort::FinishCommand() {
    IgnoringFailure([&] { Engine().SetInteractive(true); });
    IgnoringFailure([&] { HideDialog(); });
    IgnoringFailure([&] { EndCommand(); });
}

void frmSvrAbort::EndCommand() { RequireObject(command_, kSource).SetDone(true); }

// Looked up through the command at each call and not stored, so it follows the command last given
// to SetCommand.
IRuzApplication& frmSvrAbort::Engine() { return RequireObject(RequireObject(command_, kSource).Application(), kSource); }
