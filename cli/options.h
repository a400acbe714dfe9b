// Hoopforge: the tool's command line read into the class to write and where to
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "request/request.h"

namespace hoopforge::cli {

// The class to write and where to.
struct options {
    std::optional<request::request> request; // once the options are read
    std::string output;                      // empty: standard output
    bool jobs_given = false;                 // --jobs was given, not taken from the cores
    std::vector<std::string> notes;          // options given that change nothing, each a line to say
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

} // namespace hoopforge::cli
