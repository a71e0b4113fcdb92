#pragma once
// The machine the benchmarks run the library on: the ports the host installs (disk file system in a
// scratch folder whose symbol library holds the host's symbol files, the machine's clocks, an in-memory registry, a user interface that answers every
// box at once) and the client library over the host's embedded server, serving one generated
// drawing, its transcript dropped (a transaction gets an empty change back). Trace lines are counted, not kept, so that a long run does not
// grow on them. One platform per benchmark run; everything is put back when it goes.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/CHXDwgApp.h"
#include "bench/support/WaitMeasuringClock.h"
#include "foundation/trace/TraceLog.h"
#include "platform/clienttools/ClientLibrary.h"
#include "platform/clienttools/ServerDouble.h"
#include "platform/engine/EngineApplication.h"

class GeneratedDrawing;

class CountingTraceSink : public TraceSink {
public:
    void Write(const TraceRecord& record) override {
        if (record.RecordKind == TraceRecord::Kind::Error) ++errors_;
    }
    bool KeepsTraces() const override { return false; }
    /// Errors reported since the last call; starts counting again.
    int64_t TakeErrors() {
        const int64_t errors = errors_;
        errors_ = 0;
        return errors;
    }

private:
    int64_t errors_ = 0;
};

class BenchPlatform {
public:
    explicit BenchPlatform(const GeneratedDrawing& drawing);
    ~BenchPlatform();
    BenchPlatform(const BenchPlatform&) = delete;
    BenchPlatform& operator=(const BenchPlatform&) = delete;

    ServerDouble& Server() { return *server_; }
    ClientLibrary& Library() { return *library_; }
    WaitMeasuringClock& Clock() { return *clock_; }
    CountingTraceSink& Trace() { return *trace_; }
    /// The items written (an "AnnotationElement" each, parts included) in the transactions sent
    /// since the last call; starts counting again.
    int64_t TakeElementsSent();

private:
    std::filesystem::path scratch_;
    std::shared_ptr<ServerDouble> server_;
    std::shared_ptr<ClientLibrary> library_;
    std::shared_ptr<WaitMeasuringClock> clock_ = std::make_shared<WaitMeasuringClock>();
    std::shared_ptr<CountingTraceSink> trace_ = std::make_shared<CountingTraceSink>();
    std::vector<std::string> transactions_;  ///< the requests sent since TakeElementsSent
};

/// The editor with the library started in it and logged on as an author; it quits when it goes.
class BenchEditor {
public:
    explicit BenchEditor(BenchPlatform& platform);
    ~BenchEditor();
    BenchEditor(const BenchEditor&) = delete;
    BenchEditor& operator=(const BenchEditor&) = delete;

    /// The host's pump and idle event: completions and pushes delivered, then the idle event.
    /// Gives how many completions and pushes were delivered.
    int32_t Idle();
    /// Opens the drawing in batches and raises idle events until the drawing's map names every item.
    /// False when the idle loop stopped making progress first.
    bool OpenInBatches(const GeneratedDrawing& drawing);
    /// The sheet of the generated drawing once it is open; nothing before.
    std::shared_ptr<IRuzSheet> DrawingSheet();

    EngineApplication& Engine() { return *engine_; }
    CHXDwgApp& Application() { return *application_; }

private:
    BenchPlatform& platform_;
    std::shared_ptr<EngineApplication> engine_ = EngineApplication::Create();
    std::shared_ptr<CHXDwgApp> application_;
};
