// Hoopforge: the tool's program: reads the options, writes the class, says what a user needs to know
#include <cstdint>
#include <ctime>
#include <exception>
#include <iostream>
#include <new>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "generation/logo_folder.h"
#include "options.h"
#include "platform/cores.h"
#include "platform/destination.h"
#include "platform/installed_logos.h"
#include "platform/local_year.h"
#include "platform/standard_streams.h"
#include "platform/terminal_line.h"
#include "platform/utf8.h"
#include "progress_line.h"
#include "runner/runner.h"

namespace hoopforge::cli {

namespace {

// Whether `text` is UTF-8 throughout, as JSON must hold it.
bool is_utf8(const std::string& text)
{
    try {
        (void)nlohmann::json(text).dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

// JSON holds only UTF-8: a logo folder whose name is not has U+FFFD in its
// place in the JSON formats' `logo` (bbgm names no logo; CSV keeps the bytes).
void warn_of_replaced_logo_folder(const hoopforge::request::request& chosen, const hoopforge::logo_folder& logos)
{
    using hoopforge::formats::format;
    if ((chosen.format() == format::json || chosen.format() == format::jsonl) && chosen.count() > 0
        && !is_utf8(logos.folder()))
        std::cerr << "hoopforge-cli: warning: the logo folder's name is not UTF-8, so each logo has U+FFFD in place of "
                     "its stray bytes\n";
}

// Writes the whole document; throws std::system_error when it cannot.
void write_class(const options& chosen)
{
    namespace platform = hoopforge::platform;
    // Rows on the terminal show how far they are themselves.
    const bool rows_to_terminal
        = (chosen.output.empty() || chosen.output == "-") && platform::standard_output_is_terminal();
    const hoopforge::logo_folder logos(platform::installed_logo_folder());
    const hoopforge::request::request& request = *chosen.request;
    platform::destination to(chosen.output);
    warn_of_replaced_logo_folder(request, logos);
    std::ostream out(to.buffer());
    const auto run = [&] {
        progress_line progress(request.count(), rows_to_terminal); // opened after the destination: see terminal_line
        return hoopforge::runner::write_document(
            request, logos, out, [&progress](std::int64_t rows) { progress.written(rows); });
    }();
    const std::string shortfall = run.shortfall("--jobs " + std::to_string(request.jobs()));
    if (chosen.jobs_given && !shortfall.empty())
        std::cerr << "hoopforge-cli: " << shortfall << '\n';
    to.finish();
}

int run(int argc, char* argv[])
{
    namespace platform = hoopforge::platform;
    platform::prepare_standard_output();
    std::vector<std::string> texts = platform::utf8_arguments(argc, argv);
    std::vector<char*> arguments;
    for (std::string& text : texts)
        arguments.push_back(text.data());
    const parsed parse = parse_options(static_cast<int>(arguments.size()), arguments.data(),
        platform::local_year(std::time(nullptr)), platform::usable_cores());
    if (parse.exit_code)
        return *parse.exit_code;
    // Without --seed, the class of a seed drawn now, which one line says once
    // the class is written, so that it can be made again.
    options chosen = parse.chosen;
    for (const std::string& note : chosen.notes)
        std::cerr << "hoopforge-cli: warning: " << note << '\n';
    const bool drawn = !chosen.request->seed();
    chosen.request = hoopforge::request::with_seed(*chosen.request);
    write_class(chosen);
    const std::uint64_t seed = *chosen.request->seed();
    if (drawn && chosen.request->count() > 0) {
        // A class whose seed is lost can never be made again: a line that
        // cannot be written (a full or closed standard error) fails the run,
        // which keeps the file it wrote.
        std::cerr.clear();
        std::cerr << "hoopforge-cli: seed " << seed << " (--seed " << seed << " makes this class again)\n";
        if (!std::cerr.flush())
            return 1;
    }
    return 0;
}

} // namespace

} // namespace hoopforge::cli

// Every failure, on any thread, ends here: the destination has removed its
// temporary file on the way, and one line says what went wrong.
int main(int argc, char* argv[])
{
    try {
        return hoopforge::cli::run(argc, argv);
    } catch (const std::system_error& error) {
        if (error.code() == std::errc::broken_pipe)
            return 1; // the reader has gone, as with `| head`: nothing to tell anyone
        std::cerr << "hoopforge-cli: cannot write " << error.what() << '\n';
    } catch (const std::bad_alloc&) {
        std::cerr << "hoopforge-cli: out of memory\n";
    } catch (const std::exception& error) {
        std::cerr << "hoopforge-cli: " << error.what() << '\n';
    }
    return 1;
}
