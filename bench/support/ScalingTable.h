#pragma once
// Google Benchmark's console output, followed by the short table the benchmarks are read by: per
// benchmark and size, items per second, the cost per item as a multiple of the parse baseline of
// the same XML (the benchmark "Parse<name>" at the same size, measured in the same run), the growth
// of the cost per item from this size to the next, and the share of the time spent sleeping in the
// idle loop. Benchmarks give their size in the counter "N" and may add "wait_s" (seconds slept per
// iteration), "commit_s" (seconds of the commit per iteration), "errors" and "throws" (C++ exceptions; per iteration), "heap_B"
// (heap bytes per item the run holds), "calls" (engine calls per item and iteration) and "rss_B"
// (resident bytes of the process over N).

#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

class ScalingTable : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    struct Row {
        std::string Name;
        int64_t Items = 0;
        double SecondsPerIteration = 0;
        double WaitSeconds = 0;
        double CommitSeconds = 0;
        double Errors = 0;
        double Throws = 0;
        double HeapBytesPerItem = 0;
        double ResidentBytesPerItem = 0;
        double EngineCallsPerItem = 0;
        double SecondsPerItem() const { return SecondsPerIteration / static_cast<double>(Items); }
    };
    const Row* Find(const std::string& name, int64_t items) const;
    const Row* NextSize(const Row& row) const;
    void Print(const Row& row) const;

    std::vector<Row> rows_;
};
