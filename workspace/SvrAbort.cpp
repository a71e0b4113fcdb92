#include "workspace/SvrAbort.h"

SvrAbort::SvrAbort() : dialog_(std::make_shared<frmSvrAbort>()) {}

void SvrAbort::Command_Initialize(const std::shared_ptr<IRuzCommand>& BasicCmd) { dialog_->SetCommand(BasicCmd); }
