// Hoopforge: benchmarks of newprospect and the number texts against their floors

#include <charconv>
#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "counting_source.h"
#include "generation/logo_folder.h"
#include "generation/numeric.h"
#include "generation/random_source.h"
#include "generation/record.h"

using namespace hoopforge;

namespace {

const hoopforge::logo_folder logos("/usr/share/hoopforge/schools/");

// Per prospect, on average: draws and reseeds, counted over a long seeded run.
struct workload {
    double draws = 0;
    double reseeds = 0;
};

workload measure()
{
    pcg_source seeded(1);
    counting_source counter(seeded);
    constexpr int prospects = 100'000;
    for (int i = 0; i < prospects; ++i)
        benchmark::DoNotOptimize(newprospect(counter, logos));
    return {static_cast<double>(counter.draws) / prospects, static_cast<double>(counter.reseeds) / prospects};
}

const workload& per_prospect()
{
    static const workload w = measure();
    return w;
}

// Every prospect forms seven per-game texts: three of the single kind, four of
// the double kind.
void text_floor(double seed_value)
{
    for (int i = 0; i < 3; ++i)
        benchmark::DoNotOptimize(text_single(seed_value / (27 + i)));
    for (int i = 0; i < 4; ++i)
        benchmark::DoNotOptimize(text_double(seed_value / (17 + i)));
}

// The floor's common part: a prospect's draws, then its texts.
void draws_and_texts(random_source& source, int draws)
{
    float sum = 0;
    for (int i = 0; i < draws; ++i)
        sum += source.next();
    text_floor(sum);
}

void generate(benchmark::State& state, pcg_source& source)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(newprospect(source, logos));
    state.SetItemsProcessed(state.iterations());
}

void newprospect_seeded(benchmark::State& state)
{
    pcg_source source(42);
    generate(state, source);
}
BENCHMARK(newprospect_seeded);

// Into one record again and again, as the command-line tool does.
void newprospect_seeded_refilled(benchmark::State& state)
{
    pcg_source source(42);
    prospect p;
    for (auto _ : state) {
        newprospect(source, logos, p);
        benchmark::DoNotOptimize(p);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(newprospect_seeded_refilled);

// Prospect after prospect by number, as the tool makes a seeded class.
void newprospect_by_number(benchmark::State& state)
{
    seeded_source source(42);
    prospect p;
    std::uint64_t number = 0;
    for (auto _ : state) {
        newprospect(source, number++, logos, p);
        benchmark::DoNotOptimize(p);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(newprospect_by_number);

// The source as the stages see it: through the interface, its type unknown.
random_source* as_stages_see(pcg_source& source)
{
    random_source* through = &source;
    benchmark::DoNotOptimize(through);
    return through;
}

// The same draws, made the same way, and number texts with no generation around them.
void floor_seeded(benchmark::State& state)
{
    pcg_source seeded(42);
    random_source* source = as_stages_see(seeded);
    const auto draws = static_cast<int>(per_prospect().draws + 0.5);
    for (auto _ : state)
        draws_and_texts(*source, draws);
    state.SetItemsProcessed(state.iterations());
    state.counters["draws"] = per_prospect().draws;
}
BENCHMARK(floor_seeded);

void newprospect_clock_seeded(benchmark::State& state)
{
    pcg_source source(pcg_source::cycle_reading);
    generate(state, source);
}
BENCHMARK(newprospect_clock_seeded);

// The seeded floor plus as many clock readings folded in as reseeds.
void floor_clock_seeded(benchmark::State& state)
{
    pcg_source clocked(pcg_source::cycle_reading);
    random_source* source = as_stages_see(clocked);
    const auto draws = static_cast<int>(per_prospect().draws + 0.5);
    const auto reseeds = static_cast<int>(per_prospect().reseeds + 0.5);
    for (auto _ : state) {
        for (int i = 0; i < reseeds; ++i)
            source->reseed();
        draws_and_texts(*source, draws);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["reseeds"] = per_prospect().reseeds;
}
BENCHMARK(floor_clock_seeded);

// One per-game text of each kind into a record's figure, over totals 0...999
// and 27 games; and the same texts by the library's general conversion with a
// precision, as they were formed before.
void per_game_texts(benchmark::State& state)
{
    figure single, double_kind;
    int total = 0;
    for (auto _ : state) {
        text_single(total / 27.0, single);
        text_double(total / 27.0, double_kind);
        benchmark::DoNotOptimize(single.data());
        benchmark::DoNotOptimize(double_kind.data());
        total = (total + 37) % 1000;
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(per_game_texts);

void per_game_texts_by_the_library(benchmark::State& state)
{
    char single[48], double_kind[48];
    int total = 0;
    for (auto _ : state) {
        const double x = total / 27.0;
        benchmark::DoNotOptimize(
            std::to_chars(single, single + sizeof single, static_cast<float>(x), std::chars_format::general, 7).ptr);
        benchmark::DoNotOptimize(
            std::to_chars(double_kind, double_kind + sizeof double_kind, x, std::chars_format::general, 15).ptr);
        total = (total + 37) % 1000;
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(per_game_texts_by_the_library);

void steady_reading(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(pcg_source::steady_reading());
}
BENCHMARK(steady_reading);

void cycle_reading(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(pcg_source::cycle_reading());
}
BENCHMARK(cycle_reading);

// The same generation on the monotonic clock, for comparison.
void newprospect_steady_seeded(benchmark::State& state)
{
    pcg_source source(pcg_source::steady_reading);
    generate(state, source);
}
BENCHMARK(newprospect_steady_seeded);

} // namespace

BENCHMARK_MAIN();
