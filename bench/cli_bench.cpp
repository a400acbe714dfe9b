#include <cstdint>
#include <sstream>

#include <benchmark/benchmark.h>

#include "formats.h"
#include "random_source.h"
#include "record.h"

namespace {

// Into a stream buffer that throws the bytes away, as the tool's own sink
// would hand them to write().
class null_buffer final : public std::streambuf {
protected:
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

void written(benchmark::State& state, format f)
{
    null_buffer sink;
    std::ostream out(&sink);
    const auto writer = make_writer(f, 2027);
    writer->begin(out);
    // Prospects by number, as the tool makes a seeded class.
    hoopforge::seeded_source source(42);
    hoopforge::prospect p;
    std::uint64_t number = 0;
    for (auto _ : state) {
        hoopforge::newprospect(source, number++, p);
        writer->write(out, p);
    }
    writer->end(out);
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
