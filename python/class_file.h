// Hoopforge: the tool's file written from Python, whole or not at all, stopped by Ctrl-C

#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>

namespace hoopforge::python {

// The tool's file: the same bytes, whole or not at all, at `path` (str or
// bytes, as open() takes them; an OSError names it as given). Returns the
// class's seed: the one given, or the one drawn.
std::uint64_t write_class(pybind11::handle path, pybind11::handle count, pybind11::handle seed, pybind11::handle start,
    pybind11::handle format, pybind11::handle season, pybind11::handle header, pybind11::handle jobs,
    pybind11::handle logos);

} // namespace hoopforge::python
