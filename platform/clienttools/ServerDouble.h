#pragma once
// The server behind the client-library stand-in, in process. Tests (and the host's in-memory server)
// script it: an answer per server component and method, whether Connect is accepted, which call
// fails; and read it: every request it received, in order, and how many calls it counted. It pushes
// server messages to the open sessions through the client library attached to it.
//
//   server.Answer("HXDBPFDSvcs.Main", "DwgAppStockpile::ListViews", {.ResponseText = "<Views/>"});
//   server.FailCall(2, {.Status = DataServiceCallStatus::Error, .ErrorNumber = 1, .ErrorText = "down"});
//
// Calls are numbered from 1 in the order Execute sends them, waited or not, so a scenario can be run
// again with each of its calls failing in turn.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "UserServiceInclude/clienttools/IHXDataServiceCall.h"
#include "foundation/automation/AutomationObject.h"

/// What the server answers to one call.
struct ServerAnswer {
    std::string ResponseText{};
    /// How the call ends: Completed, or Error (RaiseError then raises the number and text below).
    DataServiceCallStatus Status = DataServiceCallStatus::Completed;
    /// A waited call returns with this status (NotStarted or Executing) instead, as when the answer
    /// did not come in time; it then has no response.
    std::optional<DataServiceCallStatus> WaitedStatus{};
    int32_t ErrorNumber = 0;
    std::string ErrorText{};
};

/// One request as the server received it.
struct ReceivedRequest {
    std::string Component;
    std::string Method;
    bool DrawingCall = false;
    std::string RequestText;
    bool Asynchronous = false;  ///< executed without waiting
    /// Set by the server once it answered: the call ended with an error (a scripted failure, an
    /// error answer or a method it does not know), so nothing of the request was taken.
    bool Refused = false;
};

/// What a session sends when it connects.
struct ConnectAttempt {
    std::string UserName;
    std::string Password;
    std::string Workspace;
    std::string BusinessServer;
    std::string Application;
};

/// A message the server pushes to the open sessions.
struct ServerPush {
    enum class Kind { Update, ErrorMessage, StatusMessage, TraceMessage, WarningMessage, KBDialogRequest };
    Kind MessageKind = Kind::Update;
    std::string Text;  ///< the message, or the first text of an update
    std::string Xml;   ///< the second text of an update
    ObjectPtr Object;  ///< the object of a dialog request
};

/// Where the server's pushes go: the client library attached to it.
class ServerPushTarget {
public:
    virtual ~ServerPushTarget() = default;
    virtual void Push(const ServerPush& push) = 0;
};

/// Whether a scripted failure hits one call or every call from then on.
enum class FailMode { Once, FromThenOn };

class ServerDouble {
public:
    using Responder = std::function<ServerAnswer(const ReceivedRequest&)>;

    /// Answers every call of the method with the same answer, replacing an earlier one. A method
    /// without an answer ends its calls with Error, number 438.
    void Answer(const std::string& component, const std::string& method, ServerAnswer answer);
    /// Answers every call of the method with what the responder makes of the request.
    void Answer(const std::string& component, const std::string& method, Responder responder);
    /// Ends the call numbered `call` (from 1), or every call from it on, with the failure given
    /// instead of its answer; the failure has no response text. Replaces an earlier rule.
    void FailCall(int32_t call, ServerAnswer failure, FailMode mode = FailMode::Once);
    /// Refuses the next Connect, or every one from now on, with the error given.
    void RefuseConnect(int32_t number, std::string text, FailMode mode = FailMode::FromThenOn);
    void AcceptConnect() { refusal_.reset(); }

    /// Pushes an update (first text, XML) to every open session that has notifications on.
    void PushUpdate(std::string text, std::string xml);
    /// Pushes any message to the open sessions (updates only to those with notifications on).
    void Push(const ServerPush& push);

    /// Every request received, in order, each marked when it was refused.
    const std::vector<ReceivedRequest>& Requests() const { return requests_; }
    /// Whether the log keeps each request's text (the default) or only its call: a long run that
    /// sends whole drawings then does not grow on them.
    void KeepRequestTexts(bool keep) { keepTexts_ = keep; }
    /// How many calls were received (the number of the last one).
    int32_t CallCount() const { return static_cast<int32_t>(requests_.size()); }
    const std::vector<ConnectAttempt>& ConnectAttempts() const { return connects_; }

    // The client library's side.

    /// Opens a session: gives its new session id, or fails with the scripted refusal.
    std::string Connect(const ConnectAttempt& attempt);
    /// Counts and records a call and gives its answer.
    ServerAnswer Receive(const ReceivedRequest& request);
    /// Where pushes go; a target that has gone receives nothing.
    void SetPushTarget(std::weak_ptr<ServerPushTarget> target) { pushTarget_ = std::move(target); }

private:
    struct Failure {
        int32_t FirstCall = 0;
        FailMode Mode = FailMode::Once;
        ServerAnswer Answer;
    };
    struct Refusal {
        int32_t Number = 0;
        std::string Text;
        FailMode Mode = FailMode::FromThenOn;
    };

    ServerAnswer AnswerFor(const ReceivedRequest& request) const;
    /// The scripted failure that hits call number `call`, if any.
    std::optional<ServerAnswer> ScriptedFailure(int32_t call) const;

    std::map<std::pair<std::string, std::string>, Responder> responders_;  // (component, method)
    std::optional<Failure> failure_;
    std::optional<Refusal> refusal_;
    std::vector<ReceivedRequest> requests_;
    bool keepTexts_ = true;
    std::vector<ConnectAttempt> connects_;
    int32_t sessionsOpened_ = 0;
    std::weak_ptr<ServerPushTarget> pushTarget_;
};
