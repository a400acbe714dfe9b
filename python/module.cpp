// The C++ half of the Python package `hoopforge`: prospects and whole classes
// made by the library, as Python dicts and NumPy columns, and the tool's files.
// The arguments are checked here by the request's check, whose words the
// errors carry: TypeError for a value that is no whole number or name at all,
// ValueError for one out of its range.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "formats/format_table.h"
#include "generation/field_texts.h"
#include "generation/fields.h"
#include "generation/logo_folder.h"
#include "generation/numeric.h"
#include "generation/record.h"
#include "platform/cores.h"
#include "platform/destination.h"
#include "platform/local_year.h"
#include "request/request.h"
#include "runner/runner.h"

namespace py = pybind11;

namespace {

using hoopforge::field;
using hoopforge::prospect;
namespace request = hoopforge::request;

// The arguments as the package names them.
constexpr request::field_names argument_names {.count = "count",
    .seed = "seed",
    .start = "start",
    .jobs = "jobs",
    .format = "format",
    .season = "season",
    .header = "header=False",
    .seed_wanted = "a seed"};

// Whether `value` is True or False, Python's or NumPy's (whose bool still
// stands for an int, with a warning, where Python's is one).
bool is_bool(py::handle value)
{
    if (PyBool_Check(value.ptr()))
        return true;
    const py::dict modules = py::module_::import("sys").attr("modules");
    return modules.contains("numpy") && py::isinstance(value, modules["numpy"].attr("bool_"));
}

// A whole-number argument as the check reads it: an int (or what stands for
// one, such as NumPy's) by its digits; anything else, bools among them, as no
// number at all. Shown as repr shows it.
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

// An argument that may be None, which leaves its field to its default.
std::optional<request::given> optional_argument(py::handle value)
{
    if (value.is_none())
        return std::nullopt;
    return whole_argument(value);
}

// The request the arguments describe, or the error of their first problem.
request::request checked(request::given_request& given, const request::field_names& names = argument_names)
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

// The arguments of a class: count, seed (None: clock-seeded), start, jobs
// (None: one a usable core).
request::given_request class_arguments(py::handle count, py::handle seed, py::handle start, py::handle jobs)
{
    request::given_request given;
    given.count = whole_argument(count);
    given.seed = optional_argument(seed);
    given.start = whole_argument(start);
    given.jobs = optional_argument(jobs);
    given.jobs_default = hoopforge::platform::usable_cores();
    return given;
}

// After an explicit jobs= that could not be met, the tool's line as a
// warning, pointed at the caller `calls` frames up.
void warn_of_shortfall(const hoopforge::runner::workers_run& run, const request::given_request& given,
    const request::request& chosen, int calls)
{
    if (!given.jobs)
        return;
    const std::string shortfall = run.shortfall("jobs=" + std::to_string(chosen.jobs()));
    if (!shortfall.empty() && PyErr_WarnEx(PyExc_RuntimeWarning, shortfall.c_str(), calls) != 0)
        throw py::error_already_set();
}


py::object value_of(const field& f, const prospect& p)
{
    if (f.type == field::kind::whole)
        return py::int_(p.*f.number);
    if (f.figure())
        return py::float_(hoopforge::parse_double(f.text(p))); // the double whose shortest text is the one shown
    return py::str(std::string(f.text(p)));
}

py::dict prospect_dict(py::handle seed, py::handle number, const std::string& logos)
{
    request::given_request given;
    given.seed = whole_argument(seed);
    given.start = whole_argument(number);
    request::field_names names = argument_names;
    names.start = "number";
    const request::request chosen = checked(given, names);
    const prospect p = hoopforge::newprospect(*chosen.seed(), chosen.start(), hoopforge::logo_folder(logos));
    py::dict row;
    for (const field& f : hoopforge::fields)
        row[py::str(std::string(f.name))] = value_of(f, p);
    return row;
}

// Looks a text up by its view, without making a string of it first.
struct text_hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view> {}(text); }
};

// The texts one text field can hold, from the library's tables, and each
// one's code: its place among them. Each row keeps a code, so that Python gets
// the column as a categorical of these texts, or one string object a text,
// shared by every row that has it. Read-only once made: the workers share it.
class text_table {
public:
    text_table(const field& f, const hoopforge::logo_folder& logos)
        : texts_(hoopforge::texts_of(f, logos))
        , name_(f.name)
    {
        for (const std::string& text : texts_.texts)
            codes_.emplace(text, static_cast<std::int16_t>(codes_.size()));
    }
    text_table(const text_table&) = delete; // its codes view its own texts

    std::int16_t code_of(std::string_view text) const
    {
        const auto found = codes_.find(text);
        if (found == codes_.end())
            throw std::logic_error("the library made a " + std::string(name_) + " that is not in its table");
        return found->second;
    }

    const hoopforge::field_texts& texts() const { return texts_; }

private:
    hoopforge::field_texts texts_;
    std::string_view name_;
    std::unordered_map<std::string_view, std::int16_t, text_hash, std::equal_to<>> codes_;
};

// NumPy's names of the blocks' types below, said without importing NumPy.
constexpr const char* whole_dtype = "int16";
constexpr const char* figure_dtype = "float64";

// A class as columns: one block a kind (rows of the block are the fields of
// that kind, each a contiguous column), filled in place by the workers, each
// its own rows. The texts' block holds their codes.
struct class_columns {
    std::int64_t count;
    std::vector<const field*> wholes, figures, texts;
    py::array_t<std::int16_t> whole_block;
    py::array_t<double> figure_block;
    py::array_t<std::int16_t> code_block;
    std::vector<std::unique_ptr<text_table>> tables; // one a text field
    // The blocks' cells, taken with the GIL held, so that the workers touch no Python object.
    std::int16_t* whole_cells;
    double* figure_cells;
    std::int16_t* code_cells;

    class_columns(std::int64_t rows, const hoopforge::logo_folder& logos)
        : count(rows)
    {
        for (const field& f : hoopforge::fields)
            (f.type == field::kind::whole ? wholes : f.figure() ? figures : texts).push_back(&f);
        const auto n = static_cast<py::ssize_t>(count);
        whole_block = py::array_t<std::int16_t>({static_cast<py::ssize_t>(wholes.size()), n});
        figure_block = py::array_t<double>({static_cast<py::ssize_t>(figures.size()), n});
        code_block = py::array_t<std::int16_t>({static_cast<py::ssize_t>(texts.size()), n});
        for (const field* f : texts)
            tables.push_back(std::make_unique<text_table>(*f, logos));
        whole_cells = whole_block.mutable_data();
        figure_cells = figure_block.mutable_data();
        code_cells = code_block.mutable_data();
    }
};

// What one worker writes into the columns.
class column_filler final : public hoopforge::runner::row_sink {
public:
    explicit column_filler(class_columns& columns)
        : columns_(columns)
        , wholes_(columns.whole_cells)
        , figures_(columns.figure_cells)
        , codes_(columns.code_cells)
    {
    }

    void put(std::string&, std::int64_t row, const prospect& p) override { fill(row, p); }

    void fill(std::int64_t row, const prospect& p)
    {
        const auto n = static_cast<std::size_t>(columns_.count), i = static_cast<std::size_t>(row);
        // Column k of a block starts at k * n.
        for (std::size_t k = 0; k < columns_.wholes.size(); ++k)
            wholes_[k * n + i] = p.*columns_.wholes[k]->number;
        for (std::size_t k = 0; k < columns_.figures.size(); ++k)
            figures_[k * n + i] = hoopforge::parse_double(columns_.figures[k]->text(p));
        for (std::size_t k = 0; k < columns_.texts.size(); ++k)
            codes_[k * n + i] = columns_.tables[k]->code_of(columns_.texts[k]->text(p));
    }

private:
    class_columns& columns_;
    std::int16_t* wholes_;
    double* figures_;
    std::int16_t* codes_;
};

// Lets Python run its signal handlers now and then, from the thread that
// called, with the GIL taken back for a moment. Only Python's main thread runs
// them, so elsewhere there is nothing to check; and taking the GIL may wait for
// a busy Python thread to let it go, so it is taken at most every 50 ms.
class signal_check {
public:
    // Made with the GIL held.
    signal_check()
        : main_(is_main_thread())
        , last_(std::chrono::steady_clock::now())
    {
    }

    // True when a handler raised (KeyboardInterrupt), which is then set.
    bool raised()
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

private:
    static bool is_main_thread()
    {
        const py::module_ threading = py::module_::import("threading");
        return threading.attr("current_thread")().is(threading.attr("main_thread")());
    }

    bool main_;
    std::chrono::steady_clock::time_point last_;
};

// The class's seed (the one given or the one drawn); its blocks; for each
// field in the table's order, its kind's block and its row in it; and for each
// row of the texts' block, its texts and whether they rank:
// (seed, blocks, [(name, block, row), ...], [(texts, ranked), ...]). Made with
// the GIL released, by the runner, whose calling thread lets Python see its
// signals between chunks.
py::tuple draft_class(py::handle count, py::handle seed, py::handle start, py::handle jobs, const std::string& logos)
{
    request::given_request given = class_arguments(count, seed, start, jobs);
    const request::request chosen = request::with_seed(checked(given));
    const hoopforge::logo_folder folder(logos);
    class_columns columns(chosen.count(), folder);
    bool interrupted = false;
    signal_check signals;
    hoopforge::runner::workers_run run;
    {
        const py::gil_scoped_release released;
        run = hoopforge::runner::run(
            chosen, folder, hoopforge::runner::rows_into::sinks,
            [&columns] { return std::make_unique<column_filler>(columns); },
            [&](std::string&) {
                interrupted = signals.raised();
                return !interrupted;
            });
    }
    if (interrupted)
        throw py::error_already_set();
    warn_of_shortfall(run, given, chosen, 3); // draft_class or frame, then _columns
    py::list blocks;
    blocks.append(columns.whole_block);
    blocks.append(columns.figure_block);
    blocks.append(columns.code_block);
    py::list layout;
    std::size_t whole = 0, figure = 0, text = 0;
    for (const field& f : hoopforge::fields) {
        const std::size_t block = f.type == field::kind::whole ? 0 : f.figure() ? 1 : 2;
        const std::size_t row = block == 0 ? whole++ : block == 1 ? figure++ : text++;
        layout.append(py::make_tuple(std::string(f.name), block, row));
    }
    py::list categories;
    for (const auto& table : columns.tables)
        categories.append(py::make_tuple(table->texts().texts, table->texts().ranked));
    return py::make_tuple(*chosen.seed(), blocks, layout, categories);
}

// The class's arguments checked, and the number of shards of a Dask class:
// the errors a call would raise, raised now.
void check_shards(py::handle count, py::handle seed, py::handle start, py::handle jobs, py::handle partitions)
{
    request::given_request given = class_arguments(count, seed, start, jobs);
    if (seed.is_none())
        given.seed = whole_argument(seed); // shards join only with a seed
    checked(given);
    // A shard holds a row at least, and there are no more than a class's rows.
    constexpr request::whole_range partitions_range {1, request::count_range.highest};
    const request::given shards = whole_argument(partitions);
    if (const auto problem = request::whole_problem("partitions", shards, partitions_range)) {
        if (!shards.text)
            throw py::type_error(*problem);
        throw py::value_error(*problem);
    }
}

// Passes what is written on to the destination's buffer and lets Python see
// its signals: after Ctrl-C it refuses the rest, the
// stream fails, and the tool's workers stop.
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

// The tool's file: the same bytes, whole or not at all. Returns the class's
// seed: the one given, or the one drawn.
std::uint64_t write_class(const std::string& path, py::handle count, py::handle seed, py::handle start,
    py::handle format, py::handle season, py::handle header, py::handle jobs, const std::string& logos)
{
    if (!is_bool(header))
        throw py::type_error("header must be True or False, not " + std::string(py::repr(header)));
    request::given_request given = class_arguments(count, seed, start, jobs);
    given.format = py::isinstance<py::str>(format) ? request::given {format.cast<std::string>(), py::repr(format)}
                                                   : request::given {std::nullopt, py::repr(format)};
    given.season = optional_argument(season);
    given.season_default = hoopforge::platform::local_year(std::time(nullptr));
    given.header = PyObject_IsTrue(header.ptr()) == 1;
    const request::request chosen = request::with_seed(checked(given));
    const hoopforge::logo_folder folder(logos);

    std::optional<std::system_error> failure;
    bool interrupted = false;
    hoopforge::runner::workers_run run;
    signal_check signals;
    {
        const py::gil_scoped_release released;
        try {
            hoopforge::platform::destination to(path);
            interruptible_buffer buffer(to.buffer(), signals);
            std::ostream out(&buffer);
            run = hoopforge::runner::write_document(chosen, folder, out);
            out.flush();
            interrupted = buffer.interrupted();
            if (!interrupted)
                to.finish();
        } catch (const std::system_error& error) {
            failure = error;
        } catch (const hoopforge::platform::not_writable&) {
            failure = std::system_error(EACCES, std::generic_category()); // PermissionError, as open() gives
        }
    }
    if (interrupted)
        throw py::error_already_set();
    if (failure) {
        errno = failure->code().value();
        PyErr_SetFromErrnoWithFilename(PyExc_OSError, path.c_str());
        throw py::error_already_set();
    }
    warn_of_shortfall(run, given, chosen, 2); // write
    return *chosen.seed();
}

} // namespace

PYBIND11_MODULE(_hoopforge, module)
{
    module.doc() = "The library behind the package hoopforge; use the package.";
    module.attr("version") = HOOPFORGE_VERSION;
    // Each field: (name, meaning, dtype), the dtype of its column in a frame.
    py::list fields;
    for (const field& f : hoopforge::fields) {
        const char* dtype = f.type == field::kind::whole ? whole_dtype : f.figure() ? figure_dtype : "category";
        fields.append(py::make_tuple(std::string(f.name), std::string(f.meaning), dtype));
    }
    module.attr("fields") = fields;
    module.attr("logos_from_package") = HOOPFORGE_LOGOS_FROM_PACKAGE;
    module.def("prospect", &prospect_dict);
    module.def("draft_class", &draft_class);
    module.def("write", &write_class);
    module.def("check_shards", &check_shards);
}
