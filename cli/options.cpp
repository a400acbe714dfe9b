#include "options.h"

#include <charconv>
#include <cstdio>
#include <iostream>
#include <map>
#include <string_view>

#include <CLI/CLI.hpp>

namespace {

// Whole numbers are read strictly: digits only, no sign, nothing after them.
template <typename number>
std::string read_whole(const std::string& text, number& value, number highest, const char* what)
{
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec == std::errc::invalid_argument || result.ptr != text.data() + text.size()
        || text.front() == '-' || text.front() == '+')
        return std::string(what) + " must be a whole number from 0 to " + std::to_string(highest) + ", not '" + text
            + "'";
    if (result.ec == std::errc::result_out_of_range || value > highest)
        return std::string(what) + " must be at most " + std::to_string(highest) + ", not " + text;
    return {};
}

} // namespace

parsed parse_options(int argc, const char* const* argv, int current_year)
{
    parsed result;
    options& chosen = result.chosen;
    chosen.season = current_year;

    CLI::App app {"Writes whole draft classes of invented college basketball prospects.", "hoopforge-cli"};
    app.set_version_flag("--version", std::string("hoopforge-cli ") + HOOPFORGE_VERSION);
    app.get_formatter()->column_width(28);

    std::string count_text = "1";
    std::string seed_text;
    std::string season_text;
    app.add_option("--count", count_text, "How many prospects to write (0 to 2147483647)")->option_text("N [1]");
    app.add_option("--seed", seed_text,
           "Unsigned 64-bit seed: the same seed gives the same prospects on every machine and in every later version")
        ->option_text("S");
    std::string format_text = "csv";
    app.add_option("--format", format_text,
           "csv (RFC 4180), jsonl (one object a line), json (one array) or bbgm (a Basketball GM draft class)")
        ->option_text("csv|jsonl|json|bbgm [csv]");
    const CLI::Option* output
        = app.add_option("--output", chosen.output,
                 "Write to FILE, which appears complete or not at all, instead of standard output")
              ->option_text("FILE");
    app.add_option("--season", season_text, "Draft year of the bbgm format, 1900 to 2200 [this year]")
        ->option_text("YEAR");

    std::string problem;
    try {
        app.parse(argc, argv);
        problem = read_whole(count_text, chosen.count, std::int64_t {2147483647}, "--count");
        if (problem.empty() && !seed_text.empty()) {
            std::uint64_t seed = 0;
            problem = read_whole(seed_text, seed, UINT64_MAX, "--seed");
            chosen.seed = seed;
        }
        const std::map<std::string, format, std::less<>> formats
            = {{"csv", format::csv}, {"jsonl", format::jsonl}, {"json", format::json}, {"bbgm", format::bbgm}};
        if (const auto found = formats.find(format_text); found != formats.end())
            chosen.output_format = found->second;
        else if (problem.empty())
            problem = "--format must be csv, jsonl, json or bbgm, not '" + format_text + "'";
        if (problem.empty() && output->count() > 0 && chosen.output.empty())
            problem = "--output needs a file name";
        if (problem.empty() && !season_text.empty()) {
            std::int64_t season = 0;
            problem = read_whole(season_text, season, std::int64_t {2200}, "--season");
            if (problem.empty() && season < 1900)
                problem = "--season must be from 1900 to 2200, not " + season_text;
            chosen.season = static_cast<int>(season);
        }
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        result.exit_code = 0;
        return result;
    } catch (const CLI::CallForVersion&) {
        std::cout << app.version() << '\n';
        result.exit_code = 0;
        return result;
    } catch (const CLI::ParseError& error) {
        problem = error.what();
    }
    if (!problem.empty()) {
        std::cerr << "hoopforge-cli: " << problem << " (see --help)\n";
        result.exit_code = 2;
    }
    return result;
}
