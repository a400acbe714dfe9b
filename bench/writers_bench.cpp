// Hoopforge: benchmarks of a prospect made by number and written in each format

#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "formats/writer.h"
#include "generation/logo_folder.h"
#include "generation/random_source.h"
#include "generation/record.h"

namespace {

using hoopforge::formats::format;

void written(benchmark::State& state, format f)
{
    const hoopforge::logo_folder logos("/usr/share/hoopforge/schools/");
    const auto writer = hoopforge::formats::make_writer(f, 2027);
    std::string out;
    writer->begin(out);
    // Prospects by number, as the tool makes a seeded class.
    hoopforge::seeded_source source(42);
    hoopforge::prospect p;
    std::uint64_t number = 0;
    for (auto _ : state) {
        hoopforge::newprospect(source, number, logos, p);
        writer->write(out, p, number++ == 0 ? hoopforge::formats::place::first : hoopforge::formats::place::later);
        if (out.size() >= 1 << 16) // handed on in runs, as the tool does
            out.clear();
    }
    writer->end(out, number == 0);
    state.SetItemsProcessed(state.iterations());
}

void prospect_as_csv(benchmark::State& state)
{
    written(state, format::csv);
}
BENCHMARK(prospect_as_csv);

void prospect_as_jsonl(benchmark::State& state)
{
    written(state, format::jsonl);
}
BENCHMARK(prospect_as_jsonl);

void prospect_as_bbgm(benchmark::State& state)
{
    written(state, format::bbgm);
}
BENCHMARK(prospect_as_bbgm);

} // namespace

BENCHMARK_MAIN();
