// Hoopforge: the C++ half of the Python package, prospects and classes as Python objects and the tool's files
//
// The arguments are checked by the request's check, whose words the errors
// carry (arguments.h); a class is made into NumPy blocks (column_blocks.h),
// a file written as the tool writes it (class_file.h).

#include <pybind11/pybind11.h>

#include <cstdint>
#include <memory>
#include <string>

#include "arguments.h"
#include "class_file.h"
#include "column_blocks.h"
#include "formats/format_table.h"
#include "generation/fields.h"
#include "generation/logo_folder.h"
#include "generation/numeric.h"
#include "generation/record.h"
#include "request/request.h"
#include "runner/runner.h"
#include "signal_check.h"

namespace py = pybind11;

namespace hoopforge::python {

namespace {

py::object value_of(const field& f, const prospect& p)
{
    switch (kind_of(f)) {
    case column_kind::whole:
        return py::int_(p.*f.number);
    case column_kind::figure:
        return py::float_(parse_double(f.text(p))); // the double whose shortest text is the one shown
    case column_kind::text:
        break;
    }
    return text_object(f, f.text(p));
}

py::dict prospect_dict(py::handle seed, py::handle number, py::handle logos)
{
    request::given_request given;
    given.seed = whole_argument(seed);
    given.start = whole_argument(number);
    request::field_names names = argument_names;
    names.start = "number";
    const request::request chosen = checked(given, names);
    const prospect p = newprospect(*chosen.seed(), chosen.start(), logo_folder(system_name(logos)));
    py::dict row;
    for (const field& f : fields)
        row[py::str(f.name)] = value_of(f, p);
    return row;
}

// The class's seed (the one given or the one drawn); its blocks by kind; for
// each field in the table's order, its kind and its row in that kind's block;
// and each text field's categories (class_columns). Made with the GIL
// released, by the runner, whose calling thread lets Python see its signals
// between chunks.
py::tuple draft_class(py::handle count, py::handle seed, py::handle start, py::handle jobs, py::handle logos)
{
    request::given_request given = class_arguments(count, seed, start, jobs);
    const request::request chosen = request::with_seed(checked(given));
    const logo_folder folder(system_name(logos));
    class_columns columns(chosen.count(), folder);
    bool interrupted = false;
    signal_check signals;
    runner::workers_run run;
    {
        const py::gil_scoped_release released;
        run = runner::run(
            chosen, folder, runner::rows_into::sinks, [&columns] { return columns.filler(); },
            [&](std::string&) {
                interrupted = signals.raised();
                return !interrupted;
            });
    }
    if (interrupted)
        throw py::error_already_set();
    warn_of_shortfall(run, given, chosen, 3); // draft_class or frame, then _made
    return py::make_tuple(*chosen.seed(), columns.blocks(), columns.layout(), columns.texts());
}

// The class's arguments checked, and the number of shards of a Dask class:
// the errors a call would raise, raised now.
void check_shards(py::handle count, py::handle seed, py::handle start, py::handle jobs, py::handle partitions)
{
    request::given_request given = class_arguments(count, seed, start, jobs);
    if (seed.is_none())
        given.seed = whole_argument(seed); // shards join only with a seed
    checked(given);
    const request::given shards = whole_argument(partitions);
    if (const auto problem = request::whole_problem("partitions", shards, partitions_range)) {
        if (!shards.text)
            throw py::type_error(*problem);
        throw py::value_error(*problem);
    }
}

} // namespace

} // namespace hoopforge::python

PYBIND11_MODULE(_hoopforge, module)
{
    namespace python = hoopforge::python;
    namespace request = hoopforge::request;
    module.doc() = "The library behind the package hoopforge; use the package.";
    module.attr("version") = HOOPFORGE_VERSION;
    // Each field: (name, meaning, kind), in the table's order.
    py::list fields;
    for (const hoopforge::field& f : hoopforge::fields)
        fields.append(
            py::make_tuple(py::str(f.name), py::str(f.meaning), py::str(python::kind_name(python::kind_of(f)))));
    module.attr("fields") = fields;
    // Each kind's block's dtype: {kind: dtype}.
    py::dict dtypes;
    for (const auto kind : {python::column_kind::whole, python::column_kind::figure, python::column_kind::text})
        dtypes[py::str(python::kind_name(kind))] = py::str(python::block_dtype(kind));
    module.attr("dtypes") = dtypes;
    py::list formats;
    for (const hoopforge::formats::format_info& f : hoopforge::formats::format_table)
        formats.append(py::str(f.name));
    module.attr("formats") = formats;
    // The ranges of the arguments, as the errors say them ("0 to 2147483647"),
    // for the package's docstrings.
    py::dict ranges;
    ranges["count"] = request::bounds(request::count_range);
    ranges["seed"] = request::bounds(request::seed_range);
    ranges["start"] = request::bounds(request::start_range);
    ranges["jobs"] = request::bounds(request::jobs_range);
    ranges["season"] = request::bounds(request::season_range);
    ranges["partitions"] = request::bounds(python::partitions_range);
    ranges["class_end"] = std::to_string(request::class_end);
    module.attr("ranges") = ranges;
    module.attr("logos_from_package") = HOOPFORGE_LOGOS_FROM_PACKAGE;
    module.def("prospect", &python::prospect_dict);
    module.def("draft_class", &python::draft_class);
    module.def("write", &python::write_class);
    module.def("check_shards", &python::check_shards);
}
