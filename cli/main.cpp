#include <cerrno>
#include <chrono>
#include <iostream>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "class_maker.h"
#include "cores.h"
#include "destination.h"
#include "installed_logos.h"
#include "logo_folder.h"
#include "options.h"
#include "platform.h"
#include "writer.h"

namespace {

int current_year()
{
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    return static_cast<int>(std::chrono::year_month_day(today).year());
}

// Writes the whole document; throws std::system_error when it cannot.
void write_class(const options& chosen)
{
    namespace platform = hoopforge::platform;
    const hoopforge::logo_folder logos(platform::installed_logo_folder());
    platform::destination to(chosen.output);
    std::ostream out(to.buffer());
    const auto writer = hoopforge::formats::make_writer(chosen.format, chosen.season);
    std::string text;
    if (chosen.header)
        writer->begin(text);
    out << text;
    hoopforge::classes::write_rows(chosen, logos, *writer, out);
    text.clear();
    writer->end(text, chosen.count == 0);
    out << text;
    to.finish();
}

} // namespace

int main(int argc, char* argv[])
{
    namespace platform = hoopforge::platform;
    platform::prepare_standard_output();
    std::vector<std::string> texts = platform::utf8_arguments(argc, argv);
    std::vector<char*> arguments;
    for (std::string& text : texts)
        arguments.push_back(text.data());
    const parsed parse = parse_options(
        static_cast<int>(arguments.size()), arguments.data(), current_year(), platform::usable_cores());
    if (parse.exit_code)
        return *parse.exit_code;
    try {
        write_class(parse.chosen);
        return 0;
    } catch (const std::system_error& error) {
        if (error.code() == std::errc::broken_pipe)
            return 1; // the reader has gone, as with `| head`: nothing to tell anyone
        std::cerr << "hoopforge-cli: cannot write " << error.what() << '\n';
        return 1;
    }
}
