// Hoopforge: lets Python run its signal handlers while the library works with the GIL released

#include "signal_check.h"

#include <pybind11/pybind11.h>

namespace py = pybind11;

namespace hoopforge::python {

namespace {

bool is_main_thread()
{
    const py::module_ threading = py::module_::import("threading");
    return threading.attr("current_thread")().is(threading.attr("main_thread")());
}

} // namespace

signal_check::signal_check()
    : main_(is_main_thread())
    , last_(std::chrono::steady_clock::now())
{
}

bool signal_check::raised()
{
    if (!main_)
        return false;
    const auto now = std::chrono::steady_clock::now();
    if (now - last_ < std::chrono::milliseconds(50))
        return false;
    last_ = now;
    const py::gil_scoped_acquire held;
    return PyErr_CheckSignals() != 0;
}

} // namespace hoopforge::python
