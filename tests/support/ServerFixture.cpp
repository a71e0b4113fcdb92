#include "tests/support/ServerFixture.h"

TestServer::TestServer() : previous_(Ports().ClientLibrary) { Ports().ClientLibrary = library_; }

TestServer::~TestServer() { Ports().ClientLibrary = previous_; }

std::shared_ptr<IHXClientSession> TestServer::OpenSession() {
    auto session = library_->CreateSession();
    session->Connect();
    return session;
}
