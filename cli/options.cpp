// Hoopforge: the tool's command line, read by the option table and checked by the request library
#include "options.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <map>
#include <set>
#include <stdexcept>
#include <string_view>

#include <CLI/CLI.hpp>

#include "option_table.h"

namespace hoopforge::cli {

namespace {

using request::field;

// A usage error, in the words the user reads after "hoopforge-cli: ".
struct usage_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The request's fields as the messages name them: each as it was given
// ("-n" or "--count"), else by its long name.
class message_names {
public:
    message_names()
    {
        for (const option& o : option_table())
            if (o.role == option_role::field)
                spelled_[o.field] = o.name;
        seed_wanted_ = spelled_[field::seed];
    }

    void given_as(field f, std::string name) { spelled_[f] = std::move(name); }

    request::field_names names() const
    {
        return {.count = spelled_.at(field::count),
            .seed = spelled_.at(field::seed),
            .start = spelled_.at(field::start),
            .jobs = spelled_.at(field::jobs),
            .format = spelled_.at(field::format),
            .season = spelled_.at(field::season),
            .header = spelled_.at(field::header),
            .seed_wanted = seed_wanted_};
    }

private:
    std::map<field, std::string> spelled_;
    std::string seed_wanted_; // always the long name: it asks for an option not given
};

// The command line as read: each option's value by its long name, the
// switches given, and the fields' names as given.
struct given_texts {
    std::map<field, std::string> values; // the fields whose options were given
    bool no_header = false;
    std::string output;
    message_names names;
};

// Checks the values, and throws usage_error at the first problem, the same
// one of several whatever their order.
void check_values(const given_texts& given, options& chosen, int current_year, int usable_cores)
{
    request::given_request asked;
    for (const auto& [f, text] : given.values)
        *asked.value_of(f) = request::given::typed(text);
    asked.header = !given.no_header;
    asked.season_default = current_year;
    asked.jobs_default = usable_cores;
    asked.file_name = given.output;
    const request::checked checked = request::check(asked, given.names.names());
    if (!checked.passed)
        throw usage_error(checked.problems.front().words);
    chosen.request = checked.passed;
    chosen.output = given.output;
    chosen.jobs_given = given.values.contains(field::jobs);
    for (const request::problem& note : checked.notes)
        chosen.notes.push_back(note.words);
}

// What the check says of an empty value for `f`, named as given: "--count
// needs a whole number from 0 to 2147483647".
std::string empty_value_problem(field f, const message_names& names)
{
    request::given_request asked;
    *asked.value_of(f) = request::given::typed("");
    return request::check(asked, names.names()).problem_of(f)->words;
}

bool looks_like_option(std::string_view argument)
{
    // "-" names standard output and "-3" is a (refused) number, not an option.
    return argument.size() > 1 && argument[0] == '-' && (argument[1] < '0' || argument[1] > '9');
}

// Reads the arguments in our own words before the parser sees them, each
// value as the next argument, after "=" (--count=5) or joined to a short name
// (-n5), and hands each on as one --name=value by its long name, so that an
// empty value is refused rather than taking the next argument in its place.
// A bad shape throws usage_error.
std::vector<std::string> join_values(int argc, const char* const* argv, given_texts& given)
{
    std::vector<std::string> joined;
    std::set<const option*> seen;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (!looks_like_option(argument))
            throw usage_error("unexpected argument '" + std::string(argument) + "'");
        const bool long_name = argument.starts_with("--");
        const std::size_t ends = long_name ? argument.find('=') : std::min<std::size_t>(2, argument.size());
        const std::string name(argument.substr(0, ends));
        const option* o = find_option(name);
        const bool attached = ends < argument.size();
        if (o == nullptr || (!long_name && attached && o->value == value_kind::none))
            throw usage_error("unknown option '" + std::string(long_name ? name : argument) + "'");
        if (o->value == value_kind::none) {
            if (attached)
                throw usage_error(name + " takes no value");
            if (o->role == option_role::field)
                given.names.given_as(o->field, name);
            joined.push_back(o->name);
            continue;
        }
        if (!seen.insert(o).second)
            throw usage_error(name + " is given more than once");
        if (o->role == option_role::field)
            given.names.given_as(o->field, name);
        std::string value;
        if (attached)
            value = argument.substr(long_name ? ends + 1 : ends);
        else if (i + 1 < argc && !looks_like_option(argv[i + 1]))
            value = argv[++i];
        if (value.empty())
            throw usage_error(o->role == option_role::field ? empty_value_problem(o->field, given.names)
                                                            : name + " needs a file name");
        joined.push_back(o->name + "=" + value);
    }
    return joined;
}

// --help and --version: 0 once their text is out, 1 when it could not be written.
int print(const std::string& text)
{
    std::cout << text << std::flush;
    if (std::cout)
        return 0;
    const int error = errno;
    std::cerr << "hoopforge-cli: cannot write standard output: " << std::strerror(error) << '\n';
    return 1;
}

// A usage error goes to standard error; its exit code is 2.
int usage(const std::string& problem)
{
    std::cerr << "hoopforge-cli: " << problem << " (see --help)\n";
    return 2;
}

// "-n,--count", as the parser names an option.
std::string parser_names(const option& o)
{
    return o.short_name == 0 ? o.name : short_form(o) + "," + o.name;
}

} // namespace

parsed parse_options(int argc, const char* const* argv, int current_year, int usable_cores)
{
    parsed result;
    CLI::App app {"Writes whole draft classes of invented college basketball prospects.", "hoopforge-cli"};
    app.get_formatter()->column_width(30);

    given_texts given;
    std::map<std::string, std::string> texts; // what the parser binds, by long name
    for (const option& o : option_table()) {
        switch (o.role) {
        case option_role::help:
            app.set_help_flag(parser_names(o), o.words);
            break;
        case option_role::version:
            app.set_version_flag(parser_names(o), std::string("hoopforge-cli ") + HOOPFORGE_VERSION, o.words);
            break;
        case option_role::field:
        case option_role::output:
            if (o.value == value_kind::none) {
                app.add_flag(parser_names(o), given.no_header, o.words);
                break;
            }
            app.add_option(parser_names(o), texts[o.name], o.words)
                ->option_text(o.value_name + (o.default_shown.empty() ? "" : " [" + o.default_shown + "]"));
            break;
        }
    }

    try {
        std::vector<std::string> joined = join_values(argc, argv, given);
        std::reverse(joined.begin(), joined.end()); // the parser takes its arguments last first
        app.parse(std::move(joined));
        for (const option& o : option_table()) {
            if (o.value == value_kind::none || app.get_option(o.name)->count() == 0)
                continue;
            if (o.role == option_role::output)
                given.output = texts[o.name];
            else
                given.values[o.field] = texts[o.name];
        }
        check_values(given, result.chosen, current_year, usable_cores);
    } catch (const CLI::CallForHelp&) {
        result.exit_code = print(app.help());
    } catch (const CLI::CallForVersion&) {
        result.exit_code = print(app.version() + '\n');
    } catch (const CLI::ParseError& error) {
        result.exit_code = usage(error.what());
    } catch (const usage_error& error) {
        result.exit_code = usage(error.what());
    }
    return result;
}

} // namespace hoopforge::cli
