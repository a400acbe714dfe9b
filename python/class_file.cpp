// Hoopforge: the tool's file written from Python, whole or not at all, stopped by Ctrl-C

#include "class_file.h"

#include <cerrno>
#include <ctime>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <system_error>

#include "arguments.h"
#include "generation/logo_folder.h"
#include "platform/destination.h"
#include "platform/local_year.h"
#include "request/request.h"
#include "runner/runner.h"
#include "signal_check.h"

namespace py = pybind11;

namespace hoopforge::python {

namespace {

// Passes what is written on to the destination's buffer and lets Python see
// its signals: after Ctrl-C it refuses the rest, the stream fails, and the
// tool's workers stop.
class interruptible_buffer final : public std::streambuf {
public:
    interruptible_buffer(std::streambuf* to, signal_check& signals)
        : to_(to)
        , signals_(signals)
    {
    }

    bool interrupted() const { return interrupted_; }

protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        const char one = traits_type::to_char_type(c);
        return xsputn(&one, 1) == 1 ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        if (interrupted_)
            return 0;
        if (signals_.raised()) {
            interrupted_ = true;
            return 0;
        }
        return to_->sputn(s, n);
    }
    int sync() override { return to_->pubsync(); }

private:
    std::streambuf* to_;
    signal_check& signals_;
    bool interrupted_ = false;
};

} // namespace

std::uint64_t write_class(py::handle path, py::handle count, py::handle seed, py::handle start, py::handle format,
    py::handle season, py::handle header, py::handle jobs, py::handle logos)
{
    if (!is_bool(header))
        throw py::type_error("header must be True or False, not " + std::string(py::repr(header)));
    request::given_request given = class_arguments(count, seed, start, jobs);
    given.format = py::isinstance<py::str>(format) ? request::given {format.cast<std::string>(), py::repr(format)}
                                                   : request::given {std::nullopt, py::repr(format)};
    given.season = optional_argument(season);
    given.season_default = platform::local_year(std::time(nullptr));
    given.header = PyObject_IsTrue(header.ptr()) == 1;
    const request::request chosen = request::with_seed(checked(given));
    const std::string file = system_name(path);
    const logo_folder folder(system_name(logos));

    std::optional<std::system_error> failure;
    bool interrupted = false;
    runner::workers_run run;
    signal_check signals;
    {
        const py::gil_scoped_release released;
        try {
            platform::destination to(file);
            interruptible_buffer buffer(to.buffer(), signals);
            std::ostream out(&buffer);
            run = runner::write_document(chosen, folder, out);
            out.flush();
            interrupted = buffer.interrupted();
            if (!interrupted)
                to.finish();
        } catch (const std::system_error& error) {
            failure = error;
        } catch (const platform::not_writable&) {
            failure = std::system_error(EACCES, std::generic_category()); // PermissionError, as open() gives
        }
    }
    if (interrupted)
        throw py::error_already_set();
    if (failure) {
        errno = failure->code().value();
        PyErr_SetFromErrnoWithFilenameObject(PyExc_OSError, path.ptr());
        throw py::error_already_set();
    }
    warn_of_shortfall(run, given, chosen, 2); // write
    return *chosen.seed();
}

} // namespace hoopforge::python
