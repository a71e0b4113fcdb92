/*
 * Makes the outside components and hands them the state that scripts and records them. Objects
 * share the scripts, logs and field store by pointer, so a test reads results through
 * OutsideComponents after the component has done its work. Plain settings such as the load status,
 * the failing flag and the hook names are copied at creation, so changing them affects only
 * components made later.
 */
#include "platform/components/OutsideComponents.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/automation/AutomationError.h"
#include "platform/components/GeometryOrigin.h"
#include "platform/components/SymbolBehaviour.h"

namespace {

// The number the automation model gives a class that cannot be made.
constexpr int32_t kCannotCreateObject = 429;

class ConfigurationLoadStatus : public IHXConfigurationLoadStatus {
public:
    explicit ConfigurationLoadStatus(int32_t status) : status_(status) {}
    int32_t GetStatus(const std::shared_ptr<IHXWorkspace>&) override { return status_; }

private:
    int32_t status_;
};

}  // namespace

void EFClientServices::Initialise(const std::shared_ptr<IHXWorkspace>& session) {
    // Thrown before the session is stored, so Session() stays empty on services that failed to
    // start.
    if (failing_) throw AutomationError(AutomationErrors::InvalidProcedureCall, "EFClientServices", "cannot start");
    session_ = session;
}

bool EFClientServices::OffersOperation(const std::string& operation) {
    return std::find(script_->Offered.begin(), script_->Offered.end(), operation) != script_->Offered.end();
}

std::string DiagramHookHost::HookName(int32_t position) {
    // Positions count from 1: with three names, position 3 reads index 2 and positions 0 and 4
    // fail. With no names every position fails.
    if (position < 1 || position > HookCount())
        throw AutomationError(AutomationErrors::SubscriptOutOfRange, "DiagramHookHost", "Subscript out of range");
    return hookNames_[static_cast<size_t>(position - 1)];
}

void DiagramHookHost::RunHook(const std::string& operation, int32_t id, const std::shared_ptr<IHXWorkspace>& session,
                              int32_t ownerWindow, bool flag, Variant&) {
    // Copied, not moved, so the diagram id, case and workspace set earlier also apply to later
    // runs on this host.
    DiagramHookRun run = next_;
    run.Operation = operation;
    run.Id = id;
    run.Session = session;
    run.OwnerWindow = ownerWindow;
    run.Flag = flag;
    runs_->push_back(std::move(run));
}

std::shared_ptr<IHXFieldFormatter> OutsideComponents::CreateFieldFormatter() {
    return std::make_shared<FieldFormatter>();
}

std::shared_ptr<IHXConfigurationLoadStatus> OutsideComponents::CreateConfigurationLoadStatus() {
    return std::make_shared<ConfigurationLoadStatus>(loadStatus_);
}

std::shared_ptr<IHXEFClientServices> OutsideComponents::CreateEFClientServices() {
    // A missing component fails here, at creation; a failing one is created and throws from
    // Initialise.
    if (efMissing_)
        throw AutomationError(kCannotCreateObject, "EFClientServices", "ActiveX component can't create object");
    return std::make_shared<EFClientServices>(efFailing_, efScript_);
}

std::shared_ptr<IHXDiagramHookHost> OutsideComponents::CreateDiagramHookHost() {
    return std::make_shared<DiagramHookHost>(hookRuns_, hookNames_);
}

std::shared_ptr<IHXGeometryOrigin> OutsideComponents::CreateGeometryOrigin() { return std::make_shared<GeometryOrigin>(); }


std::shared_ptr<IHXSymbolBehaviour> OutsideComponents::CreateSymbolBehaviour() {
    return std::make_shared<SymbolBehaviour>();
}

FieldLog& OutsideComponents::FieldCalls() {
    // Raised after KeepFieldCalls(false), when there is no log to return a reference to.
    if (!fieldCalls_) throw std::logic_error("the field calls are not kept");
    return *fieldCalls_;
}

std::shared_ptr<IHXLabelValueField> OutsideComponents::CreateLabelValueField() {
    // The shared store lets separate field objects attached to one box see the same properties.
    return std::make_shared<LabelValueField>(fieldCalls_, fields_);
}

std::shared_ptr<IHXLabelUnitsField> OutsideComponents::CreateLabelUnitsField() {
    return std::make_shared<LabelUnitsField>(fieldCalls_, fields_);
}

std::shared_ptr<IHXCGenericSvcs> OutsideComponents::CreateGenericServices() {
    // The services keep this log only weakly, so once KeepFieldCalls replaces it, they stop
    // recording unless a field or other owner still holds the old one.
    return std::make_shared<GenericServices>(fieldCalls_);
}
