// Hoopforge: the row driver's tests: a range chunk by chunk, and a document's pieces joined
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "generation/logo_folder.h"
#include "generation/record.h"
#include "request/request.h"
#include "request/row_driver.h"

namespace {

namespace request = hoopforge::request;

const hoopforge::logo_folder logos {"schools/"};

request::request request_of(std::string count, std::optional<std::string> seed, std::string start,
    std::string format = "csv", bool header = true)
{
    request::given_request given;
    given.count = request::given::typed(std::move(count));
    if (seed)
        given.seed = request::given::typed(std::move(*seed));
    given.start = request::given::typed(std::move(start));
    given.format = request::given::typed(std::move(format));
    given.season = request::given::typed("2031");
    given.header = header;
    const request::checked checked = request::check(given, {.count = "count", .seed = "seed", .start = "start"});
    EXPECT_TRUE(checked.passed) << checked.problems.front().words;
    return checked.passed.value();
}

TEST(row_driver_test, rows_of_a_range_chunk_by_chunk_until_told_to_stop)
{
    const struct {
        std::string seed, start;
        request::row_range rows;
        std::int64_t chunk_rows;
        int chunks_before_stop; // go_on says stop after this many chunks; -1: never
        std::vector<std::int64_t> made, chunk_ends;
    } cases[] = {
        {"42", "0", {0, 5}, 2, -1, {0, 1, 2, 3, 4}, {2, 4, 5}},
        {"42", "0", {0, 5}, 5, -1, {0, 1, 2, 3, 4}, {5}},
        {"42", "0", {0, 5}, 100, -1, {0, 1, 2, 3, 4}, {5}},
        {"7", "1000", {3, 9}, 4, -1, {3, 4, 5, 6, 7, 8}, {7, 9}},
        {"7", "1000", {3, 9}, 1, 2, {3, 4}, {4, 5}},
        {"18446744073709551615", "288230376151711740", {1, 4}, 1, -1, {1, 2, 3}, {2, 3, 4}},
        {"1", "0", {2, 2}, 3, -1, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seed + " from " + c.start + ", rows " + std::to_string(c.rows.first) + " to "
            + std::to_string(c.rows.end) + " by " + std::to_string(c.chunk_rows));
        const request::request chosen = request_of(std::to_string(c.rows.end), c.seed, c.start);
        request::row_driver driver(chosen, logos);
        std::vector<std::int64_t> made, chunk_ends;
        const bool finished = driver.drive(
            c.rows, c.chunk_rows,
            [&](std::int64_t row, const hoopforge::prospect& p) {
                made.push_back(row);
                // Row i of the request is prospect start + i of its seed.
                EXPECT_EQ(p, hoopforge::newprospect(std::stoull(c.seed), std::stoull(c.start) + row, logos));
            },
            [&] {
                chunk_ends.push_back(made.empty() ? c.rows.first : made.back() + 1);
                return static_cast<int>(chunk_ends.size()) != c.chunks_before_stop;
            });
        EXPECT_EQ(finished, c.chunks_before_stop < 0);
        EXPECT_EQ(made, c.made);
        EXPECT_EQ(chunk_ends, c.chunk_ends);
    }
}

// Pieces of a document, each made from its own request as the page's workers
// make them, join into the whole; a piece without its header joins shards.
TEST(row_driver_test, pieces_of_a_document_join_into_the_whole)
{
    const auto text_of = [](const request::request& chosen, bool opens_rows, bool whole) {
        request::document_text text(chosen, opens_rows);
        std::string out;
        if (whole)
            text.begin(out);
        request::row_driver driver(chosen, logos);
        driver.drive(
            {0, chosen.count()}, [&](std::int64_t row, const hoopforge::prospect& p) { text.row(out, row, p); });
        if (whole)
            text.end(out);
        return out;
    };
    for (const std::string format : {"csv", "jsonl", "json", "bbgm"}) {
        SCOPED_TRACE(format);
        const std::string whole = text_of(request_of("7", "5", "100", format), true, true);
        request::document_text ends(request_of("7", "5", "100", format));
        std::string joined;
        ends.begin(joined);
        joined += text_of(request_of("3", "5", "100", format), true, false);
        joined += text_of(request_of("4", "5", "103", format), false, false);
        ends.end(joined);
        EXPECT_EQ(joined, whole);
        // An empty document is its opening and closing.
        const std::string empty = text_of(request_of("0", "5", "100", format), true, true);
        EXPECT_EQ(empty.empty(), format == "jsonl");
    }
    // Without the header, csv shards join after the whole class's first piece.
    const std::string first = text_of(request_of("3", "5", "0", "csv"), true, true);
    const std::string second = text_of(request_of("4", "5", "3", "csv", false), true, true);
    EXPECT_EQ(first + second, text_of(request_of("7", "5", "0", "csv"), true, true));
}

} // namespace
