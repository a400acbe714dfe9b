// Hoopforge: a request's rows made from its seed, and its document as its format writes it
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "formats/writer.h"
#include "generation/logo_folder.h"
#include "generation/random_source.h"
#include "generation/record.h"
#include "request/request.h"

namespace hoopforge::request {

// Rows first ... end - 1 of a request, counted from its first row, prospect `start`.
struct row_range {
    std::int64_t first = 0, end = 0;
};

// Makes a request's rows into a sink, chunk by chunk, with a test between
// chunks that may stop it. One driver a thread: it keeps its source (each
// prospect from its own place in the seed's stream) and its record, whose
// texts keep their storage from row to row.
class row_driver {
public:
    // `chosen` is seeded (with_seed gives every front end's request its seed);
    // throws std::bad_optional_access where it is not.
    row_driver(const request& chosen, const logo_folder& logos);

    // Calls sink(row, prospect) for each row of `rows` in order, and after
    // each chunk of `chunk_rows` rows (the last one too) go_on(), which
    // returns false to stop. Returns false when it stopped so.
    template <class Sink, class GoOn> bool drive(row_range rows, std::int64_t chunk_rows, Sink&& sink, GoOn&& go_on)
    {
        for (std::int64_t first = rows.first; first < rows.end;) {
            const std::int64_t end = std::min(first + chunk_rows, rows.end);
            for (std::int64_t row = first; row < end; ++row) {
                make(row);
                sink(row, prospect_);
            }
            first = end;
            if (!go_on())
                return false;
        }
        return true;
    }

    // All of `rows` as one chunk.
    template <class Sink> void drive(row_range rows, Sink&& sink)
    {
        drive(rows, rows.end - rows.first, sink, [] { return true; });
    }

private:
    void make(std::int64_t row) { newprospect(seeded_, start_ + static_cast<std::uint64_t>(row), logos_, prospect_); }

    const logo_folder& logos_;
    std::uint64_t start_;
    seeded_source seeded_;
    prospect prospect_;
};

// A request's document as its format writes it: the opening (the header,
// unless the request leaves it out), the rows, the closing.
class document_text {
public:
    // `row` counts from the request's first row, which opens the document's
    // rows, unless the rows are a piece that starts later in a document (the
    // page's later chunks): opens_rows false.
    explicit document_text(const request& chosen, bool opens_rows = true);

    void begin(std::string& out);
    void row(std::string& out, std::int64_t row, const prospect& p)
    {
        writer_->write(out, p, row == 0 && opens_rows_ ? formats::place::first : formats::place::later);
    }
    void end(std::string& out);

private:
    std::unique_ptr<formats::record_writer> writer_;
    bool header_;
    bool empty_;
    bool opens_rows_;
};

} // namespace hoopforge::request
