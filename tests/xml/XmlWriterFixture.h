#pragma once
// The drawing of EngineFixture with the rest of what the XML writers reach: a server double, an
// open workspace whose symbol library is "C:\Symbols", and the application object over both,
// published to the engine as its dbserver and handed to XML_IO. The application's factory makes
// test item proxies for equipment items and connectors. `root` is the root element of a new
// XML document (`xml`), for the writers to write into.

#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/EngineFixture.h"
#include "tests/support/ServerFixture.h"
#include "tests/support/WatchedApplication.h"
#include "workspace/CHXDwgWorkspace.h"
#include "xml/XML_IO.h"
#include "xml/XmlDom.h"

class XmlWriterTest : public EngineFixture {
protected:
    XmlWriterTest() {
        std::filesystem::create_directories(platform.Scratch() / "drives" / "C" / "Symbols");
        Connect(R"(<Configuration><SymbolLibrary Path="C:\Symbols"/></Configuration>)");
        watch->workspace = workspace->AsIHXWorkspace();
        watch->itemProxyTypes = {ProxyTypes::EquipmentItem, ProxyTypes::Connector};
        engine->SetDbserver(application);
        XML_IO::Initialise(application);
    }

    /// Opens the workspace (again) with that configuration reply.
    void Connect(const std::string& configuration) {
        workspace->Close();
        server.Answer("DwgAppConfig::GetConfiguration", ServerAnswer{.ResponseText = configuration});
        workspace->Connect();
    }

    /// A symbol placed with its origin at (x, y) from a definition said to come from `path`: the
    /// parameters Diameter 2.5 and Length 10, the members Body (a line from (0, 0) to (10, 0)) and
    /// Tip (a point at (12, 0)).
    std::shared_ptr<EngineSymbol> PlaceSymbol(const std::string& path, double x = 0, double y = 0) {
        auto symbol = std::static_pointer_cast<EngineSymbol>(sheet->Add(ruzSymbol2d));
        symbol->Load(ParseSymbolDefinition(kPumpDefinition, "pump.sym"), path, {x, y});
        return symbol;
    }

    /// The `Style` every new drawing object of the engine writes: its own copy of "Normal".
    static constexpr const char* kNormalStyle =
        R"(<Style StyleName="Normal"><Colour Value="0"/><Width Value="0"/><LineStyle Name="Continuous"/></Style>)";

    /// The definition PlaceSymbol places, as the text of a definition file.
    static constexpr const char* kPumpDefinition =
        "RUZ symbol 1\n"
        "name \"Pump\"\n"
        "parameter \"Diameter\" 2.5\n"
        "parameter \"Length\" 10\n"
        "member line \"Body\" 0 0 10 0\n"
        "member point \"Tip\" 12 0\n";

    /// The first error context reported, or "" when none was.
    std::string FirstErrorContext() {
        const auto errors = platform.Trace().Errors();
        return errors.empty() ? "" : errors.front().Context;
    }

    TestServer server;
    std::shared_ptr<CHXDwgWorkspace> workspace = CHXDwgWorkspace::Create();
    std::shared_ptr<ApplicationWatch> watch = std::make_shared<ApplicationWatch>();
    std::shared_ptr<CHXDwgApp> application = MakeWatchedApplication(watch);
    XmlDocumentPtr xml = NewXmlDocument();
    pugi::xml_node root = xml->append_child("Root");
};
