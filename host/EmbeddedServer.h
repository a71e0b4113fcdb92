#pragma once
// The host program's server: the server double answering the methods the host's road calls. It
// stands where the engineering database would be: it hands out the configuration read from a file,
// serves one drawing (any reference opens it) whole or in batches, and answers a drawing's
// transaction by echoing it, each new item given a server reference of its own.

#include <memory>
#include <string>

#include "host/ServedDrawing.h"
#include "host/ServerTranscript.h"
#include "platform/clienttools/ServerDouble.h"

class EmbeddedServer {
public:
    /// Every request and reply goes through the transcript. Fails (std::runtime_error naming it)
    /// when the configuration file cannot be read.
    static std::shared_ptr<ServerDouble> Create(const std::string& configurationFile,
                                                std::shared_ptr<const ServedDrawing> drawing,
                                                std::shared_ptr<ServerTranscript> transcript);

    /// The transaction as its reply: each element inside a "Construct" that names its item by
    /// "ClientId" gets "ServerReference" beside it, numbered on from `nextReference`.
    static std::string EchoTransaction(const std::string& request, long long& nextReference);
};
