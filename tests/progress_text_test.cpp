// Hoopforge: tests of the words of the tool's progress line: the rows, the rate and the time left
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "progress_line.h"

namespace {

using std::chrono::milliseconds;

TEST(progress_text_test, rows_rate_and_time_left_in_words)
{
    const struct {
        std::int64_t written, count;
        milliseconds elapsed;
        std::string text;
    } cases[] = {
        {0, 100, milliseconds(1000), "0 of 100 rows"},
        {850, 1700, milliseconds(1000), "850 of 1700 rows, 850 a second, 1 s left"},
        {12'345, 1'000'000, milliseconds(1000), "12345 of 1000000 rows, 12.3 thousand a second, 1 min 21 s left"},
        {4'120'000, 100'000'000, milliseconds(1000), "4120000 of 100000000 rows, 4.12 million a second, 24 s left"},
        // Whole units with no fraction, and three figures before the point.
        {1'000'000, 10'000'000, milliseconds(1000), "1000000 of 10000000 rows, 1.00 million a second, 9 s left"},
        {412'000'000, 2'000'000'000, milliseconds(1000),
            "412000000 of 2000000000 rows, 412 million a second, 4 s left"},
        {1'500'000, 2'000'000'000, milliseconds(1000),
            "1500000 of 2000000000 rows, 1.50 million a second, 22 min 13 s left"},
        {1000, 2'000'000'000, milliseconds(2000), "1000 of 2000000000 rows, 500 a second, 1111 h 6 min left"},
        // The last rows say a second left until there are none.
        {999, 1000, milliseconds(1000), "999 of 1000 rows, 999 a second, 1 s left"},
        {1000, 1000, milliseconds(1000), "1000 of 1000 rows, 1.00 thousand a second, 0 s left"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hoopforge::cli::progress_text(c.written, c.count, c.elapsed), c.text);
}

} // namespace
