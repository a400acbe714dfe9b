#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <ostream>
#include <system_error>

#include "formats.h"
#include "options.h"
#include "random_source.h"
#include "record.h"
#include "sink.h"

namespace {

int current_year()
{
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    return static_cast<int>(std::chrono::year_month_day(today).year());
}

int write_class(const options& chosen, hoopforge::random_source& source)
{
    destination to(chosen.output);
    std::ostream out(to.buffer());
    const auto writer = make_writer(chosen.output_format, chosen.season);
    writer->begin(out);
    hoopforge::prospect p; // refilled in place: no allocation per prospect once warm
    for (std::int64_t i = 0; i < chosen.count && out; ++i) {
        hoopforge::newprospect(source, p);
        writer->write(out, p);
    }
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
    const parsed parse = parse_options(argc, argv, current_year());
    if (parse.exit_code)
        return *parse.exit_code;
    try {
        if (parse.chosen.seed) {
            hoopforge::pcg_source source(*parse.chosen.seed);
            return write_class(parse.chosen, source);
        }
        hoopforge::pcg_source source(hoopforge::pcg_source::cycle_reading);
        return write_class(parse.chosen, source);
    } catch (const std::system_error& error) {
        std::cerr << "hoopforge-cli: cannot write " << error.what() << '\n';
        return 1;
    }
}
