#pragma once
// How the library sets up a call to the server: a new data-service call of the session or the
// workspace, addressed to the server component and a method, with the caller's request, sent
// waited or not. The configuration, the stockpile, the pipe browser, the object selection, the
// drawing requests and the document transactions build their calls here. The builder owns the call
// until the caller takes it; each step is one setting, so every caller keeps the order it sets its
// call up in (some mark the route before the address, some after the request).
//
//   ServerCallBuilder(session, "CWsConfiguration").To("DwgAppConfig::GetConfiguration")
//       .DrawingCall(false).Request(writeRequest).Execute(ServerCallBuilder::Execution::Waited);
//
// Failures of the client library pass to the caller unchanged.

#include <functional>
#include <memory>
#include <string>

#include "UserServiceInclude/library/IHXWorkspace.h"

class ServerCallBuilder {
public:
    enum class Execution { Waited, NotWaited };
    using RequestSteps = std::function<void(IHXDataServiceCall&)>;

    /// Makes a new call of the session; fails with 91 raised from `source` when it gives none.
    ServerCallBuilder(IHXWorkspace& session, const char* source);

    /// Addresses the call: the server component, then the method ("Area::Operation").
    ServerCallBuilder& To(const std::string& method);
    /// Whether the call ends through the session's drawing-call event rather than its own.
    ServerCallBuilder& DrawingCall(bool drawingCall);
    /// Runs the caller's steps on the call: its request, or anything else it sets.
    ServerCallBuilder& Request(const RequestSteps& steps);
    /// Sends the call and gives it back: ended when waited, Executing otherwise.
    std::shared_ptr<IHXDataServiceCall> Execute(Execution execution);
    /// Sends a call set up earlier (from Call(), or by the pipe browser's protocol): the one way a
    /// call is sent, so that waiting is always said by name.
    static void Execute(IHXDataServiceCall& call, Execution execution);
    /// The call as set up so far, not sent; the caller sends it later.
    std::shared_ptr<IHXDataServiceCall> Call() const { return call_; }

private:
    std::shared_ptr<IHXDataServiceCall> call_;
};
