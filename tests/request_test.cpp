// Hoopforge: tests of the one check of a request: each problem in its words, each edge of each range

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "request/request.h"

namespace {

namespace request = hoopforge::request;
using request::field;

// The test's own names: each front end's tests show that its names reach the check.
constexpr request::field_names test_names {.count = "the count",
    .seed = "the seed",
    .start = "the start",
    .jobs = "the jobs",
    .format = "the format",
    .season = "the season",
    .header = "the header left out",
    .seed_wanted = "a seed first"};

// A request's fields as typed, each left out where none.
struct texts {
    std::optional<std::string> count {}, seed {}, start {}, jobs {}, format {}, season {};
    bool header = true;
    int season_default = 2027; // this year, as the front end knows it
    int jobs_default = 6;      // the usable cores
    std::string file_name {};  // the file to be written
};

request::given_request given_of(const texts& t)
{
    request::given_request given;
    const auto take = [](const std::optional<std::string>& text) {
        return text ? std::optional(request::given::typed(*text)) : std::nullopt;
    };
    given.count = take(t.count);
    given.seed = take(t.seed);
    given.start = take(t.start);
    given.jobs = take(t.jobs);
    given.format = take(t.format);
    given.season = take(t.season);
    given.header = t.header;
    given.season_default = t.season_default;
    given.jobs_default = t.jobs_default;
    given.file_name = t.file_name;
    return given;
}

const std::string count_words = "the count must be a whole number from 0 to 2147483647, not ";
const std::string seed_words = "the seed must be a whole number from 0 to 18446744073709551615, not ";
const std::string start_words = "the start must be a whole number from 0 to 288230376151711743, not ";
const std::string season_words = "the season must be a whole number from 1900 to 2200, not ";
const std::string jobs_words = "the jobs must be a whole number from 1 to 1024, not ";
const std::string format_words = "the format must be csv, jsonl, json or bbgm, not ";

TEST(request_test, each_problem_in_words_keyed_by_its_field)
{
    const struct {
        texts given;
        std::vector<request::problem> problems; // in the order told
    } cases[] = {
        {{.count = "-1"}, {{field::count, count_words + "'-1'"}}},
        {{.count = "abc"}, {{field::count, count_words + "'abc'"}}},
        {{.count = "2147483648"}, {{field::count, count_words + "'2147483648'"}}},
        {{.count = "99999999999999999999"}, {{field::count, count_words + "'99999999999999999999'"}}},
        {{.count = "1.5"}, {{field::count, count_words + "'1.5'"}}},
        {{.count = ""}, {{field::count, "the count needs a whole number from 0 to 2147483647"}}},
        {{.seed = "-3"}, {{field::seed, seed_words + "'-3'"}}},
        {{.seed = "+5"}, {{field::seed, seed_words + "'+5'"}}},
        {{.seed = "1e3"}, {{field::seed, seed_words + "'1e3'"}}},
        {{.seed = "18446744073709551616"}, {{field::seed, seed_words + "'18446744073709551616'"}}},
        {{.seed = ""}, {{field::seed, "the seed needs a whole number from 0 to 18446744073709551615"}}},
        {{.start = "1"}, {{field::start, "the start needs a seed first"}}},
        {{.start = "3"}, {{field::start, "the start needs a seed first"}}},
        {{.seed = "1", .start = "-1"}, {{field::start, start_words + "'-1'"}}},
        {{.seed = "1", .start = "288230376151711744"}, {{field::start, start_words + "'288230376151711744'"}}},
        {{.seed = "1", .start = ""}, {{field::start, "the start needs a whole number from 0 to 288230376151711743"}}},
        {{.count = "745", .seed = "1", .start = "288230376151711000"},
            {{field::start, "the start plus the count must be at most 288230376151711744 (2^58)"}}},
        // The sum is told only of a count and a start that are fine themselves.
        {{.count = "abc", .seed = "1", .start = "288230376151711743"}, {{field::count, count_words + "'abc'"}}},
        {{.jobs = "0"}, {{field::jobs, jobs_words + "'0'"}}},
        {{.jobs = "1025"}, {{field::jobs, jobs_words + "'1025'"}}},
        {{.jobs = "two"}, {{field::jobs, jobs_words + "'two'"}}},
        {{.format = "xml"}, {{field::format, format_words + "'xml'"}}},
        {{.format = ""}, {{field::format, "the format needs csv, jsonl, json or bbgm"}}},
        {{.season = "1899"}, {{field::season, season_words + "'1899'"}}},
        {{.season = "2201"}, {{field::season, season_words + "'2201'"}}},
        {{.season = "2027.5"}, {{field::season, season_words + "'2027.5'"}}},
        {{.season = ""}, {{field::season, "the season needs a year from 1900 to 2200"}}},
        // This year, where the season is left out, is held to the same years.
        {{.format = "bbgm", .season_default = 2201},
            {{field::season, "the season needs a year from 1900 to 2200, as this year (2201) is not one of them"}}},
        {{.format = "bbgm", .season_default = 1899},
            {{field::season, "the season needs a year from 1900 to 2200, as this year (1899) is not one of them"}}},
        // Header off is a state only of the formats whose pieces join.
        {{.format = "json", .header = false},
            {{field::header, "the header left out is for csv and jsonl, whose pieces join"}}},
        {{.format = "bbgm", .header = false},
            {{field::header, "the header left out is for csv and jsonl, whose pieces join"}}},
        {{.format = "xml", .header = false}, {{field::format, format_words + "'xml'"}}},
        // Every field's problem, in the fields' order whatever else is wrong.
        {{.count = "x", .seed = "y", .jobs = "0", .format = "xml", .season = ""},
            {{field::count, count_words + "'x'"}, {field::seed, seed_words + "'y'"}, {field::jobs, jobs_words + "'0'"},
                {field::format, format_words + "'xml'"}, {field::season, "the season needs a year from 1900 to 2200"}}},
    };
    for (const auto& c : cases) {
        const request::given_request given = given_of(c.given);
        const request::checked checked = request::check(given, test_names);
        SCOPED_TRACE(c.problems.front().words);
        EXPECT_FALSE(checked.passed);
        ASSERT_EQ(checked.problems.size(), c.problems.size());
        for (std::size_t i = 0; i < c.problems.size(); ++i) {
            EXPECT_EQ(checked.problems[i].at, c.problems[i].at);
            EXPECT_EQ(checked.problems[i].words, c.problems[i].words);
            EXPECT_EQ(checked.problem_of(c.problems[i].at), &checked.problems[i]);
        }
    }
}

TEST(request_test, a_request_that_passes_has_its_values_and_the_defaults)
{
    const struct {
        texts given;
        std::int64_t count;
        std::optional<std::uint64_t> seed;
        std::uint64_t start;
        int jobs;
        hoopforge::formats::format format;
        int season;
        bool header;
    } cases[] = {
        {{}, 1, std::nullopt, 0, 6, hoopforge::formats::format::csv, 2027, true},
        {{.count = "0", .seed = "18446744073709551615", .start = "288230376151711743"}, 0, UINT64_MAX,
            288230376151711743, 6, hoopforge::formats::format::csv, 2027, true},
        {{.count = "2147483647", .seed = "0", .start = "0"}, 2147483647, 0, 0, 6, hoopforge::formats::format::csv, 2027,
            true},
        {{.count = "1", .seed = "7", .start = "288230376151711743"}, 1, 7, 288230376151711743, 6,
            hoopforge::formats::format::csv, 2027, true},
        // Row 0 on is any class's, seeded or not.
        {{.start = "0"}, 1, std::nullopt, 0, 6, hoopforge::formats::format::csv, 2027, true},
        {{.count = "007", .jobs = "1024", .format = "jsonl", .season = "1900", .header = false}, 7, std::nullopt, 0,
            1024, hoopforge::formats::format::jsonl, 1900, false},
        {{.jobs = "1", .format = "bbgm", .season = "2200"}, 1, std::nullopt, 0, 1, hoopforge::formats::format::bbgm,
            2200, true},
        // Defaults at the edges of their ranges, and this year past them where
        // no season is written or one is given.
        {{.format = "bbgm", .season_default = 2200, .jobs_default = 1024}, 1, std::nullopt, 0, 1024,
            hoopforge::formats::format::bbgm, 2200, true},
        {{.format = "bbgm", .season_default = 1900, .jobs_default = 1}, 1, std::nullopt, 0, 1,
            hoopforge::formats::format::bbgm, 1900, true},
        {{.format = "bbgm", .season = "2030", .season_default = 2201}, 1, std::nullopt, 0, 6,
            hoopforge::formats::format::bbgm, 2030, true},
        {{.format = "json", .season_default = 2201}, 1, std::nullopt, 0, 6, hoopforge::formats::format::json, 2201,
            true},
        // More cores than jobs may be asked for: as many jobs as may be.
        {{.jobs_default = 1025}, 1, std::nullopt, 0, 1024, hoopforge::formats::format::csv, 2027, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        const request::checked checked = request::check(given_of(c.given), test_names);
        EXPECT_TRUE(checked.problems.empty()) << checked.problems.front().words;
        ASSERT_TRUE(checked.passed);
        const request::request& r = *checked.passed;
        EXPECT_EQ(r.count(), c.count);
        EXPECT_EQ(r.seed(), c.seed);
        EXPECT_EQ(r.start(), c.start);
        EXPECT_EQ(r.jobs(), c.jobs);
        EXPECT_EQ(r.format(), c.format);
        EXPECT_EQ(r.season(), c.season);
        EXPECT_EQ(r.header(), c.header);
    }
}

// A format is named in any case, or else chosen by the extension of the file
// written, where one chooses it; a format named always wins.
TEST(request_test, the_format_by_its_name_in_any_case_or_by_the_file_name)
{
    using hoopforge::formats::format;
    const struct {
        texts given;
        format chosen;
    } cases[] = {
        {{.format = "CSV"}, format::csv},
        {{.format = "JsonL"}, format::jsonl},
        {{.format = "BBGM"}, format::bbgm},
        {{.file_name = "class.json"}, format::json},
        {{.file_name = "out/class.JSONL"}, format::jsonl},
        {{.file_name = "class.ndjson"}, format::jsonl},
        {{.file_name = "class.csv"}, format::csv},
        {{.format = "bbgm", .file_name = "league.json"}, format::bbgm},
        {{.format = "csv", .file_name = "class.json"}, format::csv},
        // A Basketball GM file is asked for by name; other names take the default.
        {{.file_name = "class.bbgm"}, format::csv},
        {{.file_name = "class.txt"}, format::csv},
        {{.file_name = ".json"}, format::csv},
        {{.file_name = "out.json/class"}, format::csv},
        {{.file_name = "-"}, format::csv},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given.file_name + " " + c.given.format.value_or(""));
        const request::checked checked = request::check(given_of(c.given), test_names);
        ASSERT_TRUE(checked.passed);
        EXPECT_EQ(checked.passed->format(), c.chosen);
    }
    // A format the name chose is held to what it allows, as one named is.
    EXPECT_EQ(request::check(given_of({.header = false, .file_name = "class.json"}), test_names).problems.at(0).words,
        "the header left out is for csv and jsonl, whose pieces join");
}

// A field given that changes nothing in the format chosen is noted, and the
// request runs all the same; a wrong value is a problem, not a note.
TEST(request_test, fields_that_change_nothing_in_the_format_are_noted)
{
    const std::string season_note = "the season is for bbgm, so it changes nothing in ";
    const std::string header_note = "the header left out changes nothing in jsonl, which has no header row";
    const struct {
        texts given;
        std::vector<std::string> notes;
    } cases[] = {
        {{.season = "2030"}, {season_note + "csv"}},
        {{.format = "json", .season = "2030"}, {season_note + "json"}},
        {{.format = "jsonl", .header = false}, {header_note}},
        {{.season = "2030", .header = false, .file_name = "class.ndjson"}, {season_note + "jsonl", header_note}},
        {{.format = "bbgm", .season = "2030"}, {}},
        {{.header = false}, {}},
        {{.season = "1"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notes.empty() ? "none" : c.notes[0]);
        const request::checked checked = request::check(given_of(c.given), test_names);
        std::vector<std::string> notes;
        for (const request::problem& note : checked.notes)
            notes.push_back(note.words);
        EXPECT_EQ(notes, c.notes);
    }
}

// A seed is drawn only where none was given, and the rest of the request stays.
TEST(request_test, with_seed_draws_a_seed_only_where_none_was_given)
{
    const request::request given = *request::check(given_of({.count = "5", .seed = "9"}), test_names).passed;
    EXPECT_EQ(request::with_seed(given).seed(), 9u);
    const request::request unseeded
        = *request::check(given_of({.count = "5", .format = "jsonl", .header = false}), test_names).passed;
    const request::request drawn = request::with_seed(unseeded), again = request::with_seed(unseeded);
    ASSERT_TRUE(drawn.seed() && again.seed());
    EXPECT_NE(*drawn.seed(), *again.seed()); // the system's draws, 2^-64 alike
    EXPECT_EQ(drawn.count(), 5);
    EXPECT_EQ(drawn.format(), hoopforge::formats::format::jsonl);
    EXPECT_FALSE(drawn.header());
}

// A front end's own names and its own values (Python's 1.5 or None, shown as
// it shows them) reach the same words.
TEST(request_test, a_front_ends_names_and_values_in_the_same_words)
{
    const struct {
        request::given_request given;
        request::field_names names;
        std::string words;
    } cases[] = {
        {{.count = request::given {std::nullopt, "1.5"}}, {.count = "count"},
            "count must be a whole number from 0 to 2147483647, not 1.5"},
        {{.count = request::given {"-1", "-1"}}, {.count = "count"},
            "count must be a whole number from 0 to 2147483647, not -1"},
        {{.format = request::given {std::nullopt, "None"}}, {.format = "format"},
            "format must be csv, jsonl, json or bbgm, not None"},
        {{.start = request::given {"3", "3"}}, {.start = "start", .seed_wanted = "a seed"}, "start needs a seed"},
        {{.format = request::given {"json", "'json'"}, .header = false}, {.header = "header=False"},
            "header=False is for csv and jsonl, whose pieces join"},
        {{.count = request::given::typed("10"),
             .seed = request::given::typed("1"),
             .start = request::given::typed("288230376151711740")},
            {.count = "Count", .seed = "Seed", .start = "Start"},
            "Start plus Count must be at most 288230376151711744 (2^58)"},
    };
    for (const auto& c : cases) {
        const request::checked checked = request::check(c.given, c.names);
        ASSERT_EQ(checked.problems.size(), 1u) << c.words;
        EXPECT_EQ(checked.problems[0].words, c.words);
    }
    EXPECT_EQ(request::whole_problem("partitions", request::given::typed("0"), {1, 9}),
        "partitions must be a whole number from 1 to 9, not '0'");
    EXPECT_EQ(request::whole_problem("partitions", request::given::typed("9"), {1, 9}), std::nullopt);
}

} // namespace
