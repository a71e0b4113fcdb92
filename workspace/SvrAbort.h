#pragma once
// The transaction-abort command: the command class the editor runs after a server transaction that
// was updating a drawing has aborted. The editor makes it, hands it its command object and raises
// the command's life; the dialog the class owns does the work (forms/frmSvrAbort.h). The dialog is
// made with the command class, hidden, and goes with it.

#include <cstdint>
#include <memory>

#include "UserServiceInclude/engine/IRuzCommand.h"
#include "forms/frmSvrAbort.h"
#include "foundation/automation/AutomationObject.h"

class SvrAbort : public virtual AutomationObject {
public:
    /// The editor's command number of the class ("Transaction Abort"); the editor and the library
    /// both know it, so it must not change.
    static constexpr int32_t kCommand = 12078;

    SvrAbort();

    /// The class as the editor makes it to run its command: made, and handed the command object.
    static std::shared_ptr<SvrAbort> ForCommand(const std::shared_ptr<IRuzCommand>& BasicCmd);

    /// Gives the editor's command object to the dialog's command control, which loads the dialog;
    /// from then on the command's life events reach the dialog.
    void Command_Initialize(const std::shared_ptr<IRuzCommand>& BasicCmd);

private:
    std::shared_ptr<frmSvrAbort> dialog_;
};
