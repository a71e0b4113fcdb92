#include "tests/support/ServerFixture.h"

#include <filesystem>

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
