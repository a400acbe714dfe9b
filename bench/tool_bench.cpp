// Hoopforge: benchmarks of the whole tool, rows a second and peak memory by jobs

#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "run_tool.h"

namespace {

constexpr std::int64_t rows = 2'000'000;

// A pseudo-terminal for the tool's standard error, as a person at a terminal
// has it, so that it draws its progress; what it draws is read and dropped.
class terminal_for_errors {
public:
    terminal_for_errors()
        : ours_(::posix_openpt(O_RDWR | O_NOCTTY))
    {
        if (ours_ < 0 || ::grantpt(ours_) != 0 || ::unlockpt(ours_) != 0)
            return;
        theirs_ = ::open(::ptsname(ours_), O_RDWR | O_NOCTTY);
        reader_ = std::thread([this] {
            char buffer[4096];
            while (::read(ours_, buffer, sizeof buffer) > 0) { }
        });
    }
    ~terminal_for_errors()
    {
        ::close(theirs_); // the reader's read ends once no one holds this side
        if (reader_.joinable())
            reader_.join();
        ::close(ours_);
    }
    int theirs() const { return theirs_; }

private:
    int ours_ = -1, theirs_ = -1;
    std::thread reader_;
};

// The whole tool: a seeded class of two million prospects to /dev/null, in
// rows a second of wall time, with the highest peak memory of the runs and
// rows a second of processor time. With `class_rows` more, and with its
// standard error on a terminal where `on_terminal`, which shows its progress.
void tool(benchmark::State& state, const char* format, std::int64_t class_rows = rows, bool on_terminal = false)
{
    std::vector<std::string> arguments = {"--seed", "42", "--count", std::to_string(class_rows), "--format", format};
    const auto jobs = state.range(0);
    if (jobs > 0) {
        arguments.push_back("--jobs");
        arguments.push_back(std::to_string(jobs));
    }
    long peak = 0;
    double cpu = 0;
    for (auto _ : state) {
        const terminal_for_errors terminal;
        const tool_run run = run_tool(HOOPFORGE_CLI, arguments, "/dev/null", on_terminal ? terminal.theirs() : -1);
        if (run.peak_kib < 0) {
            state.SkipWithError("the tool failed");
            return;
        }
        peak = run.peak_kib > peak ? run.peak_kib : peak;
        cpu += run.cpu_seconds;
    }
    state.counters["rows/s"]
        = benchmark::Counter(static_cast<double>(class_rows * state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak MiB"] = static_cast<double>(peak) / 1024;
    // Rows per second of processor time: what the workers' coordination costs,
    // which a busy machine leaves as it is while it slows the wall clock.
    state.counters["rows/cpu-s"] = static_cast<double>(class_rows * state.iterations()) / cpu;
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

// A class of ten million that runs long enough to draw its progress, with
// standard error on a terminal and not: what the progress line costs.
constexpr std::int64_t long_rows = 10'000'000;

void tool_csv_long(benchmark::State& state)
{
    tool(state, "csv", long_rows);
}

void tool_csv_long_on_terminal(benchmark::State& state)
{
    tool(state, "csv", long_rows, true);
}

// 0: no --jobs, as many as the process may use cores.
BENCHMARK(tool_csv)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(tool_jsonl)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(tool_csv_long)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(tool_csv_long_on_terminal)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
