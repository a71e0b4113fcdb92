/*
 * Gives a test its own scratch folders and swaps the process-wide ports and trace sink for the
 * test's, then restores the earlier ones on destruction. Code under test reaches these through
 * Ports(), so it has to run while the object lives. Since an instance saves what it found, nested
 * ones must be destroyed in reverse order.
 */
#include "tests/support/TestPlatform.h"

#include <atomic>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {
fs::path NewScratchFolder() {
    static std::atomic<int> counter{0};
    fs::path folder = fs::temp_directory_path() /
                      ("hxtest-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // A folder left by an earlier process with the same id would otherwise leak its files into
    // this test.
    fs::remove_all(folder);
    fs::create_directories(folder / "temp");
    fs::create_directories(folder / "library");
    fs::create_directories(folder / "drives" / "C");
    return folder;
}
}  // namespace

TestPlatform::TestPlatform() : scratch_(NewScratchFolder()) {
    files_ = std::make_shared<DiskFileSystem>(
        DiskFileSystem::Options{scratch_ / "drives", scratch_ / "temp", scratch_ / "library"});
    previousSink_ = TraceLog::Instance().SetSink(trace_);
    previousPorts_ = Ports();
    Ports().FileSystem = files_;
    Ports().Guids = guids_;
    Ports().UserInterface = userInterface_;
    Ports().WindowSystem = windowSystem_;
    Ports().Registry = registry_;
    Ports().Components = components_;
    Ports().Locale = locale_;
    Ports().Clock = clock_;
    Ports().DebugOutput = debugOutput_;
}

TestPlatform::~TestPlatform() {
    Ports() = previousPorts_;
    TraceLog::Instance().SetSink(previousSink_);
    std::error_code ignored;
    fs::remove_all(scratch_, ignored);
}
