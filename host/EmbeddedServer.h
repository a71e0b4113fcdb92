#pragma once
// The host program's server: the server double answering the methods the host's road calls, from
// files the host ships. It stands where the engineering database would be.

#include <memory>
#include <string>

#include "platform/clienttools/ServerDouble.h"

class EmbeddedServer {
public:
    /// A server that hands out the configuration read from the file, and opens and closes the one
    /// drawing kept as "drawing.xml" in the data folder (any reference opens it).
    static std::shared_ptr<ServerDouble> Create(const std::string& configurationFile, const std::string& dataFolder);
};
