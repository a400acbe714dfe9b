// Hoopforge: tests of the signal guard of temporary files, the descriptor sink and the local year
// The guard under signals and forks; the sink under short, interrupted and
// waiting writes. The destination's own behaviour is destination_test's.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "child_process.h"
#include "platform/destination.h"
#include "platform/fd_sink.h"
#include "platform/local_year.h"
#include "scratch_folder.h"

namespace fs = std::filesystem;
using hoopforge::platform::destination;

#define POSIX_ONLY(what) GTEST_SKIP() << "needs a POSIX system for " << what

namespace {

class platform_test : public ::testing::Test {
protected:
    void SetUp() override { scratch_ = fresh_scratch_folder("platform-test"); }
    void TearDown() override { fs::remove_all(scratch_); }

    // The scratch folder's entries, temporary files included.
    std::vector<std::string> left_behind() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(scratch_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::size_t temporaries() const
    {
        const auto names = left_behind();
        return static_cast<std::size_t>(std::count_if(
            names.begin(), names.end(), [](const std::string& n) { return n.starts_with(".hoopforge-"); }));
    }

    fs::path scratch_;
};

#ifndef _WIN32
// A handler of the program's own that does nothing but interrupt a wait.
extern "C" void do_nothing(int) { }

void (*action_of(int signal))(int)
{
    struct sigaction now { };
    ::sigaction(signal, nullptr, &now);
    return now.sa_handler;
}

// Writes `bytes` bytes to the destination and finishes it: "" or the error.
std::string write_and_finish(destination& to, std::size_t bytes)
{
    const std::string row(1000, 'x');
    for (std::size_t done = 0; done < bytes; done += row.size())
        to.buffer()->sputn(row.data(), static_cast<std::streamsize>(row.size()));
    try {
        to.finish();
        return "";
    } catch (const std::system_error& error) {
        return error.code().message();
    }
}

std::atomic<int> file_size_signals {0};
extern "C" void count_file_size_signal(int)
{
    ++file_size_signals;
}

bool pending(int signal)
{
    sigset_t set;
    sigpending(&set);
    return sigismember(&set, signal) == 1;
}
#endif

} // namespace

// Files written at once are all guarded while any is; the stop signals left
// at their default are taken over and given back after the last, and those a
// program handles or ignores are left to it (Python's Ctrl-C).
TEST_F(platform_test, destinations_take_over_only_default_stop_signals_and_give_them_back)
{
#ifdef _WIN32
    POSIX_ONLY("signals");
#else
    struct sigaction handled {
    }, ignored {}, before_usr1 {}, before_hup {};
    handled.sa_handler = do_nothing;
    sigemptyset(&handled.sa_mask);
    ignored.sa_handler = SIG_IGN;
    sigemptyset(&ignored.sa_mask);
    ::sigaction(SIGUSR1, &handled, &before_usr1);
    ::sigaction(SIGHUP, &ignored, &before_hup);
    ASSERT_EQ(action_of(SIGTERM), SIG_DFL);

    {
        auto first = std::make_unique<destination>((scratch_ / "first.csv").string());
        const auto taken = action_of(SIGTERM);
        EXPECT_NE(taken, SIG_DFL);
        {
            destination second((scratch_ / "second.csv").string());
            first->finish();
            first.reset();
            EXPECT_EQ(action_of(SIGTERM), taken) << "the second file lost its guard with the first";
            EXPECT_EQ(action_of(SIGUSR1), do_nothing);
            EXPECT_EQ(action_of(SIGHUP), SIG_IGN);
            second.finish();
        }
        EXPECT_EQ(action_of(SIGTERM), SIG_DFL);
        EXPECT_EQ(action_of(SIGUSR1), do_nothing);
        EXPECT_EQ(action_of(SIGHUP), SIG_IGN);
    }
    EXPECT_TRUE(fs::exists(scratch_ / "first.csv") && fs::exists(scratch_ / "second.csv"));

    ::sigaction(SIGUSR1, &before_usr1, nullptr);
    ::sigaction(SIGHUP, &before_hup, nullptr);
#endif
}

// A forked child writes none of its parent's files, so it gives back every
// stop signal the guard took: with one file open as with several.
TEST_F(platform_test, a_forked_child_gives_back_the_stop_signals)
{
#ifdef _WIN32
    POSIX_ONLY("signals and fork");
#else
    for (const int open : {1, 3}) {
        SCOPED_TRACE(std::to_string(open) + " files open");
        const int status = in_child([&]() -> std::string {
            std::vector<std::unique_ptr<destination>> files;
            for (int n = 0; n < open; ++n)
                files.push_back(std::make_unique<destination>((scratch_ / std::to_string(n)).string()));
            if (action_of(SIGTERM) == SIG_DFL)
                return "the files are not guarded";
            const pid_t child = ::fork();
            if (child == 0) {
                for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, SIGRTMIN, SIGRTMAX})
                    if (action_of(signal) != SIG_DFL)
                        ::_exit(signal);
                ::_exit(0);
            }
            const int kept = ended(child);
            return kept == 0 ? "" : "the child kept the guard's action for signal " + std::to_string(kept);
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(temporaries(), 0u);
    }
#endif
}

// Each scene in a child process of its own, ending with the status given.
TEST_F(platform_test, signals_and_forks_leave_each_process_its_own_files)
{
#ifdef _WIN32
    POSIX_ONLY("signals and fork");
#else
    const fs::path target = scratch_ / "class.csv";
    // A child forked while a file is written, which then dies of SIGTERM or
    // lets go of its copy of the destination: the file is its parent's still.
    // _Fork runs no fork handlers, as a child cut off before them would not.
    enum class child_does { dies, dies_without_fork_handlers, lets_go };
    const auto forked_child_leaves_the_file = [&](child_does what) -> std::string {
        auto to = std::make_unique<destination>(target.string());
        to->buffer()->sputn("buffered", 8);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 34)
        const pid_t child = what == child_does::dies_without_fork_handlers ? ::_Fork() : ::fork();
#else
        if (what == child_does::dies_without_fork_handlers)
            return ""; // no _Fork before glibc 2.34
        const pid_t child = ::fork();
#endif
        if (child == 0) {
            if (what != child_does::lets_go)
                ::raise(SIGTERM);
            to.reset();
            ::_exit(0);
        }
        const int status = ended(child);
        if (status != (what == child_does::lets_go ? 0 : 128 + SIGTERM))
            return "the forked child ended with " + std::to_string(status);
        if (temporaries() != 1)
            return "the forked child removed its parent's temporary";
        const std::string error = write_and_finish(*to, 0);
        return !error.empty() ? error : slurp(target) != "buffered" ? "the file holds " + slurp(target) : "";
    };
    const struct {
        const char* what;
        int status;
        std::function<std::string()> scene;
        bool allocates_across_a_fork = false; // a child allocates while threads of its parent did
    } scenes[] = {
        {"a forked child dying of SIGTERM", 0,
            [&]() -> std::string { return forked_child_leaves_the_file(child_does::dies); }},
        {"a forked child dying of SIGTERM before the fork handlers", 0,
            [&]() -> std::string { return forked_child_leaves_the_file(child_does::dies_without_fork_handlers); }},
        {"a forked child letting go of its copy", 0,
            [&]() -> std::string { return forked_child_leaves_the_file(child_does::lets_go); }},
        // No fork may copy a hold that another thread has on the guard.
        {"children forked while threads open files", 0,
            [&]() -> std::string {
                std::atomic<bool> writing {true};
                std::vector<std::thread> writers;
                for (int n = 0; n < 4; ++n)
                    writers.emplace_back([&, n] {
                        while (writing) {
                            destination to((scratch_ / ("thread-" + std::to_string(n) + ".csv")).string());
                            write_and_finish(to, 1000);
                        }
                    });
                std::vector<pid_t> children;
                for (int n = 0; n < 100; ++n) {
                    const pid_t child = ::fork();
                    if (child == 0) {
                        destination to((scratch_ / ("child-" + std::to_string(n) + ".csv")).string());
                        ::_exit(write_and_finish(to, 1000).empty() ? 0 : 1);
                    }
                    children.push_back(child);
                }
                writing = false;
                for (std::thread& writer : writers)
                    writer.join();
                int hung = 0, failed = 0;
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                for (const pid_t child : children) {
                    const auto left
                        = std::chrono::duration_cast<std::chrono::seconds>(deadline - std::chrono::steady_clock::now());
                    const int status = ended(child, std::max(left, std::chrono::seconds(0)));
                    hung += status == -1;
                    failed += status > 0;
                }
                return hung + failed == 0
                    ? std::string()
                    : std::to_string(hung) + " children hung and " + std::to_string(failed) + " failed";
            },
            true},
        // More files than the guard once held (64), each in a slot of its own.
        {"SIGTERM while 200 files are written", 128 + SIGTERM,
            [&]() -> std::string {
                std::vector<std::unique_ptr<destination>> files;
                for (int n = 0; n < 200; ++n)
                    files.push_back(std::make_unique<destination>((scratch_ / std::to_string(n)).string()));
                if (temporaries() != files.size())
                    return "not every temporary was made";
                ::raise(SIGTERM);
                return "SIGTERM did not end the process";
            }},
        // A closed pipe and the file size limit are write errors; the
        // program's actions for SIGPIPE (its default would end the process)
        // and SIGXFSZ stay, and no signal is left pending.
        // The pipe is closed while a write waits, which then returns what it
        // wrote and sends SIGPIPE all the same; the next write fails.
        {"a pipe closed part way", 0,
            [&]() -> std::string {
                std::signal(SIGPIPE, SIG_DFL);
                int ends[2];
                if (::pipe(ends) != 0)
                    return "no pipe";
#ifdef F_SETPIPE_SZ
                ::fcntl(ends[1], F_SETPIPE_SZ, 4096); // full long before the sink's first write ends
#endif
                std::thread reader([&] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    ::close(ends[0]);
                });
                destination to("/dev/fd/" + std::to_string(ends[1]));
                const std::string error = write_and_finish(to, 1 << 20);
                reader.join();
                if (error != std::generic_category().message(EPIPE))
                    return "the write gave '" + error + "'";
                return action_of(SIGPIPE) != SIG_DFL || pending(SIGPIPE) ? "SIGPIPE was changed" : "";
            }},
        {"the file size limit", 0,
            [&]() -> std::string {
                struct sigaction counting { };
                counting.sa_handler = count_file_size_signal;
                sigemptyset(&counting.sa_mask);
                ::sigaction(SIGXFSZ, &counting, nullptr);
                rlimit limit {};
                ::getrlimit(RLIMIT_FSIZE, &limit);
                limit.rlim_cur = 65536;
                if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                    return "no file size limit could be set";
                destination to(target.string());
                const std::string error = write_and_finish(to, 1 << 20);
                if (error != std::generic_category().message(EFBIG))
                    return "the write gave '" + error + "'";
                if (action_of(SIGXFSZ) != count_file_size_signal || pending(SIGXFSZ) || file_size_signals != 0)
                    return "SIGXFSZ was changed, left pending or handled";
                return temporaries() == 0 ? "" : "the temporary was left";
            }},
    };
    int skipped = 0;
    for (const auto& s : scenes) {
        SCOPED_TRACE(s.what);
#ifdef HOOPFORGE_SANITIZED
        if (s.allocates_across_a_fork) {
            ++skipped;
            continue;
        }
#endif
        fs::remove_all(scratch_);
        fs::create_directories(scratch_);
        EXPECT_EQ(in_child(s.scene), s.status);
        EXPECT_EQ(temporaries(), 0u);
    }
    if (skipped > 0)
        GTEST_SKIP() << "the sanitizers' allocator takes no care of forks: a child forked while another thread "
                        "allocates may wait for ever in it, whatever the destination does";
#endif
}

// fd_sink hands on every byte through short writes and interrupted ones: a
// pipe whose reader takes small pieces, and signals while a write waits.
TEST_F(platform_test, fd_sink_writes_through_short_and_interrupted_writes)
{
#ifdef _WIN32
    POSIX_ONLY("signals and pipes");
#else
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
#ifdef F_SETPIPE_SZ
    ::fcntl(ends[1], F_SETPIPE_SZ, 4096); // full after a page, so that writes wait
#endif
    struct sigaction before { };
    struct sigaction interrupt { };
    interrupt.sa_handler = do_nothing; // no SA_RESTART: a waiting write returns early
    sigemptyset(&interrupt.sa_mask);
    ASSERT_EQ(::sigaction(SIGUSR1, &interrupt, &before), 0);

    std::string sent;
    for (int i = 0; sent.size() < (2u << 20); ++i)
        sent += std::to_string(i * 7919) + (i % 13 == 0 ? "\n" : ",");
    std::string received;
    std::thread reader([&] {
        char piece[100];
        for (ssize_t got; (got = ::read(ends[0], piece, sizeof piece)) != 0;)
            if (got > 0)
                received.append(piece, static_cast<std::size_t>(got));
    });
    const pthread_t writer = ::pthread_self();
    std::atomic<bool> writing {true};
    std::thread interrupter([&] {
        while (writing) {
            ::pthread_kill(writer, SIGUSR1);
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    });
    int error = 0;
    {
        hoopforge::platform::fd_sink sink(ends[1]);
        for (std::size_t at = 0; at < sent.size(); at += 10000)
            sink.sputn(sent.data() + at, static_cast<std::streamsize>(std::min<std::size_t>(10000, sent.size() - at)));
        sink.pubsync();
        error = sink.error();
    }
    writing = false;
    interrupter.join();
    ::close(ends[1]);
    reader.join();
    ::close(ends[0]);
    ::sigaction(SIGUSR1, &before, nullptr);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(received.size(), sent.size());
    EXPECT_TRUE(received == sent);
#endif
}

// A descriptor the caller made non-blocking (a shared pipe, a terminal) that
// fills up is waited on, as a blocking write waits, until the slowest reader
// has every byte.
TEST_F(platform_test, fd_sink_waits_for_a_slow_reader_of_a_non_blocking_descriptor)
{
#ifdef _WIN32
    POSIX_ONLY("non-blocking pipes");
#else
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
#ifdef F_SETPIPE_SZ
    ::fcntl(ends[1], F_SETPIPE_SZ, 4096);
#endif
    ASSERT_EQ(::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK), 0);
    std::string sent;
    for (int i = 0; sent.size() < (1u << 20); ++i)
        sent += std::to_string(i * 7919) + ",";
    std::string received;
    std::thread reader([&] {
        char piece[4096];
        for (ssize_t got; (got = ::read(ends[0], piece, sizeof piece)) != 0;) {
            if (got > 0)
                received.append(piece, static_cast<std::size_t>(got));
            std::this_thread::sleep_for(std::chrono::microseconds(100)); // slower than the writer
        }
    });
    int error = 0;
    {
        hoopforge::platform::fd_sink sink(ends[1]);
        for (std::size_t at = 0; at < sent.size(); at += 100000)
            sink.sputn(sent.data() + at, static_cast<std::streamsize>(std::min<std::size_t>(100000, sent.size() - at)));
        sink.pubsync();
        error = sink.error();
    }
    ::close(ends[1]);
    reader.join();
    ::close(ends[0]);
    EXPECT_EQ(error, 0) << std::generic_category().message(error);
    EXPECT_TRUE(received == sent) << received.size() << " of " << sent.size() << " bytes";
#endif
}

// "This year" is the local date's, as `date +%Y` gives it, not UTC's.
TEST_F(platform_test, local_year_is_the_year_in_the_local_time_zone)
{
    const struct {
        const char* zone; // POSIX zones, which need no time zone files
        std::time_t moment;
        int year;
    } cases[] = {
        {"UTC0", 1798718400, 2026},   // 2026-12-31 12:00 UTC
        {"KIR-14", 1798718400, 2027}, // 02:00 on New Year's Day in Kiritimati
        {"EST5", 1798768800, 2026},   // 2027-01-01 02:00 UTC: 21:00 on New Year's Eve in New York
        {"EST5", 1798718400, 2026},
        {"KIR-14", 1798768800, 2027},
    };
    const char* before = std::getenv("TZ");
    const std::string kept = before != nullptr ? before : "";
    const auto set_zone = [](const char* zone) {
#ifdef _WIN32
        ::_putenv_s("TZ", zone);
#else
        ::setenv("TZ", zone, 1);
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " at " + std::to_string(c.moment));
        set_zone(c.zone);
        EXPECT_EQ(hoopforge::platform::local_year(c.moment), c.year);
    }
    set_zone(kept.c_str());
#ifndef _WIN32
    if (before == nullptr)
        ::unsetenv("TZ");
#endif
}
