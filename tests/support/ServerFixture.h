#pragma once
// The client library on a server double, installed as the client-library port on top of the
// platform every test runs in. Tests script the server, pump the client library by hand (as the host
// does before each idle event) and read the requests the server received. Put back when the test ends.

#include <memory>
#include <string>
#include <vector>

#include "UserServiceInclude/ports/PlatformPorts.h"
#include "platform/clienttools/ClientLibrary.h"
#include "platform/clienttools/ServerDouble.h"
#include "tests/support/TestPlatform.h"

class TestServer {
public:
    /// The server component every call of the library names.
    static constexpr const char* Component = "HXDBPFDSvcs.Main";

    TestServer();
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    ServerDouble& Server() { return *server_; }
    ClientLibrary& Library() { return *library_; }

    /// Answers every call of the method of the library's component.
    void Answer(const std::string& method, ServerAnswer answer) {
        server_->Answer(Component, method, std::move(answer));
    }
    /// Delivers the pending completions and server messages; gives how many.
    int32_t Pump() { return library_->DeliverPendingCompletions(); }
    /// A new session of the client library, opened.
    std::shared_ptr<IHXClientSession> OpenSession();

private:
    std::shared_ptr<ServerDouble> server_ = std::make_shared<ServerDouble>();
    std::shared_ptr<ClientLibrary> library_ = ClientLibrary::Create(server_);
    std::shared_ptr<IHXClientLibrary> previous_;
};

/// A test with the platform and the server in place.
class ServerTest : public PlatformTest {
protected:
    TestServer server;
};

/// Answers the logon configuration with a symbol library at C:\Symbols, which it makes on the
/// platform's drive, so that opening a session on the server double gives no warning.
void AnswerPlainConfiguration(TestServer& server, TestPlatform& platform);

/// The requests the server received from call number `first` on, each as its method, "async" or
/// "waited", "drawing" for a drawing call, and the request text; each must name the library's
/// component.
std::vector<std::string> RequestsSince(const ServerDouble& server, int32_t first);
