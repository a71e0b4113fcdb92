// The main road's benchmarks: opening a drawing in batches, applying a server "ModifyDoc", committing
// the user's queued edits, and pugixml parsing the very texts the first two feed in, all in one run so
// that the ratios hold on a noisy machine. Each drives the library through the engine and the client
// library as the editor does, against the host's embedded server; nothing goes around it. `./run
// bench` prints the table at the end.

#include <chrono>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include "bench/support/BenchPlatform.h"
#include "bench/support/CrowdedDrawing.h"
#include "bench/support/DrawingGenerator.h"
#include "bench/support/ScalingTable.h"
#include "platform/os/AllocatorSettings.h"
#include "platform/os/ThrownExceptions.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

double HeapInUse() { return static_cast<double>(AllocatorSettings::HeapBytesInUse()); }

// The size a benchmark runs at: its items.
int32_t Size(const benchmark::State& state) { return static_cast<int32_t>(state.range(0)); }

struct Measures {
    double WaitSeconds = 0;
    double CommitSeconds = 0;
    int64_t Errors = 0;
    double HeapBytes = 0;  ///< what the run added to the heap in use
    double EngineCalls = 0;  ///< engine calls the library made, summed over the iterations
    int64_t Throws = 0;  ///< C++ exceptions thrown, summed over the iterations
    int64_t ElementsSent = 0;  ///< items written in the transactions sent, summed over the iterations
};

// The exceptions thrown since the object was made.
class ThrowsWhile {
public:
    ThrowsWhile() : before_(ThrownExceptions::Count()) {}
    int64_t Thrown() const { return ThrownExceptions::Count() - before_; }

private:
    int64_t before_;
};

void SetCounters(benchmark::State& state, int64_t items, const Measures& measures) {
    using benchmark::Counter;
    state.counters["N"] = Counter(static_cast<double>(items));
    state.counters["wait_s"] = Counter(measures.WaitSeconds, Counter::kAvgIterations);
    state.counters["commit_s"] = Counter(measures.CommitSeconds, Counter::kAvgIterations);
    state.counters["errors"] = Counter(static_cast<double>(measures.Errors), Counter::kAvgIterations);
    state.counters["throws"] = Counter(static_cast<double>(measures.Throws), Counter::kAvgIterations);
    if (measures.ElementsSent > 0)
        state.counters["elements"] = Counter(static_cast<double>(measures.ElementsSent), Counter::kAvgIterations);
    state.counters["heap_B"] = Counter(measures.HeapBytes / static_cast<double>(items));
    state.counters["calls"] = Counter(measures.EngineCalls / static_cast<double>(items), Counter::kAvgIterations);
    state.counters["rss_B"] = Counter(static_cast<double>(AllocatorSettings::ResidentBytes()) / static_cast<double>(items));
    state.SetItemsProcessed(state.iterations() * items);
}

// Each iteration logs on afresh and opens the drawing in batches of 50 into an empty editor; the
// heap counter is what the open drawing holds.
void OpenDrawing(benchmark::State& state, const GeneratedDrawing& drawing) {
    BenchPlatform platform(drawing);
    Measures measures;
    for (auto _ : state) {
        state.PauseTiming();
        const double before = HeapInUse();
        auto editor = std::make_unique<BenchEditor>(platform);
        platform.Clock().TakeWaitedSeconds();
        platform.Trace().TakeErrors();
        const int64_t callsBefore = editor->Engine().Calls().Count();
        state.ResumeTiming();
        const ThrowsWhile opening;
        if (!editor->OpenInBatches(drawing)) state.SkipWithError("the drawing did not open completely");
        measures.Throws += opening.Thrown();
        state.PauseTiming();
        measures.EngineCalls += static_cast<double>(editor->Engine().Calls().Count() - callsBefore);
        measures.WaitSeconds += platform.Clock().TakeWaitedSeconds();
        measures.Errors += platform.Trace().TakeErrors();
        measures.HeapBytes = HeapInUse() - before;
        editor.reset();
        state.ResumeTiming();
    }
    SetCounters(state, drawing.Items(), measures);
}

void Open(benchmark::State& state) { OpenDrawing(state, GeneratedDrawing(Size(state))); }

// The drawing is open; each iteration the server moves every item of it in one message, off and
// back in turn. The heap counter is what the drawing and the run hold at the end.
void Modify(benchmark::State& state) {
    const GeneratedDrawing drawing(Size(state));
    const std::string modifies[2] = {drawing.ModifyDoc(0), drawing.ModifyDoc(1)};
    BenchPlatform platform(drawing);
    const double before = HeapInUse();
    BenchEditor editor(platform);
    if (!editor.OpenInBatches(drawing)) return state.SkipWithError("the drawing did not open completely");
    platform.Clock().TakeWaitedSeconds();
    platform.Trace().TakeErrors();
    int32_t message = 0;
    const int64_t callsBefore = editor.Engine().Calls().Count();
    const ThrowsWhile modifying;
    for (auto _ : state) {
        platform.Server().PushUpdate("update", modifies[message++ % 2]);
        editor.Idle();
    }
    Measures measures;
    measures.Throws = modifying.Thrown();
    measures.EngineCalls = static_cast<double>(editor.Engine().Calls().Count() - callsBefore);
    measures.WaitSeconds = platform.Clock().TakeWaitedSeconds();
    measures.Errors = platform.Trace().TakeErrors();
    measures.HeapBytes = HeapInUse() - before;
    SetCounters(state, drawing.Items(), measures);
}

// The drawing is open; each iteration the user moves every item (the engine tells the library of
// each) and the queue goes to the server as one "ModifyDoc".
void Commit(benchmark::State& state) {
    const GeneratedDrawing drawing(Size(state));
    BenchPlatform platform(drawing);
    const double before = HeapInUse();
    BenchEditor editor(platform);
    if (!editor.OpenInBatches(drawing)) return state.SkipWithError("the drawing did not open completely");
    std::vector<std::shared_ptr<IRuzGraphic>> items;
    const auto objects = editor.DrawingSheet()->DrawingObjects();
    for (int32_t position = 1; position <= objects->Count(); ++position)
        items.push_back(RuzAs<IRuzGraphic>(objects->Item(position)));
    auto shift = editor.Engine().GeometryServices()->CreateTransform();
    platform.Trace().TakeErrors();
    double committing = 0;
    double calls = 0;
    int32_t pass = 0;
    int64_t elements = 0;
    const ThrowsWhile editing;  // the user's moves, their commit and the replies alike
    for (auto _ : state) {
        shift->SetTranslation(pass % 2 ? -1.0 : 1.0, 0.0);
        ++pass;
        for (const auto& item : items) item->Transform(shift);
        const auto start = Clock::now();
        const int64_t callsBefore = editor.Engine().Calls().Count();
        editor.Application().ProcessEvents();
        calls += static_cast<double>(editor.Engine().Calls().Count() - callsBefore);
        committing += Seconds(Clock::now() - start);
        state.PauseTiming();
        editor.Idle();  // the server's replies, applied as the editor waits
        elements += platform.TakeElementsSent();
        state.ResumeTiming();
    }
    Measures measures;
    measures.CommitSeconds = committing;
    measures.EngineCalls = calls;
    measures.Throws = editing.Thrown();
    measures.ElementsSent = elements;
    measures.Errors = platform.Trace().TakeErrors();
    measures.HeapBytes = HeapInUse() - before;
    SetCounters(state, drawing.Items(), measures);
}

// One text parsed as the library's reader parses it: a function of its own, never inlined, so that
// `./run callgrind` can count the parse alone.
[[gnu::noinline]] void ParseText(const std::string& text) {
    pugi::xml_document document;
    benchmark::DoNotOptimize(document.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata));
}

void ParseTexts(benchmark::State& state, std::span<const std::string> texts, int32_t items) {
    for (auto _ : state)
        for (const std::string& text : texts) ParseText(text);
    SetCounters(state, items, Measures{});
}

// The server's answers to the batched open, made before the timing starts (their making is the
// open's cost, not the parse's); the drawing goes once they are made.
void ParseBatches(benchmark::State& state, int32_t items, DrawingKind kind) {
    const std::vector<std::string> batches = GeneratedDrawing(items, kind).Batches();
    ParseTexts(state, batches, items);
}

void ParseOpen(benchmark::State& state) { ParseBatches(state, Size(state), DrawingKind::Mix); }

void ParseModify(benchmark::State& state) {
    const std::string text = GeneratedDrawing(Size(state)).ModifyDoc(0);
    ParseTexts(state, {&text, 1}, Size(state));
}

// Sizes of the drawings opened and changed, and of the edit queues committed.
void DrawingSizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(1000)->Arg(10000)->Arg(50000)->UseRealTime()->Unit(benchmark::kMillisecond);
}
void QueueSizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(100)->Arg(1000)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(ParseOpen)->Apply(DrawingSizes);
BENCHMARK(Open)->Apply(DrawingSizes);
BENCHMARK(ParseModify)->Apply(DrawingSizes);
BENCHMARK(Modify)->Apply(DrawingSizes);
BENCHMARK(Commit)->Apply(QueueSizes);

// The open of each kind alone, at one size: where the mix's cost lies.
constexpr int32_t kBreakdownSize = 10000;
const std::pair<const char*, DrawingKind> kKinds[] = {{"Graphics", DrawingKind::Graphics},
                                                       {"Equipment", DrawingKind::Equipment},
                                                       {"Pipes", DrawingKind::Pipes},
                                                       {"Labels", DrawingKind::Labels}};

void RegisterBreakdown() {
    for (const auto& [name, kind] : kKinds) {
        const DrawingKind of = kind;
        benchmark::RegisterBenchmark((std::string("ParseOpen.") + name).c_str(), [of](benchmark::State& state) {
            ParseBatches(state, kBreakdownSize, of);
        })->UseRealTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("Open.") + name).c_str(), [of](benchmark::State& state) {
            OpenDrawing(state, GeneratedDrawing(kBreakdownSize, of));
        })->UseRealTime()->Unit(benchmark::kMillisecond);
    }
}

// The demo drawing with one item crowded, at 1,000 and at a large count: the cost per leader,
// connect point or hung label must stay as it is at 1,000.
struct CrowdRow {
    const char* Name;
    Crowd Of;
    int32_t Large;
};
constexpr CrowdRow kCrowds[] = {{"Leaders", Crowd::Leaders, 100000},
                                {"ConnectPoints", Crowd::ConnectPoints, 10000},
                                {"HungLabels", Crowd::HungLabels, 10000}};

void RegisterCrowds() {
    for (const CrowdRow& row : kCrowds) {
        const Crowd of = row.Of;
        const std::string name = std::string("Open.Crowded") + row.Name;
        benchmark::RegisterBenchmark(("Parse" + name).c_str(), [of](benchmark::State& state) {
            const std::vector<std::string> batches = CrowdedDemoDrawing(of, Size(state)).Batches();
            ParseTexts(state, batches, Size(state));
        })->Arg(1000)->Arg(row.Large)->UseRealTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(name.c_str(), [of](benchmark::State& state) {
            OpenDrawing(state, CrowdedDemoDrawing(of, Size(state)));
        })->Arg(1000)->Arg(row.Large)->UseRealTime()->Unit(benchmark::kMillisecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    AllocatorSettings::KeepFreedMemory();
    RegisterBreakdown();
    RegisterCrowds();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ScalingTable table;
    benchmark::RunSpecifiedBenchmarks(&table);
    benchmark::Shutdown();
    return 0;
}
