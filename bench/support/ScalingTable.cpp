/*
 * Keeps one row per measured run while the console reporter prints as usual, then prints the rows
 * as a table once the runs are over. The ratios compare rows with each other by name and size, and
 * a run's parse baseline or next size may come after it, so they are worked out only at the end.
 */
#include "bench/support/ScalingTable.h"

#include <cstdio>

namespace {

double CounterOr(const benchmark::UserCounters& counters, const char* name, double fallback = 0) {
    const auto found = counters.find(name);
    return found == counters.end() ? fallback : found->second.value;
}

}  // namespace

void ScalingTable::ReportRuns(const std::vector<Run>& runs) {
    benchmark::ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // Aggregates such as mean and median would add rows beside the runs they sum up, and a run
        // without iterations would divide by zero below.
        if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0) continue;
        Row row;
        // The function name leaves out the size argument, so the sizes of one benchmark share a
        // name and can be matched.
        row.Name = run.run_name.function_name;
        // A benchmark without this counter counts as one item, which makes its cost per item the
        // cost per iteration.
        row.Items = static_cast<int64_t>(CounterOr(run.counters, "N", 1));
        row.SecondsPerIteration = run.real_accumulated_time / static_cast<double>(run.iterations);
        row.WaitSeconds = CounterOr(run.counters, "wait_s");
        row.CommitSeconds = CounterOr(run.counters, "commit_s");
        row.Errors = CounterOr(run.counters, "errors");
        row.Throws = CounterOr(run.counters, "throws");
        row.HeapBytesPerItem = CounterOr(run.counters, "heap_B");
        row.ResidentBytesPerItem = CounterOr(run.counters, "rss_B");
        row.EngineCallsPerItem = CounterOr(run.counters, "calls");
        rows_.push_back(row);
    }
}

// Needs the exact name and size; among repeated runs the first row wins. The pointer goes into
// rows_, so it holds only until another row is added.
const ScalingTable::Row* ScalingTable::Find(const std::string& name, int64_t items) const {
    for (const Row& row : rows_)
        if (row.Name == name && row.Items == items) return &row;
    return nullptr;
}

// Takes the smallest larger size whatever order the runs came in: with 1000, 16000 and 4000, the
// next after 1000 is 4000.
const ScalingTable::Row* ScalingTable::NextSize(const Row& row) const {
    const Row* next = nullptr;
    for (const Row& other : rows_)
        if (other.Name == row.Name && other.Items > row.Items && (!next || other.Items < next->Items)) next = &other;
    return next;
}

void ScalingTable::Print(const Row& row) const {
    std::printf("%-16s %7lld %12.0f", row.Name.c_str(), static_cast<long long>(row.Items),
                static_cast<double>(row.Items) / row.SecondsPerIteration);
    if (const Row* parse = Find("Parse" + row.Name, row.Items))
        std::printf(" %9.1f", row.SecondsPerItem() / parse->SecondsPerItem());
    else
        std::printf(" %9s", "-");
    // 1.00 means cost in proportion to size: 1000 items in 0.002 s and 2000 in 0.008 s are 2 and 4
    // microseconds each, printed as 2.00.
    if (const Row* next = NextSize(row))
        std::printf(" %7.2f", next->SecondsPerItem() / row.SecondsPerItem());
    else
        std::printf(" %7s", "-");
    std::printf(" %6.1f%%", 100.0 * row.WaitSeconds / row.SecondsPerIteration);
    if (row.CommitSeconds > 0) std::printf(" %9.2f", row.CommitSeconds * 1000.0);
    else std::printf(" %9s", "-");
    std::printf(" %7.0f %7.0f %7.0f %7.0f %7.1f\n", row.Errors, row.Throws, row.HeapBytesPerItem,
                row.ResidentBytesPerItem, row.EngineCallsPerItem);
}

void ScalingTable::Finalize() {
    benchmark::ConsoleReporter::Finalize();
    // The column widths here must match those in Print.
    std::printf("\n%-16s %7s %12s %9s %7s %7s %9s %7s %7s %7s %7s %7s\n", "benchmark", "N", "items/s", "x parse",
                "growth", "wait", "commit ms", "errors", "throws", "heap B", "RSS B", "calls");
    for (const Row& row : rows_) Print(row);
    std::printf("x parse: cost per item over the pugixml parse of the same XML in this run; growth: cost per item at"
                " the next N over this one; wait: time slept in the idle loop; throws: C++ exceptions thrown per iteration; heap B: heap bytes per item the run added and"
                " still holds (for an open, the open drawing); RSS B: the process's resident bytes over N at the end; calls: engine calls per item.\n");
    std::fflush(stdout);
}
