/*
 * Passes the editor's command object on to a dialog made in the constructor, so the dialog exists
 * before any command arrives.
 */
#include "workspace/SvrAbort.h"

SvrAbort::SvrAbort() : dialog_(std::make_shared<frmSvrAbort>()) {}

void SvrAbort::Command_Initialize(const std::shared_ptr<IRuzCommand>& BasicCmd) { dialog_->SetCommand(BasicCmd); }

std::shared_ptr<SvrAbort> SvrAbort::ForCommand(const std::shared_ptr<IRuzCommand>& BasicCmd) {
    auto abort = std::make_shared<SvrAbort>();
    abort->Command_Initialize(BasicCmd);
    return abort;
}
