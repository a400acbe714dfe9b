// Hoopforge: the Python module's arguments, converted into what the request's check and the platform take

#include "arguments.h"

#include <string>

#include "platform/cores.h"

namespace py = pybind11;

namespace hoopforge::python {

// NumPy's bool still stands for an int, with a warning, where Python's is one.
bool is_bool(py::handle value)
{
    if (PyBool_Check(value.ptr()))
        return true;
    const py::dict modules = py::module_::import("sys").attr("modules");
    return modules.contains("numpy") && py::isinstance(value, modules["numpy"].attr("bool_"));
}

request::given whole_argument(py::handle value)
{
    if (!is_bool(value) && PyIndex_Check(value.ptr())) {
        const auto number = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
        if (!number)
            throw py::error_already_set();
        std::string digits = py::str(number);
        return {digits, digits};
    }
    return {std::nullopt, py::repr(value)};
}

std::optional<request::given> optional_argument(py::handle value)
{
    if (value.is_none())
        return std::nullopt;
    return whole_argument(value);
}

request::request checked(request::given_request& given, const request::field_names& names)
{
    request::checked result = request::check(given, names);
    if (result.passed)
        return *result.passed;
    const request::problem& first = result.problems.front();
    const std::optional<request::given>* value = given.value_of(first.at);
    if (value && *value && !(*value)->text)
        throw py::type_error(first.words);
    throw py::value_error(first.words);
}

request::given_request class_arguments(py::handle count, py::handle seed, py::handle start, py::handle jobs)
{
    request::given_request given;
    given.count = whole_argument(count);
    given.seed = optional_argument(seed);
    given.start = whole_argument(start);
    given.jobs = optional_argument(jobs);
    given.jobs_default = platform::usable_cores();
    return given;
}

void warn_of_shortfall(
    const runner::workers_run& run, const request::given_request& given, const request::request& chosen, int calls)
{
    if (!given.jobs)
        return;
    const std::string shortfall = run.shortfall("jobs=" + std::to_string(chosen.jobs()));
    if (!shortfall.empty() && PyErr_WarnEx(PyExc_RuntimeWarning, shortfall.c_str(), calls) != 0)
        throw py::error_already_set();
}

std::string system_name(py::handle name)
{
    if (PyBytes_Check(name.ptr()))
        return std::string(py::bytes(py::reinterpret_borrow<py::object>(name)));
    const auto encoded = py::reinterpret_steal<py::object>(PyUnicode_EncodeFSDefault(name.ptr()));
    if (!encoded)
        throw py::error_already_set();
    return std::string(py::bytes(encoded));
}

py::str shown_name(const std::string& name)
{
    const auto decoded = py::reinterpret_steal<py::str>(
        PyUnicode_DecodeFSDefaultAndSize(name.data(), static_cast<Py_ssize_t>(name.size())));
    if (!decoded)
        throw py::error_already_set();
    return decoded;
}

} // namespace hoopforge::python
