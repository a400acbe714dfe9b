#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "generation/logo_folder.h"
#include "generation/record.h"
#include "request/request.h"

namespace hoopforge::runner {

// However many jobs a request asks for, at most this many threads make its
// class: as many as there are chunks made or waiting to be written at once.
inline constexpr int most_workers = 32;

// What one worker makes of each row it is given: text for the calling thread
// to take in order, or anything it keeps itself (columns filled in place).
class row_sink {
public:
    virtual ~row_sink() = default;
    virtual void put(std::string& out, std::int64_t row, const prospect& p) = 0;
};

// Where a run's rows go: into text, each chunk's taken in order, so that a
// chunk that a paused worker holds up may be made again by another, the first
// to finish giving it (a seeded class gives the same rows again, an unseeded
// one others as good); or into the sinks themselves (columns filled in
// place), each row made once.
enum class rows_into { text, sinks };

// How many threads made a class.
struct workers_run {
    int wanted = 0;  // the threads worth making rows for the request's jobs, the calling one among them (0: one job)
    int started = 0; // those that made them
    std::string why; // why the others did not

    // The one line a front end shows after jobs it was told of explicitly
    // (`asked`: "--jobs 64", "jobs=64") could not be met; empty when they were.
    std::string shortfall(std::string_view asked) const;
};

// Makes the rows of `chosen` in chunks, each row put into a sink, and hands
// each chunk's text to `take` on the calling thread, in order; `take` returns
// false to stop. With one job the calling thread does it all. With more, that
// many threads make the chunks, the calling thread among them, each with a
// sink of its own from `sink_of`, called on the calling thread before a worker
// starts; with those that the system lets start when it will not start them
// all, and on the calling thread alone when it starts none. Throws what a
// sink, `take` or a worker threw.
workers_run run(const request::request& chosen, const logo_folder& logos, rows_into into,
    const std::function<std::unique_ptr<row_sink>()>& sink_of, const std::function<bool(std::string& text)>& take);

// The whole document of `chosen` into `out`, the same bytes for any number of
// jobs; stops at the first failure of `out`. After each chunk of rows is
// written, `written`, if given, is told how many rows are written so far.
workers_run write_document(const request::request& chosen, const logo_folder& logos, std::ostream& out,
    const std::function<void(std::int64_t rows)>& written = {});

} // namespace hoopforge::runner
