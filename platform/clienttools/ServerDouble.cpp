/*
 * Plays a scripted server and logs what reaches it. Receive records the request, then lets a
 * scripted failure take precedence over the responder registered for the component and method.
 * Connect likewise records the attempt before a scripted refusal can throw.
 */
#include "platform/clienttools/ServerDouble.h"

#include "foundation/automation/AutomationError.h"
#include "platform/clienttools/ClientToolsError.h"

void ServerDouble::Answer(const std::string& component, const std::string& method, ServerAnswer answer) {
    // A fixed answer becomes a responder that ignores its request, so both forms share one map.
    Answer(component, method, [answer](const ReceivedRequest&) { return answer; });
}

void ServerDouble::Answer(const std::string& component, const std::string& method, Responder responder) {
    // Registering the same pair again replaces the earlier responder.
    responders_[{component, method}] = std::move(responder);
}

void ServerDouble::FailCall(int32_t call, ServerAnswer failure, FailMode mode) {
    failure.ResponseText.clear();
    // Only one failure is held at a time; a later one replaces it.
    failure_ = Failure{call, mode, std::move(failure)};
}

void ServerDouble::RefuseConnect(int32_t number, std::string text, FailMode mode) {
    refusal_ = Refusal{number, std::move(text), mode};
}

void ServerDouble::PushUpdate(std::string text, std::string xml) {
    ServerPush push;
    push.Text = std::move(text);
    push.Xml = std::move(xml);
    Push(push);
}

void ServerDouble::Push(const ServerPush& push) {
    if (auto target = pushTarget_.lock()) target->Push(push);
}

std::string ServerDouble::Connect(const ConnectAttempt& attempt) {
    connects_.push_back(attempt);
    if (refusal_) {
        // Copied first, because the reset destroys the stored refusal whose number and text are
        // still needed.
        const Refusal refusal = *refusal_;
        if (refusal.Mode == FailMode::Once) refusal_.reset();
        ThrowClientToolsError(refusal.Number, refusal.Text);
    }
    // Refused attempts use up no number, so the first success gives Session1.
    return "Session" + std::to_string(++sessionsOpened_);
}

ServerAnswer ServerDouble::Receive(const ReceivedRequest& request) {
    requests_.push_back(request);
    // An index stays valid when nested calls make the log grow, where a reference might not.
    const size_t logged = requests_.size() - 1;  // a responder may make calls of its own
    const auto failure = ScriptedFailure(CallCount());
    ServerAnswer answer = failure ? *failure : AnswerFor(request);
    requests_[logged].Refused = answer.Status == DataServiceCallStatus::Error;
    // Swapping with an empty string releases the memory, which clear need not do.
    if (!keepTexts_) std::string().swap(requests_[logged].RequestText);
    return answer;
}

std::optional<ServerAnswer> ServerDouble::ScriptedFailure(int32_t call) const {
    if (!failure_) return std::nullopt;
    // With FirstCall 3, Once hits call 3 alone; otherwise calls 3, 4 and later all fail.
    const bool hit = failure_->Mode == FailMode::Once ? call == failure_->FirstCall : call >= failure_->FirstCall;
    return hit ? std::optional<ServerAnswer>(failure_->Answer) : std::nullopt;
}

ServerAnswer ServerDouble::AnswerFor(const ReceivedRequest& request) const {
    auto found = responders_.find({request.Component, request.Method});
    if (found != responders_.end()) return found->second(request);
    ServerAnswer unknown;
    // An unregistered pair gives an error answer and does not throw, so the caller learns of it
    // through the call's status and RaiseError.
    unknown.Status = DataServiceCallStatus::Error;
    unknown.ErrorNumber = AutomationErrors::MemberNotFound;
    unknown.ErrorText = "The server has no method " + request.Method + " in " + request.Component;
    return unknown;
}
