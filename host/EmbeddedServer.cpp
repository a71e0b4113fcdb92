#include "host/EmbeddedServer.h"

#include "UserServiceInclude/HXNames.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

std::shared_ptr<ServerDouble> EmbeddedServer::Create(const std::string& configurationFile, const std::string& dataFolder) {
    auto server = std::make_shared<ServerDouble>();
    ServerAnswer configuration;
    configuration.ResponseText = ReadFile(configurationFile);
    server->Answer(HXNames::ServerComponent, "DwgAppConfig::GetConfiguration", configuration);
    server->Answer(HXNames::ServerComponent, "DwgAppDiagram::Open", {.ResponseText = ReadFile(dataFolder + "/drawing.xml")});
    server->Answer(HXNames::ServerComponent, "DwgAppDiagram::Close", ServerAnswer{});
    return server;
}
