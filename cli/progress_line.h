// Hoopforge: the line that tells how far a long class is, where standard error is a terminal
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/terminal_line.h"
#include "platform/worker_thread.h"

namespace hoopforge::cli {

// "1234567 of 100000000 rows, 4.12 million a second, 3 min 58 s left", after
// `elapsed` of a class of `count` rows; no rate or time left before the first rows.
std::string progress_text(std::int64_t written, std::int64_t count, std::chrono::milliseconds elapsed);

// While a class is written: where standard error is a terminal and the rows do
// not go to one, a class that runs longer than a second shows its progress on
// one line of it, drawn again a few times a second by a thread of its own and
// cleared at the end or by a stop. Elsewhere nothing is drawn, nor any thread started.
class progress_line {
public:
    progress_line(std::int64_t count, bool rows_to_terminal);
    ~progress_line(); // the line cleared

    progress_line(const progress_line&) = delete;
    progress_line& operator=(const progress_line&) = delete;

    // The rows written so far: cheap enough for every chunk.
    void written(std::int64_t rows) { written_.store(rows, std::memory_order_relaxed); }

private:
    void draw_until_done();

    const std::int64_t count_;
    const std::chrono::steady_clock::time_point began_ = std::chrono::steady_clock::now();
    std::atomic<std::int64_t> written_ {0};
    std::mutex mutex_;
    std::condition_variable woken_;
    bool done_ = false;
    std::optional<platform::terminal_line> line_; // made at the first drawing, which takes the stops
    std::unique_ptr<platform::worker_thread> drawer_;
};

} // namespace hoopforge::cli
