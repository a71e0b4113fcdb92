/*
 * Installs the host's implementations in the process-wide ports and trace log, and clears them on
 * destruction. Because that state is shared, two HostPlatform objects must not overlap: the second
 * would replace the first's ports, and the first to go would clear them for both.
 */
#include "host/HostPlatform.h"

#include <unistd.h>

#include "UserServiceInclude/ports/PlatformPorts.h"
#include "platform/os/DiskFileSystem.h"
#include "platform/os/RandomGuidSource.h"
#include "platform/os/SystemClock.h"
#include "platform/os/SystemLocale.h"
#include "platform/registry/InMemoryRegistry.h"
#include "platform/ui/WindowSystem.h"

namespace fs = std::filesystem;

// The trace as the host prints it, counting the errors reported: a run that reported one did not
// apply everything the server sent.
class CountingTraceSink : public TraceSink {
public:
    explicit CountingTraceSink(std::ostream& out) : printing_(out) {}
    void Write(const TraceRecord& record) override {
        // Only records of kind Error count, but every record is printed.
        if (record.RecordKind == TraceRecord::Kind::Error) ++errors_;
        printing_.Write(record);
    }
    int32_t Errors() const { return errors_; }

private:
    PrintingTraceSink printing_;
    int32_t errors_ = 0;
};

// The process id in the folder's name keeps hosts running side by side apart: process 4711 works
// in `hxhost-4711`.
HostPlatform::HostPlatform(const HostOptions& options, std::ostream& out, std::ostream& trace,
                           std::shared_ptr<ClientLibrary> library)
    : temporary_(fs::temp_directory_path() / ("hxhost-" + std::to_string(::getpid()))),
      library_(std::move(library)),
      trace_(std::make_shared<CountingTraceSink>(trace)) {
    fs::create_directories(temporary_);
    Ports().FileSystem = std::make_shared<DiskFileSystem>(
        DiskFileSystem::Options{temporary_ / "drives", temporary_, fs::absolute(options.DataFolder)});
    Ports().Guids = std::make_shared<RandomGuidSource>();
    // Also kept as a member, since the counts of dialogs and messages are read from it.
    Ports().UserInterface = userInterface_ = std::make_shared<HostUserInterface>(out, options);
    Ports().WindowSystem = std::make_shared<ConsoleWindowSystem>();
    Ports().Registry = std::make_shared<InMemoryRegistry>();
    Ports().Components = components_ = std::make_shared<OutsideComponents>();
    components_->KeepFieldCalls(false);  // the log would hold every text box of every drawing opened
    Ports().Locale = std::make_shared<ConfiguredSystemLocale>();
    Ports().Clock = std::make_shared<LocalSystemClock>();
    Ports().ClientLibrary = library_;
    TraceLog::Instance().SetSink(trace_);
}

// The ports are emptied before the folder they work in is removed. The error code keeps a failed
// removal from throwing out of the destructor.
HostPlatform::~HostPlatform() {
    TraceLog::Instance().SetSink(nullptr);
    Ports() = PlatformPorts{};
    std::error_code ignored;
    fs::remove_all(temporary_, ignored);
}

int32_t HostPlatform::ReportedErrors() const { return trace_->Errors(); }
