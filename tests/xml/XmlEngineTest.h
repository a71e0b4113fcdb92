#pragma once
// The fixture drawing of EngineFixture with the XML module set up on an application object that
// hands out that engine, and the client library in place for the number formatter.

#include <memory>
#include <string>
#include <vector>

#include "app/CHXDwgApp.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ServerFixture.h"
#include "xml/XML_IO.h"

class XmlEngineTest : public EngineFixture {
protected:
    XmlEngineTest() {
        application->SetRUZApplication(engine);
        application->Pump().SetInServerMessage(true);  // the readers apply what a server message says
        XML_IO::Initialise(application);
    }

    /// The context of every error reported so far, in order.
    std::vector<std::string> ReportedContexts() { return ErrorContexts(platform.Trace()); }

    TestServer server;
    std::shared_ptr<CHXDwgApp> application = std::make_shared<CHXDwgApp>();
};
