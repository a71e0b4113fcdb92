#include "workspace/pipebrowser/HXPipeCollection.h"

#include "UserServiceInclude/library/IHXEventSink.h"
#include "foundation/automation/ErrorTrap.h"
#include "workspace/ServerCallBuilder.h"
#include "workspace/pipebrowser/PipeBrowserProtocol.h"

bool HXPipeCollection::Refresh() {
    return TrapWith(
        false,
        [&] {
            pipes_.Clear();
            RequestOpen();
            return true;
        },
        [](const AutomationError& error) {
            const AutomationError asOurs(error.Number(), "HXPipeCollection", error.Description(), error.HelpFile(),
                                         error.HelpContext());
            ReportTrappedError(asOurs, "IHXPipeCollection_Refresh");
        });
}

bool HXPipeCollection::Clear() {
    while (pipes_.Count() > 0) pipes_.Remove(pipes_.Count());
    return false;
}

void HXPipeCollection::Add(int32_t id) { RequestAddPipe(id); }

void HXPipeCollection::Track(const std::shared_ptr<IHXDataServiceCall>& call) {
    refreshRequest_ = call;
    call->AddObserver(weak_from_this());
}

void HXPipeCollection::RequestOpen() {
    TrapStep("PipeCollection::RequestOpen", [&] {
        auto call = PipeBrowserProtocol::NewCall(workspace_, PipeBrowserProtocol::kListPipes);
        if (!call) return;
        Track(call);
        call->SetRequestText("");
        ServerCallBuilder::Execute(*call, ServerCallBuilder::Execution::NotWaited);
    });
}

// The add reply is read as a pipe list here, while the call is still the tracked one, so that the
// added pipe is in the collection when Add returns; a waited call raises no OnComplete of its own.
void HXPipeCollection::RequestAddPipe(int32_t id) {
    TrapStep("HXPipeCollection::RequestAddPipe", [&] {
        auto call = PipeBrowserProtocol::NewCall(workspace_, PipeBrowserProtocol::kAddPipe);
        if (!call) return;
        Track(call);
        PipeBrowserProtocol::WriteObjectRequest(*call, Variant(id));
        ServerCallBuilder::Execute(*call, ServerCallBuilder::Execution::Waited);
        OnComplete(call);
    });
}

void HXPipeCollection::OnComplete(const std::shared_ptr<IHXDataServiceCall>& request) {
    if (!request || request != refreshRequest_) return;  // the reply of a request since replaced
    TrapStep("HXPipeCollection::m_oRefreshRequest_OnComplete", [&] {
        PipeBrowserProtocol::ForEachEntry(request->ResponseText(), [&](const PipeBrowserProtocol::ReplyEntry& entry) {
            TryOr(false, [&] {  // a reference already listed keeps its first pipe
                AddPipeItem(entry.Name, entry.ServerReference);
                return true;
            });
        });
        int32_t code = HXEventCode::RequestCompleted;
        EventArguments args{Variant("")};
        events_.Raise_Event(code, args);
    });
    // A subscriber may have asked again while hearing the event; that newer call stays.
    if (refreshRequest_ == request) refreshRequest_.reset();
}

void HXPipeCollection::AddPipeItem(const std::string& name, const std::string& reference) {
    pipes_.Add(HXPipe::Create(name, reference, workspace_), reference);
}
