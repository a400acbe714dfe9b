// Hoopforge: the tool on many cores, against as many one-job runs at once
// The tool on many cores: a seeded CSV class to /dev/null and to a file in a
// tmpfs, with --jobs 1 up to the cores and the default, run case after case
// in turns, so that each turn's ratios to one job are measured side by side
// however the shared machine's load moves. The floor of each number of jobs
// is as many one-job runs of a share of the rows each at once, which share
// nothing but the machine. Prints the medians.
//
//     tool_scaling [--rows N] [--turns T] [--tool PATH]...
//
// More than one --tool (another build, before and after a change) are run in
// the same turns, case by case.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/vfs.h>
#include <unistd.h>

#include "platform/cores.h"
#include "run_tool.h"

namespace {

struct scaling_case {
    std::string name;
    int jobs = 0; // 0: the default
    bool to_file = false;
    int processes = 1; // more: that many one-job runs at once, of a share of the rows each
    std::vector<tool_run> runs {};
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// A folder in a tmpfs, where writing the file costs the copy into memory alone.
std::string tmpfs_folder()
{
    constexpr long tmpfs_magic = 0x01021994;
    struct statfs info { };
    return ::statfs("/dev/shm", &info) == 0 && info.f_type == tmpfs_magic ? "/dev/shm" : "";
}

} // namespace

int main(int argc, char** argv)
{
    long long rows = 4'000'000;
    int turns = 5;
    std::vector<std::string> tools;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--rows")
            rows = std::atoll(argv[i + 1]);
        else if (option == "--turns")
            turns = std::atoi(argv[i + 1]);
        else if (option == "--tool")
            tools.push_back(argv[i + 1]);
    }
    if (tools.empty())
        tools.push_back(HOOPFORGE_CLI);
    const int cores = hoopforge::platform::usable_cores();
    std::vector<scaling_case> cases;
    for (int jobs = 1; jobs < cores; jobs *= 2)
        cases.push_back({"/dev/null, --jobs " + std::to_string(jobs), jobs});
    cases.push_back({"/dev/null, --jobs " + std::to_string(cores) + " (the cores)", cores});
    cases.push_back({"/dev/null, default jobs", 0});
    for (const int processes : {8, cores})
        cases.push_back(
            {"floor: " + std::to_string(processes) + " one-job runs at once, /dev/null", 1, false, processes});
    const std::string folder = tmpfs_folder();
    if (!folder.empty()) {
        for (const int jobs : {1, 8})
            cases.push_back({"tmpfs file, --jobs " + std::to_string(jobs), jobs, true});
        if (cores != 1 && cores != 8)
            cases.push_back({"tmpfs file, --jobs " + std::to_string(cores) + " (the cores)", cores, true});
        cases.push_back({"tmpfs file, default jobs", 0, true});
    }
    const std::string file = folder + "/hoopforge-scaling-" + std::to_string(::getpid()) + ".csv";
    std::vector<std::vector<scaling_case>> by_tool(tools.size(), cases);

    for (int turn = 0; turn < turns; ++turn) {
        for (std::size_t t = 0; t < tools.size(); ++t) {
            const std::string& tool = tools[t];
            for (scaling_case& c : by_tool[t]) {
                std::vector<std::string> arguments = {"--seed", "42", "--count", std::to_string(rows / c.processes)};
                if (c.jobs > 0)
                    arguments.insert(arguments.end(), {"--jobs", std::to_string(c.jobs)});
                if (c.to_file)
                    arguments.insert(arguments.end(), {"--output", file});
                const auto began = std::chrono::steady_clock::now();
                std::vector<pid_t> children;
                for (int p = 0; p < c.processes; ++p)
                    children.push_back(start_tool(tool, arguments));
                tool_run run {0, 0, 0};
                bool failed = false;
                for (const pid_t child : children) {
                    const tool_run one = finish_tool(child, began);
                    failed = failed || one.peak_kib < 0;
                    run.peak_kib = std::max(run.peak_kib, one.peak_kib);
                    run.cpu_seconds += one.cpu_seconds;
                    run.wall_seconds = std::max(run.wall_seconds, one.wall_seconds);
                }
                if (c.to_file)
                    ::unlink(file.c_str());
                if (failed) {
                    std::fprintf(stderr, "tool_scaling: %s failed\n", c.name.c_str());
                    return 1;
                }
                c.runs.push_back(run);
            }
        }
    }

    double load[3] = {};
    ::getloadavg(load, 3);
    std::printf("%lld seeded CSV rows, %d turns, medians; %d usable cores; load at the end %.1f %.1f %.1f\n", rows,
        turns, cores, load[0], load[1], load[2]);
    for (std::size_t t = 0; t < tools.size(); ++t) {
        const std::vector<scaling_case>& cases = by_tool[t];
        std::printf("\n%s\n\n", tools[t].c_str());
        std::printf("| case | seconds | million rows a second | x one job (per turn) | rows per processor second | "
                    "peak MiB |\n");
        std::printf("|---|---|---|---|---|---|\n");
        for (const scaling_case& c : cases) {
            // Each turn's ratio to the one-job run of its own destination in that turn.
            const scaling_case& one = *std::find_if(cases.begin(), cases.end(),
                [&](const scaling_case& o) { return o.jobs == 1 && o.processes == 1 && o.to_file == c.to_file; });
            std::vector<double> wall, ratio, per_cpu;
            long peak = 0;
            for (int turn = 0; turn < turns; ++turn) {
                wall.push_back(c.runs[turn].wall_seconds);
                ratio.push_back(one.runs[turn].wall_seconds / c.runs[turn].wall_seconds);
                per_cpu.push_back(static_cast<double>(rows) / c.runs[turn].cpu_seconds);
                peak = std::max(peak, c.runs[turn].peak_kib);
            }
            std::printf("| %s | %.3f | %.2f | %.2f | %.2f million | %.1f |\n", c.name.c_str(), median(wall),
                static_cast<double>(rows) / median(wall) / 1e6, median(ratio), median(per_cpu) / 1e6,
                static_cast<double>(peak) / 1024);
        }
    }
    return 0;
}
