#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "formats.h"

struct options {
    std::int64_t count = 1;
    std::optional<std::uint64_t> seed;
    std::uint64_t start = 0; // number of the first prospect written, with a seed only
    bool header = true;      // the CSV header row
    int jobs = 1;            // workers making prospects; 1: no threads
    format output_format = format::csv;
    std::string output; // empty: standard output
    int season = 0;
};

// Either the options to run with, or the exit code to stop with at once
// (0 after --help or --version, 2 after a usage error, reported on stderr).
struct parsed {
    options chosen;
    std::optional<int> exit_code;
};

// `current_year` is the default season of the bbgm format, `usable_cores` the
// default number of jobs.
parsed parse_options(int argc, const char* const* argv, int current_year, int usable_cores);
