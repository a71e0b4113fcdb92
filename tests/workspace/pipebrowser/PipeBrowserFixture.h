#pragma once
// What every pipe-browser test stands on: the engine drawing of EngineFixture, an open session on
// the server double through a workspace, and an application object on that engine and workspace.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"
#include "tests/support/ServerFixture.h"
#include "tests/support/WatchedApplication.h"
#include "workspace/CHXDwgWorkspace.h"
#include "xml/XML_IO.h"

class PipeBrowserFixture : public EngineFixture {
protected:
    void SetUp() override {
        XML_IO::Initialise(nullptr);
        AnswerPlainConfiguration(server, platform);
        workspace->Connect();
        app->SetRUZApplication(engine);
        watch->workspace = workspace;
    }

    // Scripts the reply to "DwgAppPipeBrowser::" + operation.
    void Answer(const std::string& operation, const std::string& reply) {
        server.Answer("DwgAppPipeBrowser::" + operation, {.ResponseText = reply});
    }

    std::vector<std::string> ErrorContexts() {
        std::vector<std::string> contexts;
        for (const auto& error : platform.Trace().Errors()) contexts.push_back(error.Context);
        return contexts;
    }

    TestServer server;
    std::shared_ptr<CHXDwgWorkspace> workspace = CHXDwgWorkspace::Create();
    std::shared_ptr<ApplicationWatch> watch = std::make_shared<ApplicationWatch>();
    std::shared_ptr<CHXDwgApp> app = MakeWatchedApplication(watch);
};
