// Hoopforge: the tool's options, their words and the manual's, with ranges from the request library
#include "option_table.h"

#include <bit>
#include <iterator>

#include "formats/format_table.h"
#include "runner/runner.h"

namespace hoopforge::cli {

namespace {

using formats::format_info;
using formats::format_table;
using request::bounds;
using request::field;

// "csv (RFC 4180), jsonl (one object a line), json (one array) or bbgm (a
// Basketball GM draft class)".
std::string format_summaries()
{
    std::string text;
    for (const format_info& f : format_table) {
        if (!text.empty())
            text += &f == &format_table[std::size(format_table) - 1] ? " or " : ", ";
        text += std::string(f.name) + " (" + std::string(f.summary) + ")";
    }
    return text;
}

// Which extension chooses which format: "_.csv_ csv, _.jsonl_ or _.ndjson_ jsonl, _.json_ json".
std::string extension_list()
{
    std::string text;
    for (const format_info& f : format_table) {
        std::string extensions;
        for (const std::string_view named : f.named_by)
            if (!named.empty())
                extensions += (extensions.empty() ? "_." : " or _.") + std::string(named) + "_";
        if (!extensions.empty())
            text += (text.empty() ? "" : ", ") + extensions + " " + std::string(f.name);
    }
    return text;
}

std::vector<option> make_table()
{
    const std::string class_end_power = std::to_string(std::countr_zero(request::class_end));
    const std::string most_workers = std::to_string(runner::most_workers);
    return {
        {.name = "--count",
            .short_name = 'n',
            .value_name = "N",
            .value = value_kind::whole,
            .field = field::count,
            .default_shown = std::to_string(request::count_default),
            .words = "How many prospects to write, " + bounds(request::count_range),
            .manual = "The default is " + std::to_string(request::count_default) + "."},
        {.name = "--seed",
            .short_name = 's',
            .value_name = "S",
            .value = value_kind::whole,
            .field = field::seed,
            .words = "Unsigned 64-bit seed: the same seed gives the same prospects on every machine and in every "
                     "later version",
            .manual = "See *SEED PROMISE*. Without one the tool draws a seed from the operating system, makes that "
                      "seed's class and, once it is written, says the seed on standard error in one line: "
                      "\"hoopforge-cli: seed _S_ (--seed _S_ makes this class again)\". *--count 0* writes no "
                      "prospect and says none. A run whose line cannot be written (standard error full or closed) "
                      "fails with status 1, the class written."},
        {.name = "--start",
            .value_name = "K",
            .value = value_kind::whole,
            .field = field::start,
            .default_shown = std::to_string(request::start_range.lowest),
            .words = "Number of the first prospect to write, from " + std::to_string(request::start_range.lowest)
                + ", with --seed only: rows K to K+N-1 of the seed's class",
            .manual = "*--start* _K_ *--count* _N_ writes exactly rows _K_ to _K_ + _N_ - 1 of the whole class, and "
                      "reaches _K_ at once. _K_ + _N_ may be at most 2^"
                + class_end_power + "."},
        {.name = "--format",
            .short_name = 'f',
            .value_name = formats::format_names("|", "|"),
            .value = value_kind::format,
            .field = field::format,
            .words = "The format: " + format_summaries() + "; without it, the one the output file's name chooses",
            .manual = "The file's extension chooses it: " + extension_list() + "; "
                + formats::format_names_where([](const format_info& f) { return f.named_by[0].empty(); })
                + " is asked for by name, and any other name, or standard output, takes "
                + std::string(format_table[0].name)
                + ". Format names and extensions may be in any case (*CSV*).\n\n"
                  "The columns and keys are the record's fields in order; see *COLUMNS*. Per-game figures are "
                  "exactly the text the window shows. Where the logo folder's name is not UTF-8, JSON's logo holds "
                  "U+FFFD in place of its stray bytes, and the tool says so once on standard error."},
        {.name = "--no-header",
            .field = field::header,
            .words = "Leave out the header row of " + formats::format_names_where(&format_info::header_row)
                + ", so that pieces of a class join",
            .manual = "It is for " + formats::format_names_where(&format_info::pieces_join)
                + ", whose pieces made with *--start* join into the whole; in "
                + formats::format_names_where([](const format_info& f) { return f.pieces_join && !f.header_row; })
                + ", which has no header row, it changes nothing, and the tool says so on standard error."},
        {.name = "--output",
            .short_name = 'o',
            .value_name = "FILE",
            .value = value_kind::file,
            .role = option_role::output,
            .words = "Write to FILE instead of standard output (-); a file appears complete or not at all",
            .manual
            = "The tool writes a hidden temporary file beside it "
              "(_.hoopforge-_ and six random characters) and renames it over the file at the end, so a failed or "
              "interrupted run leaves an earlier file untouched; only *kill -9*, a crash or a power cut can leave "
              "that hidden file behind. The new file keeps the old one's permission bits. A link is followed. An "
              "existing file you may not write is refused (\"_FILE_ is not writable\", status 1) and left untouched, "
              "and so, before any work, is one that no new file may replace: another's file in a sticky folder "
              "such as _/tmp_, a file in a folder you may not write, or one in an append-only folder (*chattr +a*) "
              "(\"_FILE_ cannot be replaced: ...\", saying which). *-* is standard output; _/dev/stdout_, "
              "_/dev/fd/N_ and anything that is not a regular file, such as a pipe, are written in place. Without "
              "*--format* the file's extension chooses the format."},
        {.name = "--season",
            .value_name = "YEAR",
            .value = value_kind::whole,
            .field = field::season,
            .default_shown = "this year",
            .words = "Draft year of the " + formats::format_names_where(&format_info::uses_season) + " format, "
                + bounds(request::season_range),
            .manual = "The default is this year by the local date, as *date +%Y* gives it. In another format it "
                      "changes nothing, and the tool says so on standard error."},
        {.name = "--jobs",
            .short_name = 'j',
            .value_name = "N",
            .value = value_kind::whole,
            .field = field::jobs,
            .default_shown = "cores",
            .words = "Workers making prospects, " + bounds(request::jobs_range) + ", of which at most " + most_workers
                + " run; the output is the same for any number",
            .manual = "The default is the number of cores the tool may use; 1 uses no threads. More than "
                + most_workers + " are done with " + most_workers
                + ", and a class has no more workers than chunks of rows to make. Workers the system will not "
                  "start are done without; after an explicit *--jobs* one line on standard error says so."},
        {.name = "--help", .short_name = 'h', .role = option_role::help, .words = "Show the options and exit"},
        {.name = "--version", .role = option_role::version, .words = "Show the version and exit"},
    };
}

} // namespace

const std::vector<option>& option_table()
{
    static const std::vector<option> table = make_table();
    return table;
}

const option* find_option(std::string_view name)
{
    for (const option& o : option_table())
        if (o.name == name || (o.short_name != 0 && name.size() == 2 && name[0] == '-' && name[1] == o.short_name))
            return &o;
    return nullptr;
}

std::string short_form(const option& o)
{
    return o.short_name == 0 ? std::string() : std::string {'-', o.short_name};
}

} // namespace hoopforge::cli
