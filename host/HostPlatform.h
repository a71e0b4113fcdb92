#pragma once
// The machine the host's library runs on: every platform port installed for the whole run (files
// under a temporary folder of the run, the console user interface, the outside components, an
// in-memory registry, the local clock and locale, the client library given) and put back at the
// end; the trace printed, counting the errors reported, since a run that reported one did not
// apply everything the server sent.

#include <filesystem>
#include <memory>
#include <ostream>

#include "foundation/trace/TraceLog.h"
#include "host/HostOptions.h"
#include "host/HostUserInterface.h"
#include "platform/clienttools/ClientLibrary.h"
#include "platform/components/OutsideComponents.h"

class CountingTraceSink;

class HostPlatform {
public:
    HostPlatform(const HostOptions& options, std::ostream& out, std::ostream& trace, std::shared_ptr<ClientLibrary> library);
    ~HostPlatform();
    HostPlatform(const HostPlatform&) = delete;
    HostPlatform& operator=(const HostPlatform&) = delete;

    ClientLibrary& Library() { return *library_; }
    int32_t ReportedErrors() const;
    size_t DialogsShown() const { return userInterface_->FormsShown(); }
    size_t MessagesShown() const { return userInterface_->MessagesShown(); }
    OutsideComponents& Components() { return *components_; }

private:
    std::filesystem::path temporary_;
    std::shared_ptr<HostUserInterface> userInterface_;
    std::shared_ptr<OutsideComponents> components_;
    std::shared_ptr<ClientLibrary> library_;
    std::shared_ptr<CountingTraceSink> trace_;
};
