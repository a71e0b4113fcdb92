#pragma once
// What passes between the library and the embedded server: one line per request (its method and
// whether the library waits for it) and one per reply (its root element and how many elements that
// holds) on the host's output, and, when a file is given, every request and reply with its XML.

#include <fstream>
#include <ostream>
#include <string>

#include "platform/clienttools/ServerDouble.h"

class ServerTranscript {
public:
    /// `fullFile` empty: no full transcript. Fails (std::runtime_error naming it) when the file
    /// cannot be written.
    ServerTranscript(std::ostream& out, const std::string& fullFile);

    void Request(const ReceivedRequest& request);
    void Reply(const ReceivedRequest& request, const ServerAnswer& answer);

private:
    std::ostream& out_;
    std::ofstream full_;
};
