// Hoopforge: the progress line's text and the thread that draws it
#include "progress_line.h"

#include <exception>

namespace hoopforge::cli {

namespace {

using std::chrono::milliseconds;

// Shown first after this, so that a short class shows nothing.
constexpr milliseconds first_drawn {1000};
// Drawn again this often: a few times a second.
constexpr milliseconds redrawn {250};

// A whole number to three figures in words: "850", "12.3 thousand", "4.12 million".
std::string three_figures(std::int64_t value)
{
    const struct {
        std::int64_t size;
        const char* name;
    } units[] = {{1'000'000'000, " billion"}, {1'000'000, " million"}, {1'000, " thousand"}};
    for (const auto& unit : units) {
        if (value < unit.size)
            continue;
        const std::int64_t whole = value / unit.size;
        const int decimals = whole >= 100 ? 0 : whole >= 10 ? 1 : 2;
        std::int64_t scale = 1;
        for (int i = 0; i < decimals; ++i)
            scale *= 10;
        if (decimals == 0)
            return std::to_string(whole) + unit.name;
        std::string digits = std::to_string(value % unit.size * scale / unit.size);
        digits.insert(0, static_cast<std::size_t>(decimals) - digits.size(), '0');
        return std::to_string(whole) + "." + digits + unit.name;
    }
    return std::to_string(value);
}

// "41 s", "3 min 58 s", "2 h 5 min".
std::string duration(std::int64_t seconds)
{
    if (seconds < 60)
        return std::to_string(seconds) + " s";
    if (seconds < 3600)
        return std::to_string(seconds / 60) + " min " + std::to_string(seconds % 60) + " s";
    return std::to_string(seconds / 3600) + " h " + std::to_string(seconds / 60 % 60) + " min";
}

} // namespace

std::string progress_text(std::int64_t written, std::int64_t count, milliseconds elapsed)
{
    std::string text = std::to_string(written) + " of " + std::to_string(count) + " rows";
    if (written <= 0 || elapsed.count() <= 0)
        return text;
    const std::int64_t rate = written * 1000 / elapsed.count();
    // Rounded up, so that the last second says 1 s rather than 0.
    const std::int64_t left = ((count - written) * elapsed.count() + written * 1000 - 1) / (written * 1000);
    return text + ", " + three_figures(rate) + " a second, " + duration(left) + " left";
}

progress_line::progress_line(std::int64_t count, bool rows_to_terminal)
    : count_(count)
{
    if (rows_to_terminal || count == 0 || !platform::standard_error_is_terminal())
        return;
    try {
        drawer_ = std::make_unique<platform::worker_thread>([this] { draw_until_done(); });
    } catch (const std::exception&) {
        // No thread to spare: the class is written all the same, without its progress.
    }
}

progress_line::~progress_line()
{
    {
        const std::lock_guard lock(mutex_);
        done_ = true;
    }
    woken_.notify_one();
    drawer_.reset();
    line_.reset();
}

void progress_line::draw_until_done()
{
    std::unique_lock lock(mutex_);
    for (milliseconds wait = first_drawn; !woken_.wait_for(lock, wait, [this] { return done_; }); wait = redrawn) {
        if (!line_)
            line_.emplace();
        const auto elapsed = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - began_);
        const std::string text = progress_text(written_.load(std::memory_order_relaxed), count_, elapsed);
        lock.unlock(); // the end of the class waits for no terminal
        line_->draw(text);
        lock.lock();
    }
}

} // namespace hoopforge::cli
