// The main road's benchmarks: opening a drawing in batches, applying a server "ModifyDoc", committing
// the user's queued edits, and pugixml parsing the very texts the first two feed in, all in one run so
// that the ratios hold on a noisy machine. Each drives the library through the engine and the client
// library as the editor does, against the host's embedded server; nothing goes around it. `./run
// bench` prints the table at the end.

#include <chrono>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include "bench/support/BenchPlatform.h"
#include "bench/support/DrawingGenerator.h"
#include "bench/support/ScalingTable.h"
#include "platform/os/AllocatorSettings.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

void SetCounters(benchmark::State& state, int64_t items, double waitSeconds, double commitSeconds, int64_t errors) {
    using benchmark::Counter;
    state.counters["N"] = Counter(static_cast<double>(items));
    state.counters["wait_s"] = Counter(waitSeconds, Counter::kAvgIterations);
    state.counters["commit_s"] = Counter(commitSeconds, Counter::kAvgIterations);
    state.counters["errors"] = Counter(static_cast<double>(errors), Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * items);
}

// Each iteration logs on afresh and opens the drawing in batches of 50 into an empty editor.
void Open(benchmark::State& state) {
    const auto& drawing = GeneratedDrawing::OfSize(static_cast<int32_t>(state.range(0)));
    BenchPlatform platform(drawing);
    double waited = 0;
    int64_t errors = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto editor = std::make_unique<BenchEditor>(platform);
        platform.Clock().TakeWaitedSeconds();
        platform.Trace().TakeErrors();
        state.ResumeTiming();
        if (!editor->OpenInBatches(drawing)) state.SkipWithError("the drawing did not open completely");
        state.PauseTiming();
        waited += platform.Clock().TakeWaitedSeconds();
        errors += platform.Trace().TakeErrors();
        editor.reset();
        state.ResumeTiming();
    }
    SetCounters(state, drawing.Items(), waited, 0, errors);
}

// The drawing is open; each iteration the server moves every item of it in one message.
void Modify(benchmark::State& state) {
    const auto& drawing = GeneratedDrawing::OfSize(static_cast<int32_t>(state.range(0)));
    BenchPlatform platform(drawing);
    BenchEditor editor(platform);
    if (!editor.OpenInBatches(drawing)) return state.SkipWithError("the drawing did not open completely");
    platform.Clock().TakeWaitedSeconds();
    platform.Trace().TakeErrors();
    int32_t message = 0;
    for (auto _ : state) {
        platform.Server().PushUpdate("update", drawing.ModifyDoc(message++));
        editor.Idle();
    }
    SetCounters(state, drawing.Items(), platform.Clock().TakeWaitedSeconds(), 0, platform.Trace().TakeErrors());
}

// The drawing is open; each iteration the user moves every item (the engine tells the library of
// each) and the queue goes to the server as one "ModifyDoc".
void Commit(benchmark::State& state) {
    const auto& drawing = GeneratedDrawing::OfSize(static_cast<int32_t>(state.range(0)));
    BenchPlatform platform(drawing);
    BenchEditor editor(platform);
    if (!editor.OpenInBatches(drawing)) return state.SkipWithError("the drawing did not open completely");
    std::vector<std::shared_ptr<IRuzGraphic>> items;
    const auto objects = editor.DrawingSheet()->DrawingObjects();
    for (int32_t position = 1; position <= objects->Count(); ++position)
        items.push_back(RuzAs<IRuzGraphic>(objects->Item(position)));
    auto shift = editor.Engine().GeometryServices()->CreateTransform();
    platform.Trace().TakeErrors();
    double committing = 0;
    int32_t pass = 0;
    for (auto _ : state) {
        shift->SetTranslation(pass % 2 ? -1.0 : 1.0, 0.0);
        ++pass;
        for (const auto& item : items) item->Transform(shift);
        const auto start = Clock::now();
        editor.Application().ProcessEvents();
        committing += Seconds(Clock::now() - start);
        state.PauseTiming();
        editor.Idle();  // the server's replies, applied as the editor waits
        state.ResumeTiming();
    }
    SetCounters(state, drawing.Items(), 0, committing, platform.Trace().TakeErrors());
}

void ParseTexts(benchmark::State& state, const std::vector<const std::string*>& texts, int64_t items) {
    for (auto _ : state) {
        for (const std::string* text : texts) {
            pugi::xml_document document;
            benchmark::DoNotOptimize(
                document.load_buffer(text->data(), text->size(), pugi::parse_default | pugi::parse_ws_pcdata));
        }
    }
    SetCounters(state, items, 0, 0, 0);
}

void ParseOpen(benchmark::State& state) {
    const auto& drawing = GeneratedDrawing::OfSize(static_cast<int32_t>(state.range(0)));
    std::vector<const std::string*> texts;
    for (const std::string& batch : drawing.Batches()) texts.push_back(&batch);
    ParseTexts(state, texts, drawing.Items());
}

void ParseModify(benchmark::State& state) {
    const auto& drawing = GeneratedDrawing::OfSize(static_cast<int32_t>(state.range(0)));
    ParseTexts(state, {&drawing.ModifyDoc(0)}, drawing.Items());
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

}  // namespace

int main(int argc, char** argv) {
    AllocatorSettings::KeepFreedMemory();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ScalingTable table;
    benchmark::RunSpecifiedBenchmarks(&table);
    benchmark::Shutdown();
    return 0;
}
