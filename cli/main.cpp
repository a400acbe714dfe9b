#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <ostream>
#include <system_error>
#include <vector>

#include "class_maker.h"
#include "cores.h"
#include "formats.h"
#include "options.h"
#include "platform.h"
#include "sink.h"

namespace {

int current_year()
{
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    return static_cast<int>(std::chrono::year_month_day(today).year());
}

int write_class(const options& chosen)
{
    destination to(chosen.output);
    std::ostream out(to.buffer());
    const auto writer = make_writer(chosen.output_format, chosen.season);
    if (chosen.header)
        writer->begin(out);
    write_rows(chosen, *writer, out);
    writer->end(out);
    const int error = to.finish();
    if (error == EPIPE)
        return 1; // the reader has gone, as with `| head`: nothing to tell anyone
    if (error != 0) {
        std::cerr << "hoopforge-cli: cannot write " << to.name() << ": " << std::strerror(error) << '\n';
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    prepare_standard_output();
    std::vector<std::string> texts = utf8_arguments(argc, argv);
    std::vector<char*> arguments;
    for (std::string& text : texts)
        arguments.push_back(text.data());
    const parsed parse
        = parse_options(static_cast<int>(arguments.size()), arguments.data(), current_year(), usable_cores());
    if (parse.exit_code)
        return *parse.exit_code;
    try {
        return write_class(parse.chosen);
    } catch (const std::system_error& error) {
        std::cerr << "hoopforge-cli: cannot write " << error.what() << '\n';
        return 1;
    }
}
