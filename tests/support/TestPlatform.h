#pragma once
// The environment every test runs the library in: a recording trace sink, a scripted user
// interface, a fixed window system, scripted GUIDs, an empty in-memory registry, the outside
// components, a United States English locale, a fixed clock, a recording debugger output and the
// disk file system inside a scratch folder of its own (temporary folder, library folder and drive
// root below it). Everything is put back when the test ends.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UserServiceInclude/ports/PlatformPorts.h"
#include "platform/components/OutsideComponents.h"
#include "platform/os/DiskFileSystem.h"
#include "platform/os/RandomGuidSource.h"
#include "platform/os/SystemClock.h"
#include "platform/os/SystemLocale.h"
#include "platform/os/RecordingDebugOutput.h"
#include "platform/registry/InMemoryRegistry.h"
#include "foundation/trace/TraceLog.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "platform/ui/WindowSystem.h"

class TestPlatform {
public:
    TestPlatform();
    ~TestPlatform();
    TestPlatform(const TestPlatform&) = delete;
    TestPlatform& operator=(const TestPlatform&) = delete;

    RecordingTraceSink& Trace() { return *trace_; }
    ScriptedUserInterface& UserInterface() { return *userInterface_; }
    FixedWindowSystem& WindowSystem() { return *windowSystem_; }
    ScriptedGuidSource& Guids() { return *guids_; }
    DiskFileSystem& Files() { return *files_; }
    InMemoryRegistry& Registry() { return *registry_; }
    OutsideComponents& Components() { return *components_; }
    ConfiguredSystemLocale& Locale() { return *locale_; }
    FixedSystemClock& Clock() { return *clock_; }
    RecordingDebugOutput& DebugOutput() { return *debugOutput_; }

    /// The scratch folder on the disk, and the disk path of the system temporary folder inside it.
    const std::filesystem::path& Scratch() const { return scratch_; }
    std::filesystem::path TemporaryFolder() const { return scratch_ / "temp"; }

private:
    std::filesystem::path scratch_;
    std::shared_ptr<RecordingTraceSink> trace_ = std::make_shared<RecordingTraceSink>();
    std::shared_ptr<ScriptedUserInterface> userInterface_ = std::make_shared<ScriptedUserInterface>();
    std::shared_ptr<FixedWindowSystem> windowSystem_ = std::make_shared<FixedWindowSystem>();
    std::shared_ptr<ScriptedGuidSource> guids_ = std::make_shared<ScriptedGuidSource>();
    std::shared_ptr<DiskFileSystem> files_;
    std::shared_ptr<InMemoryRegistry> registry_ = std::make_shared<InMemoryRegistry>();
    std::shared_ptr<OutsideComponents> components_ = std::make_shared<OutsideComponents>();
    std::shared_ptr<ConfiguredSystemLocale> locale_ = std::make_shared<ConfiguredSystemLocale>();
    std::shared_ptr<FixedSystemClock> clock_ = std::make_shared<FixedSystemClock>();
    std::shared_ptr<RecordingDebugOutput> debugOutput_ = std::make_shared<RecordingDebugOutput>();
    std::shared_ptr<TraceSink> previousSink_;
    PlatformPorts previousPorts_;
};

/// The context of every error reported to the sink so far, in order.
inline std::vector<std::string> ErrorContexts(const RecordingTraceSink& trace) {
    std::vector<std::string> contexts;
    for (const auto& error : trace.Errors()) contexts.push_back(error.Context);
    return contexts;
}

/// A test with the platform above in place.
class PlatformTest : public ::testing::Test {
protected:
    TestPlatform platform;
};
