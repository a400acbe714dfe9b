// Hoopforge: the threaded runner, a request's rows made in chunks by worker threads and taken in order

#include "runner/runner.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <vector>

#include "platform/worker_thread.h"
#include "request/row_driver.h"

namespace hoopforge::runner {

namespace {

// Rows a chunk: long enough that handing a chunk over is a small part of
// making it, short enough that the chunks in flight stay small
// (bench/README.md has the measures that chose it).
constexpr std::int64_t chunk_rows = 512;

// At most this many chunks are made or wait to be written at once, whatever
// the number of jobs: that bounds memory and the workers that can be busy, and
// leaves the workers room to run ahead of the writing.
constexpr std::int64_t most_chunks = most_workers;

// The chunks the taking thread waits for before it wakes, so that each wake-up
// (a switch between processors, dear on a virtual machine) serves several.
constexpr std::int64_t taken_together = most_chunks / 4;

// Whether a text holds storage of its own, more than an empty one's.
bool has_storage(const std::string& text)
{
    return text.capacity() > std::string().capacity();
}

// One worker's part, made on the calling thread before the worker starts.
// Each on cache lines of its own: the record a driver refills at every row
// would otherwise share a line with its neighbour's, which the two workers'
// writes would pull from core to core.
struct alignas(64) worker_part {
    request::row_driver driver;
    std::unique_ptr<row_sink> sink;
};

// The chunks of one run, made by workers and taken in order by the thread
// that made the queue. A chunk made wakes the taker only when it waits for
// that chunk; a chunk taken wakes one waiting worker, for the one slot it frees.
class chunk_queue {
public:
    // `into`: text, taken in order, whose chunks may be made twice (see
    // take); or sinks, whose chunks are made once each, in any order.
    chunk_queue(std::int64_t rows, rows_into into)
        : rows_(rows)
        , chunks_((rows + chunk_rows - 1) / chunk_rows)
        , slots_(static_cast<std::size_t>(most_chunks))
        , text_(into == rows_into::text)
    {
    }

    std::int64_t chunks() const { return chunks_; }

    // A worker's life: takes chunks and makes them until there are none left.
    void work(worker_part& part)
    {
        try {
            std::string rows, spare;
            for (job next; take(next, rows, spare);) {
                std::string& into = next.again ? spare : rows;
                make(part, next, into);
                put(next, into);
            }
        } catch (...) {
            fail(std::current_exception());
        }
    }

    // The calling thread's part, until the last chunk or a stop: for text,
    // hands the chunks to `take` in order and makes chunks itself, with
    // `own`, while the next to take is not made yet; into sinks, makes chunks
    // like a worker and calls `take` after each.
    void take_all(worker_part& own, const std::function<bool(std::string&)>& take)
    {
        if (!text_) {
            make_in_place(own, take);
            return;
        }
        std::string rows; // the storage of the chunk taken last, for its slot's next chunk
        std::string made, spare;
        std::unique_lock lock(mutex_);
        while (taken_ < chunks_ && !stopped_) {
            slot& s = slot_of(taken_);
            if (s.ready) {
                rows.swap(s.rows);
                s.ready = false;
                s.made_again = false;
                ++taken_;
                const bool wake = workers_waiting_ > 0;
                lock.unlock();
                if (wake)
                    worker_woken_.notify_one(); // one slot free: one chunk for one worker
                const bool go_on = take(rows);
                lock.lock();
                if (!go_on)
                    break;
                continue;
            }
            // Making a chunk here would only hold up the taking while workers
            // wait for slots: then this thread makes none but the one they
            // wait behind.
            if (job next; find_job(next, made, spare, workers_waiting_ == 0)) {
                std::string& into = next.again ? spare : made;
                lock.unlock();
                make(own, next, into);
                lock.lock();
                put_locked(next, into);
                continue;
            }
            // Nothing to make: until a chunk a few on is made, by when those
            // before it mostly are too.
            wait_for(lock, std::min(taken_ + taken_together - 1, chunks_ - 1));
            wait_for(lock, taken_);
        }
        lock.unlock();
        stop();
    }

    void make_in_place(worker_part& own, const std::function<bool(std::string&)>& take)
    {
        std::string none, spare;
        for (job next;;) {
            {
                std::unique_lock lock(mutex_);
                if (!find_job(next, none, spare, true)) {
                    awaited_ = chunks_;
                    taker_woken_.wait(lock, [this] { return stopped_ || made_ == chunks_; });
                    break;
                }
            }
            make(own, next, none);
            put(next, none);
            if (!take(none))
                break;
        }
        stop();
    }

    void stop()
    {
        {
            const std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        taker_woken_.notify_all();
        worker_woken_.notify_all();
    }

    void rethrow() const
    {
        if (failure_)
            std::rethrow_exception(failure_);
    }

private:
    // A chunk to make: the next in turn, or again one that another holds.
    struct job {
        std::int64_t chunk = 0;
        bool again = false;
    };

    struct slot {
        std::string rows;
        bool ready = false;
        bool made_again = false; // a second worker makes its chunk too
    };

    slot& slot_of(std::int64_t chunk) { return slots_[static_cast<std::size_t>(chunk) % slots_.size()]; }

    // A worker's next chunk: the next one in turn, with the storage of its
    // slot, once the chunk that held the slot before has been taken. When the
    // slots are full (or all chunks are handed out), the chunk that the taker
    // waits for, which another worker holds (one the machine may have
    // paused), is made again, into storage of the worker's own, by one worker
    // at a time: the first to finish gives it. False when there is no more to do.
    bool take(job& next, std::string& rows, std::string& spare)
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (stopped_)
                return false;
            if (find_job(next, rows, spare, true))
                return true;
            if (next_ == chunks_)
                return false;
            ++workers_waiting_;
            worker_woken_.wait(lock);
            --workers_waiting_;
        }
    }

    // A chunk to make now, if there is one (see take); the next in turn only
    // where `in_turn`. With the lock held.
    bool find_job(job& next, std::string& rows, std::string& spare, bool in_turn)
    {
        if (stopped_)
            return false;
        if (!text_ && next_ < chunks_) {
            next = {next_++, false};
            return true;
        }
        if (in_turn && next_ < chunks_ && next_ < taken_ + static_cast<std::int64_t>(slots_.size())) {
            next = {next_++, false};
            rows.swap(slot_of(next.chunk).rows);
            return true;
        }
        slot& oldest = slot_of(taken_);
        if (!text_ || remaking_ || taken_ >= next_ || oldest.ready || oldest.made_again)
            return false;
        oldest.made_again = remaking_ = true;
        next = {taken_, true};
        if (!has_storage(spare) && !unused_.empty()) {
            spare.swap(unused_.back());
            unused_.pop_back();
        }
        return true;
    }

    // The rows of a chunk, into `into`.
    void make(worker_part& part, const job& next, std::string& into)
    {
        into.clear();
        const std::int64_t first = next.chunk * chunk_rows;
        const request::row_range range {first, std::min(first + chunk_rows, rows_)};
        part.driver.drive(range, [&](std::int64_t row, const prospect& p) {
            part.sink->put(into, row, p);
            // Room for the whole chunk, with a margin for longer rows, so that
            // the slot's storage is not doubled past its need.
            if (row == first)
                into.reserve(into.size() * chunk_rows * 5 / 4);
        });
    }

    // A chunk made: given to its slot, unless another worker gave it first.
    void put(const job& made, std::string& rows)
    {
        bool wake = false;
        {
            const std::lock_guard lock(mutex_);
            wake = put_locked(made, rows);
        }
        if (wake)
            taker_woken_.notify_one();
    }

    // put's work, with the lock held: whether the taker waits for this chunk.
    // Storage no slot takes is kept for the chunks made again: never freed and
    // made anew, whose storage of many sizes would spread the heap.
    bool put_locked(const job& made, std::string& rows)
    {
        if (!text_)
            return ++made_ == chunks_ && awaited_ == chunks_;
        if (made.again)
            remaking_ = false;
        slot& s = slot_of(made.chunk);
        if (made.chunk < taken_ || s.ready) {
            unused_.push_back(std::move(rows));
            rows = std::string();
            return false;
        }
        s.rows.swap(rows);
        s.ready = true;
        return made.chunk == awaited_;
    }

    void fail(std::exception_ptr failure)
    {
        {
            const std::lock_guard lock(mutex_);
            if (!failure_)
                failure_ = std::move(failure);
        }
        stop();
    }

    // The taker's sleep until `chunk` is made, or the run stops.
    void wait_for(std::unique_lock<std::mutex>& lock, std::int64_t chunk)
    {
        slot& s = slot_of(chunk);
        awaited_ = chunk;
        taker_woken_.wait(lock, [&] { return stopped_ || s.ready; });
        awaited_ = -1;
    }

    const std::int64_t rows_;
    const std::int64_t chunks_;
    std::vector<slot> slots_;
    const bool text_;
    std::int64_t made_ = 0; // into sinks: the chunks made
    std::mutex mutex_;
    bool remaking_ = false;           // a worker makes again a chunk another holds: one at a time
    std::vector<std::string> unused_; // storage of chunks made twice, for those made again
    std::condition_variable taker_woken_;
    std::condition_variable worker_woken_; // a slot is free
    int workers_waiting_ = 0;
    std::int64_t awaited_ = -1; // the chunk the taker sleeps for
    std::int64_t next_ = 0;     // the next chunk a worker takes
    std::int64_t taken_ = 0;    // chunks taken so far
    bool stopped_ = false;
    std::exception_ptr failure_;
};

// The rows on the calling thread alone.
void run_in_turn(std::int64_t count, worker_part& part, const std::function<bool(std::string&)>& take)
{
    std::string rows;
    part.driver.drive(
        {0, count}, chunk_rows, [&](std::int64_t row, const prospect& p) { part.sink->put(rows, row, p); },
        [&] {
            const bool go_on = take(rows);
            rows.clear();
            return go_on;
        });
}

// Each worker's rows as the request's format writes them.
class text_sink final : public row_sink {
public:
    explicit text_sink(const request::request& chosen)
        : text_(chosen)
    {
    }
    void put(std::string& out, std::int64_t row, const prospect& p) override { text_.row(out, row, p); }

private:
    request::document_text text_;
};

} // namespace

std::string workers_run::shortfall(std::string_view asked) const
{
    if (started >= wanted)
        return {};
    return std::string(asked)
        + " could not be met: " + (started <= 1 ? std::string("one thread") : std::to_string(started) + " workers")
        + " made the class (" + why + "); the output is the same";
}

workers_run run(const request::request& chosen, const logo_folder& logos, rows_into into,
    const std::function<std::unique_ptr<row_sink>()>& sink_of, const std::function<bool(std::string&)>& take)
{
    workers_run made;
    worker_part own {request::row_driver(chosen, logos), sink_of()};
    chunk_queue queue(chosen.count(), into);
    if (chosen.jobs() > 1)
        made.wanted = static_cast<int>(std::min({std::int64_t {chosen.jobs()}, most_chunks, queue.chunks()}));
    // The bytes are the same for any number of workers, so the class is
    // made with as many as the system lets start (ulimit -u, -v), even none
    // but the calling thread. What a worker needs is made here, before it starts.
    std::vector<worker_part> parts;
    std::vector<std::unique_ptr<platform::worker_thread>> workers;
    made.started = std::min(made.wanted, 1);
    if (made.wanted > 1)
        platform::share_one_heap_where_memory_is_limited();
    try {
        parts.reserve(static_cast<std::size_t>(made.wanted));   // a part never moves once its worker runs
        workers.reserve(static_cast<std::size_t>(made.wanted)); // so that a started worker is always kept
        for (; made.started < made.wanted; ++made.started) {
            worker_part& part = parts.emplace_back(worker_part {request::row_driver(chosen, logos), sink_of()});
            workers.push_back(std::make_unique<platform::worker_thread>([&queue, &part] { queue.work(part); }));
        }
    } catch (const std::exception& error) {
        made.why = error.what();
    }
    if (workers.empty()) {
        run_in_turn(chosen.count(), own, take);
        return made;
    }
    try {
        queue.take_all(own, take);
    } catch (...) {
        queue.stop();
        workers.clear(); // each waits for its thread
        throw;
    }
    workers.clear();
    queue.rethrow();
    return made;
}

workers_run write_document(const request::request& chosen, const logo_folder& logos, std::ostream& out,
    const std::function<void(std::int64_t rows)>& written)
{
    request::document_text document(chosen);
    std::string text;
    document.begin(text);
    out << text;
    std::int64_t rows_written = 0; // the chunks come in order, each of chunk_rows but the last
    const workers_run made = run(
        chosen, logos, rows_into::text, [&chosen] { return std::make_unique<text_sink>(chosen); },
        [&](std::string& rows) {
            out.write(rows.data(), static_cast<std::streamsize>(rows.size()));
            rows_written = std::min(rows_written + chunk_rows, chosen.count());
            if (written)
                written(rows_written);
            return static_cast<bool>(out);
        });
    text.clear();
    document.end(text);
    out << text;
    return made;
}

} // namespace hoopforge::runner
