// The idle loop: server messages are applied only while the editor waits for the user, a time
// slice at a time, so that the editor stays responsive and no message lands inside an engine
// operation.

#include "app/ServerMessagePump.h"

#include "UserServiceInclude/library/IHXDwgApp.h"
#include "UserServiceInclude/ports/PlatformPorts.h"
#include "app/CollaboratorServices.h"
#include "app/EditorCommandStates.h"
#include "app/QualifiedName.h"
#include "foundation/automation/ErrorTrap.h"
#include "foundation/automation/ScopeGuard.h"
#include "workspace/CHXDwgWorkspace.h"

namespace {

constexpr int32_t kTimeSliceMilliseconds = 250;
constexpr int32_t kIdlePauseMilliseconds = 1;

}  // namespace

// A message box or a modal report shown while a message is applied lets the engine raise its idle
// event again; that entry is refused, so messages are never applied re-entrantly. The count is taken
// back however the entry ends.
void ServerMessagePump::OnInIdle() {
    const std::string context = QualifiedName("m_objApplicationEvents_InIdle");
    ++idleEntries_;
    ScopeGuard leave([this] { --idleEntries_; });
    TrapStep(context, [&] {
        if (captionPending_) {
            captionPending_ = false;
            RequireObject(application_.RUZApplication(), "CHXDwgApp").SetCaption(services_.TitleText());
        }
        if (idleEntries_ >= 2)
            throw AutomationError(AutomationErrors::LibraryError, "CHXDwgApp", "Recursive entry in to " + context);
        if (!lockOnIdle_) MessagePump();
        if (application_.RUZApplication()) services_.CommandStates().UpdateMenus();
        ClockPort().Sleep(kIdlePauseMilliseconds);
    });
}

// The slice is tested only after a response, so one that takes longer than the slice is still
// applied and an idle editor always makes progress.
void ServerMessagePump::MessagePump() {
    timeSlice_.Start(kTimeSliceMilliseconds);
    const auto workspace = services_.Workspace();  // held: a message may end the session
    while (const auto response = RequireObject(workspace, "CHXDwgApp").NextDataServiceResponse()) {
        DispatchResponse(response);
        if (timeSlice_.Expired()) break;
    }
}

bool ServerMessagePump::LockOnIdle(bool lock) {
    const bool previous = lockOnIdle_;
    lockOnIdle_ = lock;
    return previous;
}

void ServerMessagePump::DispatchDSCallResponse(const std::shared_ptr<IHXDataServiceCall>& call) {
    auto response = std::make_shared<CHXDwgResponse>();
    response->InitialiseCompleteDSCall(call);
    DispatchResponse(response);
}
