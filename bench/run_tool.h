// Hoopforge: running the tool from a benchmark, its time and peak memory

#pragma once

#include <chrono>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

// One run of the tool, standard output on `out` (a file it creates, or /dev/null).
struct tool_run {
    long peak_kib = -1;      // peak resident memory; -1 when the run failed
    double cpu_seconds = 0;  // user and system time of all its threads
    double wall_seconds = 0; // from start to end
};

// Starts the tool: its process id, or -1. Its standard error is `error` where
// that is a descriptor (a pseudo-terminal), else the caller's.
inline pid_t start_tool(const std::string& tool, const std::vector<std::string>& arguments,
    const std::string& out = "/dev/null", int error = -1)
{
    std::vector<std::string> copies {tool};
    copies.insert(copies.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (error >= 0)
        posix_spawn_file_actions_adddup2(&actions, error, 2);
    pid_t child = -1;
    const int failed = posix_spawn(&child, tool.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? child : -1;
}

// Waits for a tool started at `began`.
inline tool_run finish_tool(pid_t child, std::chrono::steady_clock::time_point began)
{
    int status = 0;
    struct rusage used { };
    if (child < 0 || ::wait4(child, &status, 0, &used) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - began;
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return {used.ru_maxrss, seconds(used.ru_utime) + seconds(used.ru_stime), wall.count()};
}

inline tool_run run_tool(const std::string& tool, const std::vector<std::string>& arguments,
    const std::string& out = "/dev/null", int error = -1)
{
    const auto began = std::chrono::steady_clock::now();
    return finish_tool(start_tool(tool, arguments, out, error), began);
}
