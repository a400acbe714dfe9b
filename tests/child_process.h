// Hoopforge: the tests' child processes, where a signal, a fork or another user cannot upset the test itself

#pragma once

#ifndef _WIN32

#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

// How a child process ended: its exit status, 128 + the signal that ended
// it, or -1 when it ran on past `limit` (and was then killed).
inline int ended(pid_t child, std::chrono::seconds limit = std::chrono::seconds(60))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs `scene` in a child process; the scene returns what went wrong, ""
// when nothing did (exit status 0), and what went wrong is written to
// standard error.
inline int in_child(const std::function<std::string()>& scene)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        std::string wrong;
        try {
            wrong = scene();
        } catch (const std::exception& error) {
            wrong = error.what();
        }
        if (!wrong.empty())
            std::fprintf(stderr, "%s\n", wrong.c_str());
        std::fflush(nullptr);
        ::_exit(wrong.empty() ? 0 : 1);
    }
    return ended(child);
}

#endif
