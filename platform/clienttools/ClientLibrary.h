#pragma once
// The client-library stand-in: makes sessions and global objects for the library, talks to a
// ServerDouble, and holds what waits to reach the host thread: completions of calls that were not
// waited for and the messages the server pushed. The host pumps it (DeliverPendingCompletions)
// before it raises the engine's idle event; tests pump it by hand. Installed as the client-library
// port by the host and the tests.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UserServiceInclude/clienttools/IHXClientLibrary.h"
#include "platform/clienttools/ServerDouble.h"

class ClientWorkspace;

class ClientLibrary : public IHXClientLibrary,
                      public ServerPushTarget,
                      public std::enable_shared_from_this<ClientLibrary> {
public:
    /// A client library on the server, attached to it for its pushes.
    static std::shared_ptr<ClientLibrary> Create(std::shared_ptr<ServerDouble> server);

    std::shared_ptr<IHXClientSession> CreateSession() override;
    std::shared_ptr<IHXCTGlobals> CreateGlobals() override;

    /// Delivers, in arrival order, what was waiting when called; what arrives meanwhile (a call made
    /// by a completion handler) waits for the next pump. Gives how many were delivered. An observer's
    /// failure passes to the caller; what was not yet delivered stays queued.
    int32_t DeliverPendingCompletions();
    /// Delivers the oldest waiting completion alone, so that the host can let the editor go idle
    /// after each; false when nothing waits.
    bool DeliverNextCompletion();

    /// The product name the global objects give (what the editor's title starts with).
    void SetProductName(std::string name) { productName_ = std::move(name); }
    ServerDouble& Server() { return *server_; }

    // For the sessions and calls of this library.

    /// Queues something to run on the host thread at the next pump.
    void Post(std::function<void()> delivery) { pending_.push_back(std::move(delivery)); }
    /// Queues a pushed message for each session that takes it.
    void Push(const ServerPush& push) override;

private:
    explicit ClientLibrary(std::shared_ptr<ServerDouble> server) : server_(std::move(server)) {}

    std::shared_ptr<ServerDouble> server_;
    std::deque<std::function<void()>> pending_;
    std::vector<std::weak_ptr<ClientWorkspace>> sessions_;
    std::string productName_ = "Velmor Plantwork";
};
