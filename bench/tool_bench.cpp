// Hoopforge: benchmarks of the whole tool, rows a second and peak memory by jobs

#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "run_tool.h"

namespace {

constexpr std::int64_t rows = 2'000'000;

// The whole tool: a seeded class of two million prospects to /dev/null, in
// rows a second of wall time, with the highest peak memory of the runs and
// rows a second of processor time.
void tool(benchmark::State& state, const char* format)
{
    std::vector<std::string> arguments = {"--seed", "42", "--count", std::to_string(rows), "--format", format};
    const auto jobs = state.range(0);
    if (jobs > 0) {
        arguments.push_back("--jobs");
        arguments.push_back(std::to_string(jobs));
    }
    long peak = 0;
    double cpu = 0;
    for (auto _ : state) {
        const tool_run run = run_tool(HOOPFORGE_CLI, arguments);
        if (run.peak_kib < 0) {
            state.SkipWithError("the tool failed");
            return;
        }
        peak = run.peak_kib > peak ? run.peak_kib : peak;
        cpu += run.cpu_seconds;
    }
    state.counters["rows/s"]
        = benchmark::Counter(static_cast<double>(rows * state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak MiB"] = static_cast<double>(peak) / 1024;
    // Rows per second of processor time: what the workers' coordination costs,
    // which a busy machine leaves as it is while it slows the wall clock.
    state.counters["rows/cpu-s"] = static_cast<double>(rows * state.iterations()) / cpu;
    state.SetLabel(jobs > 0 ? "--jobs " + std::to_string(jobs) : "default jobs");
}

void tool_csv(benchmark::State& state)
{
    tool(state, "csv");
}

void tool_jsonl(benchmark::State& state)
{
    tool(state, "jsonl");
}

// 0: no --jobs, as many as the process may use cores.
BENCHMARK(tool_csv)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(tool_jsonl)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
