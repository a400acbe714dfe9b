// Hoopforge: the Python module's arguments, converted into what the request's check and the platform take

#pragma once

#include <pybind11/pybind11.h>

#include <optional>
#include <string>

#include "request/request.h"
#include "runner/runner.h"

namespace hoopforge::python {

// The arguments as the package names them.
inline constexpr request::field_names argument_names {.count = "count",
    .seed = "seed",
    .start = "start",
    .jobs = "jobs",
    .format = "format",
    .season = "season",
    .header = "header=False",
    .seed_wanted = "a seed"};

// The shards of a Dask class: a shard holds a row at least, and there are no
// more than a class's rows.
inline constexpr request::whole_range partitions_range {1, request::count_range.highest};

// Whether `value` is True or False, Python's or NumPy's.
bool is_bool(pybind11::handle value);

// A whole-number argument as the check reads it: an int (or what stands for
// one, such as NumPy's) by its digits; anything else, bools among them, as no
// number at all. Shown as repr shows it.
request::given whole_argument(pybind11::handle value);

// An argument that may be None, which leaves its field to its default.
std::optional<request::given> optional_argument(pybind11::handle value);

// The request the arguments describe, or the error of their first problem:
// TypeError for a value that is no whole number or name at all, ValueError
// for one out of its range.
request::request checked(request::given_request& given, const request::field_names& names = argument_names);

// The arguments of a class: count, seed (None: one drawn from the system),
// start, jobs (None: one a usable core).
request::given_request class_arguments(
    pybind11::handle count, pybind11::handle seed, pybind11::handle start, pybind11::handle jobs);

// After an explicit jobs= that could not be met, the tool's line as a
// warning, pointed at the caller `calls` frames up.
void warn_of_shortfall(
    const runner::workers_run& run, const request::given_request& given, const request::request& chosen, int calls);

// A file's or folder's name, str or bytes, as the system takes it: a str
// encoded as os.fsencode encodes it, surrogate escapes back to their bytes.
std::string system_name(pybind11::handle name);

// A name from the system as Python shows one: decoded as os.fsdecode
// decodes it, so that bytes that are not UTF-8 come back as they went.
pybind11::str shown_name(const std::string& name);

} // namespace hoopforge::python
