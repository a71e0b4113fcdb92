/*
 * Drives the round trip of a level's request: RequestOpen builds the call, KeepRequest makes it
 * the one listened to, and OnComplete hands the parsed reply to the derived class's ApplyReply.
 * Sending and applying each run under a trap, so their failures are reported here instead of
 * reaching the host or the call.
 */
#include "workspace/stockpile/CStockpileLevel.h"

#include "foundation/trace/TraceLog.h"
#include "workspace/ServerCallBuilder.h"

CStockpileLevel::CStockpileLevel(const char* className, bool keepsRequestAfterReply)
    : className_(className), keepsRequestAfterReply_(keepsRequestAfterReply) {}

int32_t CStockpileLevel::Subscribe(const std::shared_ptr<IHXEventSink>& sink) { return eventManager_.Subscribe(sink); }

void CStockpileLevel::UnSubscribe(int32_t cookie) { eventManager_.UnSubscribe(cookie); }

std::string CStockpileLevel::Context(const char* procedure) const { return std::string(className_) + "::" + procedure; }

void CStockpileLevel::ReportAsClass(const AutomationError& error, const char* context) const {
    TraceLog::Instance().ReportError(className_, error.Description(), error.HelpFile(), error.HelpContext(),
                                     error.Number(), context);
}

void CStockpileLevel::RequestOpen() {
    TrapStep(Context("RequestOpen"), [&] {
        const std::shared_ptr<IHXWorkspace> session = Session();
        if (RequireObject(session, className_).Status() != WorkspaceStatus::Open) return;
        ServerCallBuilder call(*session, className_);
        // The call is kept and observed before Execute sends it, so its completion finds the level
        // already listening and passes the identity check in OnComplete.
        KeepRequest(call.Call());
        call.To(Method())
            .DrawingCall(false)
            .Request([&](IHXDataServiceCall& request) { WriteRequest(request); })
            .Execute(ServerCallBuilder::Execution::NotWaited);
    });
}

void CStockpileLevel::KeepRequest(const std::shared_ptr<IHXDataServiceCall>& call) {
    RequireObject(call, className_);
    // shared_from_this needs the level to be owned by a shared_ptr; RequestOpen must not run from
    // a constructor.
    if (refreshRequest_) refreshRequest_->RemoveObserver(shared_from_this());
    refreshRequest_ = call;
    // Observed through a weak pointer because the level owns the call; a strong one could keep
    // both alive in a cycle.
    refreshRequest_->AddObserver(weak_from_this());
}

void CStockpileLevel::OnComplete(const std::shared_ptr<IHXDataServiceCall>& request) {
    if (!request || request != refreshRequest_) return;
    TrapStep(Context("m_oRefreshRequest_OnComplete"), [&] {
        // A failed parse or ApplyReply ends only the trapped step, so the release below still
        // happens.
        const XmlDocumentPtr document = ParseXml(request->ResponseText());
        if (!document)
            throw AutomationError(AutomationErrors::LibraryError, className_,
                                  "The reply is not XML: " + request->ResponseText());
        ApplyReply(document, document->document_element());
    });
    // A subscriber may have refreshed again from inside the event: that newer call stays.
    if (!keepsRequestAfterReply_ && refreshRequest_ == request) {
        refreshRequest_->RemoveObserver(shared_from_this());
        refreshRequest_.reset();
    }
}

void CStockpileLevel::Publish(const std::string& argument) {
    int32_t code = HXEventCode::RequestCompleted;
    EventArguments args{Variant(argument)};
    eventManager_.Raise_Event(code, args);
}

std::string CStockpileLevel::RequiredAttribute(const pugi::xml_node& node, const char* name) const {
    const pugi::xml_attribute attribute = node.attribute(name);
    // A null node is refused too, and named "node" in the message. An attribute present but empty
    // passes and returns empty text.
    if (node.type() != pugi::node_element || !attribute)
        throw AutomationError(
            AutomationErrors::LibraryError, className_,
            std::string("The reply's ") + (node.name()[0] ? node.name() : "node") + " has no attribute " + name);
    return attribute.value();
}
