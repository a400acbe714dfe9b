#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

constexpr std::int64_t rows = 2'000'000;

struct usage {
    long peak_kib = -1;     // peak resident memory; -1 when the run failed
    double cpu_seconds = 0; // user and system time of all its threads
};

// One run of the tool with standard output on /dev/null.
usage run_tool(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    std::string tool = HOOPFORGE_CLI;
    argv.push_back(tool.data());
    std::vector<std::string> copies(arguments);
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int failed = posix_spawn(&child, tool.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        return {};
    int status = 0;
    struct rusage used { };
    if (::wait4(child, &status, 0, &used) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return {used.ru_maxrss, seconds(used.ru_utime) + seconds(used.ru_stime)};
}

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
        const usage run = run_tool(arguments);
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
