#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#if defined(__GLIBC__)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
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

TEST(runner_test, the_chunks_are_taken_in_order_with_any_number_of_workers)
{
    for (const std::int64_t count : {0, 1, 1001, 40'000}) {
        for (const int jobs : {1, 2, 7, 1024}) {
            SCOPED_TRACE(std::to_string(count) + " rows, " + std::to_string(jobs) + " jobs");
            std::string taken;
            const runner::workers_run run = runner::run(
                request_of(count, jobs), logos, runner::rows_into::text,
                [] { return std::make_unique<numbering_sink>(); },
                [&](std::string& text) {
                    taken += text;
                    return true;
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
        EXPECT_THROW(runner::run(
                         request_of(1'000'000, jobs), logos, runner::rows_into::text,
                         [] { return std::make_unique<numbering_sink>(5000); }, [](std::string&) { return true; }),
            std::runtime_error);
    }
}

// A worker the machine pauses on the first chunk: every row of it waits, for
// at most ten seconds, until another worker has made the chunk too.
class pausing_sink final : public runner::row_sink {
public:
    explicit pausing_sink(std::atomic<int>& first_rows)
        : first_rows_(first_rows)
    {
    }
    void put(std::string& out, std::int64_t row, const hoopforge::prospect&) override
    {
        if (row == 0 && first_rows_++ == 0)
            for (int waited = 0; first_rows_ < 2 && waited < 10'000; ++waited)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        out += std::to_string(row) + ",";
    }

private:
    std::atomic<int>& first_rows_;
};

// Each row's number counted, as columns filled in place see them.
class counting_sink final : public runner::row_sink {
public:
    explicit counting_sink(std::vector<std::atomic<int>>& made)
        : made_(made)
    {
    }
    void put(std::string&, std::int64_t row, const hoopforge::prospect&) override { ++made_[row]; }

private:
    std::vector<std::atomic<int>>& made_;
};

TEST(runner_test, a_paused_workers_chunk_is_made_again_as_text_and_never_in_place)
{
    constexpr std::int64_t count = 100'000; // more chunks than are ever in flight
    std::atomic<int> first_rows = 0;
    std::string taken;
    runner::run(
        request_of(count, 4), logos, runner::rows_into::text,
        [&] { return std::make_unique<pausing_sink>(first_rows); },
        [&](std::string& text) {
            taken += text;
            return true;
        });
    EXPECT_EQ(first_rows, 2);
    const std::string whole = numbers(count);
    const auto differ = std::mismatch(taken.begin(), taken.end(), whole.begin(), whole.end());
    EXPECT_TRUE(taken == whole) << "from byte " << differ.first - taken.begin() << ": "
                                << std::string(differ.first, taken.end()).substr(0, 80) << " against "
                                << std::string(differ.second, whole.end()).substr(0, 80);

    std::vector<std::atomic<int>> made(count);
    runner::run(
        request_of(count, 4), logos, runner::rows_into::sinks, [&] { return std::make_unique<counting_sink>(made); },
        [](std::string&) { return true; });
    EXPECT_TRUE(std::all_of(made.begin(), made.end(), [](const std::atomic<int>& n) { return n == 1; }));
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
