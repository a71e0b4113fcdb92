/*
 * Swaps the process's client-library port for one on a server double while a TestServer lives, and
 * lists the requests that double received.
 */
#include "tests/support/ServerFixture.h"

#include <filesystem>

// The old port is saved before the body replaces it, so nested servers must end in reverse order.
TestServer::TestServer() : previous_(Ports().ClientLibrary) { Ports().ClientLibrary = library_; }

TestServer::~TestServer() { Ports().ClientLibrary = previous_; }

std::shared_ptr<IHXClientSession> TestServer::OpenSession() {
    auto session = library_->CreateSession();
    session->Connect();
    return session;
}

void AnswerPlainConfiguration(TestServer& server, TestPlatform& platform) {
    std::filesystem::create_directories(platform.Scratch() / "drives" / "C" / "Symbols");
    server.Answer("DwgAppConfig::GetConfiguration",
                  ServerAnswer{.ResponseText = R"(<Configuration><SymbolLibrary Path="C:\Symbols"/></Configuration>)"});
}

std::vector<std::string> RequestsSince(const ServerDouble& server, int32_t first) {
    std::vector<std::string> sent;
    const auto& requests = server.Requests();
    // With three requests, a first of 1 gives the last two; a first at or past the end gives none.
    for (size_t i = static_cast<size_t>(first); i < requests.size(); ++i) {
        const ReceivedRequest& request = requests[i];
        // A mismatch fails the test but the listing goes on.
        EXPECT_EQ(request.Component, TestServer::Component);
        sent.push_back(request.Method + (request.Asynchronous ? " async" : " waited") +
                       (request.DrawingCall ? " drawing " : " ") + request.RequestText);
    }
    return sent;
}
