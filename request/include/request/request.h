// Hoopforge: a request for a class, and the one check that makes one

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/format_table.h"
#include "generation/random_source.h"

namespace hoopforge::request {

// A request's fields, in the order their problems are told.
enum class field { count, seed, start, jobs, format, season, header };

// The bounds of a request's whole numbers.
struct whole_range {
    std::uint64_t lowest, highest;
};

inline constexpr whole_range count_range {0, 2147483647};
inline constexpr whole_range seed_range {0, UINT64_MAX};
inline constexpr whole_range start_range {0, seeded_source::prospects - 1};
inline constexpr whole_range season_range {1900, 2200};
inline constexpr whole_range jobs_range {1, 1024};

// The count of a request that names none.
inline constexpr std::int64_t count_default = 1;

// start + count is at most this: a seed's class has 2^58 prospects.
inline constexpr std::uint64_t class_end = seeded_source::prospects;

// A range as the messages give it: "1 to 1024".
std::string bounds(whole_range range);

struct checked;
struct given_request;
struct field_names;
// The one check of a request, whichever front end took it in: each problem
// in the tool's words, with the front end's names for the fields.
checked check(const given_request& given, const field_names& names);

class request;
// The request as the tool and the Python package run it: one without a seed
// takes a seed drawn now from the system (random_seed), so that its class is
// that seed's and can be made again. Drawn after the check, so that a start
// still needs a seed given.
request with_seed(request asked);

// A class, or a range of one: prospects start ... start + count - 1, as a
// format writes them. Only check() makes one, so every request describes a
// valid document: a header is left out only where the format allows it.
class request {
public:
    std::int64_t count() const { return count_; }
    const std::optional<std::uint64_t>& seed() const { return seed_; } // none: clock-seeded, every run different
    std::uint64_t start() const { return start_; }                     // number of the first prospect
    int jobs() const { return jobs_; }                                 // workers making prospects; 1: no threads
    formats::format format() const { return format_; }
    int season() const { return season_; }  // the draft year of the bbgm format
    bool header() const { return header_; } // false: the header left out, so that pieces join

private:
    request() = default;
    friend checked check(const given_request& given, const field_names& names);
    friend request with_seed(request asked);

    std::int64_t count_ = 1;
    std::optional<std::uint64_t> seed_;
    std::uint64_t start_ = 0;
    int jobs_ = 1;
    formats::format format_ = formats::format::csv;
    int season_ = 0;
    bool header_ = true;
};

// A field's value as a front end took it in.
struct given {
    // The value's text: a whole number's digits, a format's name. None for a
    // value of another kind, such as Python's 1.5 or None.
    std::optional<std::string> text;
    std::string shown; // the value as a message quotes it

    // Text a user typed, quoted as it was typed: 'ten'.
    static given typed(std::string text)
    {
        std::string shown = "'" + text + "'";
        return {std::move(text), std::move(shown)};
    }
};

// A request as a front end was given it. A field left out takes its default;
// those of the season (this year) and the jobs (the usable cores) are the
// caller's to know. The jobs' default is held within jobs_range; a season
// default outside season_range is refused for a format that uses the season,
// as the same year given would be.
struct given_request {
    std::optional<given> count {}, seed {}, start {}, jobs {}, format {}, season {};
    bool header = true;
    int season_default = 0;
    int jobs_default = 1;
    // The name of the file to be written, whose extension chooses the format
    // where none is given ("class.json": json); empty: none.
    std::string file_name {};

    // The value of a field; null for the header, which is a switch.
    std::optional<given>* value_of(field f);
};

// How a front end names each field in its messages: "--count", "count", "Count".
struct field_names {
    std::string_view count {}, seed {}, start {}, jobs {}, format {}, season {}, header {};
    std::string_view seed_wanted {}; // the seed as a start asks for it: "--seed", "a seed"

    std::string_view of(field f) const;
};

// Something wrong with a field, in the words its front end shows.
struct problem {
    field at;
    std::string words;
};

// The request, when nothing is wrong with it, or every problem, one a field
// at most, in the order of `field`. Notes tell of fields given that change
// nothing in the format chosen (a season for csv): the request runs all the
// same, and a front end says them.
struct checked {
    std::optional<request> passed;
    std::vector<problem> problems;
    std::vector<problem> notes;

    // The problem with that field, or null.
    const problem* problem_of(field f) const;
};

// The problem of a front end's own whole number (not a request's field), in
// the words the check gives a field: none when it is within `range`.
std::optional<std::string> whole_problem(std::string_view name, const given& value, whole_range range);

} // namespace hoopforge::request
