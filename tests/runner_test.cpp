// Hoopforge: tests of the threaded runner, its chunks taken in order and its races made to happen
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#ifdef __linux__
#include <unistd.h>
#endif
#if defined(__GLIBC__)
#include <sys/resource.h>
#include <sys/wait.h>
#endif

#include "generation/logo_folder.h"
#include "request/request.h"
#include "runner/runner.h"

namespace {

namespace request = hoopforge::request;
namespace runner = hoopforge::runner;

const hoopforge::logo_folder logos {"schools/"};

request::request request_of(std::int64_t count, int jobs, std::string format = "csv")
{
    request::given_request given;
    given.count = request::given::typed(std::to_string(count));
    given.seed = request::given::typed("3");
    given.jobs = request::given::typed(std::to_string(jobs));
    given.format = request::given::typed(std::move(format));
    given.season_default = 2031;
    return request::check(given, {}).passed.value();
}

// Each row's number as its text, so that order and gaps show.
class numbering_sink final : public runner::row_sink {
public:
    explicit numbering_sink(std::int64_t fails_at = -1)
        : fails_at_(fails_at)
    {
    }
    void put(std::string& out, std::int64_t row, const hoopforge::prospect&) override
    {
        if (row == fails_at_)
            throw std::runtime_error("row " + std::to_string(row));
        out += std::to_string(row) + ",";
    }

private:
    std::int64_t fails_at_;
};

std::string numbers(std::int64_t count)
{
    std::string text;
    for (std::int64_t row = 0; row < count; ++row)
        text += std::to_string(row) + ",";
    return text;
}

// Runs `run` on a thread of its own and ends the test program if it has not
// returned within a minute: a thread that waits for a wake-up that never
// comes fails here, naming the test, rather than at CTest's timeout.
void within_a_minute(const std::function<void()>& run)
{
    std::packaged_task<void()> task(run);
    std::future<void> done = task.get_future();
    std::thread runs(std::move(task));
    if (done.wait_for(std::chrono::minutes(1)) != std::future_status::ready) {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::fprintf(stderr, "%s.%s: the run hung: a thread waits for a wake-up that never comes\n",
            test->test_suite_name(), test->name());
        std::fflush(stderr);
        std::_Exit(1);
    }
    runs.join();
    done.get();
}

TEST(runner_test, the_chunks_are_taken_in_order_with_any_number_of_workers)
{
    for (const std::int64_t count : {0, 1, 1001, 40'000}) {
        for (const int jobs : {1, 2, 7, 1024}) {
            SCOPED_TRACE(std::to_string(count) + " rows, " + std::to_string(jobs) + " jobs");
            std::string taken;
            runner::workers_run run;
            within_a_minute([&] {
                run = runner::run(
                    request_of(count, jobs), logos, runner::rows_into::text,
                    [] { return std::make_unique<numbering_sink>(); },
                    [&](std::string& text) {
                        taken += text;
                        return true;
                    });
            });
            EXPECT_EQ(taken, numbers(count));
            EXPECT_EQ(run.started, run.wanted);
            EXPECT_LE(run.wanted, 32);
            EXPECT_EQ(run.shortfall("--jobs"), "");
        }
    }
}

TEST(runner_test, a_stop_or_a_failure_ends_the_run_at_once)
{
    for (const int jobs : {1, 4}) {
        SCOPED_TRACE(std::to_string(jobs) + " jobs");
        int takes = 0;
        std::string taken;
        runner::run(
            request_of(1'000'000, jobs), logos, runner::rows_into::text,
            [] { return std::make_unique<numbering_sink>(); },
            [&](std::string& text) {
                taken += text;
                return ++takes < 3;
            });
        EXPECT_EQ(takes, 3);
        EXPECT_EQ(taken, numbers(static_cast<std::int64_t>(std::count(taken.begin(), taken.end(), ','))));
        within_a_minute([&] {
            EXPECT_THROW(runner::run(
                             request_of(1'000'000, jobs), logos, runner::rows_into::text,
                             [] { return std::make_unique<numbering_sink>(5000); }, [](std::string&) { return true; }),
                std::runtime_error);
        });
    }
}

// The test's side of a run's threads: one lock, and a wake-up whenever a
// thread's step changes what another waits for. A wait gives up after a
// minute, which a sound run never comes near, so that a broken one fails.
class steps {
public:
    template <class Until> bool wait(std::unique_lock<std::mutex>& lock, Until until)
    {
        return changed_.wait_for(lock, std::chrono::minutes(1), until);
    }
    void changed() { changed_.notify_all(); }
    std::unique_lock<std::mutex> lock() { return std::unique_lock(mutex_); }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
};

// Each row's number as its text, after `before(thread, row)`, so that a test
// chooses what each thread does at each row: thread 0 is the calling thread's
// sink (the first that `sink_of` makes), 1 on the workers'.
using before_row = std::function<void(int thread, std::int64_t row)>;

class scripted_sink final : public runner::row_sink {
public:
    scripted_sink(int thread, const before_row& before)
        : thread_(thread)
        , before_(before)
    {
    }
    void put(std::string& out, std::int64_t row, const hoopforge::prospect&) override
    {
        before_(thread_, row);
        out += std::to_string(row) + ",";
    }

private:
    int thread_;
    const before_row& before_;
};

runner::workers_run run_scripted(std::int64_t count, int jobs, runner::rows_into into, const before_row& before,
    const std::function<bool(std::string&)>& take)
{
    int threads = 0;
    return runner::run(
        request_of(count, jobs), logos, into, [&] { return std::make_unique<scripted_sink>(threads++, before); }, take);
}

std::string first_difference(const std::string& taken, const std::string& whole)
{
    const auto differ = std::mismatch(taken.begin(), taken.end(), whole.begin(), whole.end());
    return "from byte " + std::to_string(differ.first - taken.begin()) + ": "
        + std::string(differ.first, taken.end()).substr(0, 80) + " against "
        + std::string(differ.second, whole.end()).substr(0, 80);
}

// The worker is paused on the first row it makes, which holds up the taking
// until another thread makes that chunk again; it is let go once that copy
// and `later` chunks after it have been taken, and its own copy, arriving
// then, must not be written in any slot.
TEST(runner_test, a_paused_workers_late_chunk_is_dropped_however_late_it_comes)
{
    constexpr std::int64_t count = 100'000; // more chunks than are ever in flight
    for (const std::int64_t later : {0, 1, 8, 31}) {
        SCOPED_TRACE("let go " + std::to_string(later) + " chunks after its own was taken");
        steps step;
        std::int64_t paused_at = -1, last_row = -1, copy_taken = -1, taken_chunks = 0;
        bool let_go = false, moved_on = false;
        const before_row before = [&](int thread, std::int64_t row) {
            auto lock = step.lock();
            if (thread == 0) { // the calling thread makes no row until the worker holds a chunk
                EXPECT_TRUE(step.wait(lock, [&] { return paused_at >= 0; }));
                return;
            }
            if (paused_at < 0) {
                paused_at = row;
                step.changed();
                EXPECT_TRUE(step.wait(lock, [&] { return let_go; }));
            } else if (let_go && row != last_row + 1 && !moved_on) {
                moved_on = true; // its late chunk was put before it took this one
                step.changed();
            }
            last_row = row;
        };
        std::string taken;
        const auto take = [&](std::string& text) {
            taken += text;
            auto lock = step.lock();
            if (copy_taken < 0 && text.starts_with(std::to_string(paused_at) + ","))
                copy_taken = taken_chunks;
            if (copy_taken >= 0 && taken_chunks == copy_taken + later) {
                let_go = true;
                step.changed();
                EXPECT_TRUE(step.wait(lock, [&] { return moved_on; }));
            }
            ++taken_chunks;
            return true;
        };
        runner::workers_run run;
        within_a_minute([&] { run = run_scripted(count, 2, runner::rows_into::text, before, take); });
        ASSERT_EQ(run.started, 2) << run.why;
        EXPECT_TRUE(moved_on);
        const std::string whole = numbers(count);
        EXPECT_TRUE(taken == whole) << first_difference(taken, whole);
    }
}

TEST(runner_test, a_paused_workers_chunk_is_never_made_again_in_place)
{
    // The worker pauses on its first row until every other row is made.
    constexpr std::int64_t count = 100'000;
    std::vector<std::atomic<int>> made(count);
    steps step;
    std::int64_t others_made = 0, chunk = 0, by_the_calling_thread = 0;
    bool paused = false;
    const before_row before = [&](int thread, std::int64_t row) {
        ++made[row];
        auto lock = step.lock();
        if (thread == 0) {
            ++by_the_calling_thread;
            EXPECT_TRUE(step.wait(lock, [&] { return paused; }));
        } else if (!paused) {
            paused = true;
            step.changed();
            EXPECT_TRUE(step.wait(lock, [&] { return chunk > 0 && others_made >= count - chunk; }));
            return;
        }
        ++others_made;
    };
    const auto take = [&](std::string&) {
        auto lock = step.lock();
        if (chunk == 0) // called after each chunk the calling thread makes: its first tells the chunk's rows
            chunk = by_the_calling_thread;
        step.changed();
        return true;
    };
    runner::workers_run run;
    within_a_minute([&] { run = run_scripted(count, 2, runner::rows_into::sinks, before, take); });
    ASSERT_EQ(run.started, 2) << run.why;
    EXPECT_TRUE(std::all_of(made.begin(), made.end(), [](const std::atomic<int>& n) { return n == 1; }));
}

// One thread's sink throws at its first row, while the others wait until it
// has; the run must end throwing that failure, text or in place, whichever
// thread made it.
TEST(runner_test, a_failure_on_any_thread_is_thrown_by_the_run)
{
    for (const auto into : {runner::rows_into::text, runner::rows_into::sinks}) {
        for (const bool on_a_worker : {true, false}) {
            SCOPED_TRACE(std::string(into == runner::rows_into::text ? "text" : "in place") + ", thrown by "
                + (on_a_worker ? "a worker" : "the calling thread"));
            steps step;
            bool thrown = false;
            const before_row before = [&](int thread, std::int64_t row) {
                auto lock = step.lock();
                if ((thread > 0) == on_a_worker) {
                    thrown = true;
                    step.changed();
                    throw std::runtime_error((thread > 0 ? "a worker" : "the calling thread") + std::string(" at row ")
                        + std::to_string(row));
                }
                EXPECT_TRUE(step.wait(lock, [&] { return thrown; }));
            };
            std::string what;
            within_a_minute([&] {
                try {
                    run_scripted(1'000'000, 4, into, before, [](std::string&) { return true; });
                } catch (const std::runtime_error& error) {
                    what = error.what();
                }
            });
            EXPECT_TRUE(what.starts_with(on_a_worker ? "a worker at row " : "the calling thread at row ")) << what;
        }
    }
}

#ifdef __linux__
// Whether a thread of this process sleeps, as the system shows it.
bool asleep(pid_t thread)
{
    std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t name_end = line.rfind(')');
    return name_end != std::string::npos && line.compare(name_end, 3, ") S") == 0;
}
#endif

// The one worker runs ahead until every slot is full and sleeps; only then
// is the first chunk taken, which frees a slot: the worker must be woken for
// it, since the calling thread leaves the chunks in turn to a waiting worker.
TEST(runner_test, a_worker_waiting_for_a_slot_is_woken_when_one_frees)
{
#ifndef __linux__
    GTEST_SKIP() << "the test sees the worker sleep in /proc";
#else
    std::atomic<pid_t> worker = 0;
    const before_row before = [&](int thread, std::int64_t) {
        if (thread > 0 && worker == 0)
            worker = ::gettid();
    };
    bool first = true;
    const auto take = [&](std::string&) {
        if (std::exchange(first, false)) {
            // Asleep while this thread neither holds a lock nor makes rows:
            // the worker waits for a slot.
            const auto most = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while ((worker == 0 || !asleep(worker)) && std::chrono::steady_clock::now() < most)
                std::this_thread::yield();
            EXPECT_TRUE(worker != 0 && asleep(worker)) << "the worker never slept";
        }
        return true;
    };
    runner::workers_run run;
    within_a_minute([&] { run = run_scripted(100'000, 2, runner::rows_into::text, before, take); });
    EXPECT_EQ(run.started, 2) << run.why;
#endif
}

#if defined(__GLIBC__) && !defined(HOOPFORGE_SANITIZED)
// The address space the process holds now, in bytes.
std::uint64_t address_space_now()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmSize:"))
            return std::stoull(line.substr(7)) * 1024;
    return 0;
}
#endif

// glibc gives each thread a heap of its own, 64 MiB of address space apiece:
// under an address-space limit the most workers spend it on reservations
// unless the runner has them share one, as the tool and Python both need.
TEST(runner_test, the_most_workers_run_under_an_address_space_limit)
{
#if !defined(__GLIBC__)
    GTEST_SKIP() << "the heap a thread is glibc's";
#elif defined(HOOPFORGE_SANITIZED)
    GTEST_SKIP() << "the sanitizers reserve terabytes of address space";
#else
    // How much is left for the workers' reservations to spend decides where a
    // limit runs out, so several limits, all more than a class needs.
    for (const std::uint64_t mib : {150, 250, 350, 450, 600}) {
        SCOPED_TRACE(std::to_string(mib) + " MiB above the address space held");
        const std::uint64_t limit = address_space_now() + (mib << 20);
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            const rlimit to {limit, limit};
            int code = ::setrlimit(RLIMIT_AS, &to) == 0 ? 0 : 3;
            try {
                std::ostringstream out;
                const runner::workers_run run = runner::write_document(request_of(100'000, 32, "bbgm"), logos, out);
                if (code == 0 && (run.started != run.wanted || out.str().size() < 100'000))
                    code = 2;
            } catch (...) {
                code = 1; // out of memory
            }
            ::_exit(code);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: out of memory, 2: fewer workers or rows, 3: no limit set";
    }
#endif
}

} // namespace
