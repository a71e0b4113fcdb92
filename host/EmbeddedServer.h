#pragma once
// The host program's server: the server double answering the methods the host's road calls, from
// files the host ships. It stands where the engineering database would be.

#include <memory>
#include <string>

#include "platform/clienttools/ServerDouble.h"

class EmbeddedServer {
public:
    /// A server that hands out the configuration read from the file.
    static std::shared_ptr<ServerDouble> Create(const std::string& configurationFile);
};
