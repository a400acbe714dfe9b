// Hoopforge: the random source's tests: the reference PCG32, its draws and the clock's reseeds
#include <cstdint>
#include <ios>
#include <set>

#include <gtest/gtest.h>
#include <pcg_random.hpp>

#include "generation/pcg32_engine.h"
#include "generation/random_source.h"

using namespace hoopforge;

TEST(random_source_test, the_engine_is_the_reference_pcg32)
{
    struct start {
        std::uint64_t seed, stream, advance;
    };
    for (const start s : {start {42, 54, 0}, start {0, 0, 1}, start {~0ull, ~0ull, 12345},
             start {2027, 54, (1ull << 58) * 64 - 64}, start {7, 1ull << 63, ~0ull}}) {
        pcg32_engine ours(s.seed, s.stream);
        pcg32 reference(s.seed, s.stream);
        ours.advance(s.advance);
        reference.advance(s.advance);
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(ours(), reference()) << s.seed << " " << s.stream << " " << s.advance << " " << i;
        ours.seed(s.stream, s.seed);
        reference.seed(s.stream, s.seed);
        EXPECT_EQ(ours(), reference());
    }
}

TEST(random_source_test, seeded_source_is_pcg32_on_stream_54)
{
    // The first outputs of pcg32(42, 54), as the PCG reference libraries give them.
    const std::uint32_t reference[] = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u};
    seeded_source seeded(42);
    seeded.begin(0);
    pcg_source from_a_seed(42);
    for (const std::uint32_t x : reference) {
        EXPECT_EQ(seeded.next(), unit_value(x));
        EXPECT_EQ(from_a_seed.raw(), x);
    }
}

TEST(random_source_test, next_is_the_top_24_bits)
{
    // u = (x >> 8) x 2^-24, exact in single precision: the low bits never
    // round a value up, nor the highest output to 1.
    const struct {
        std::uint32_t output;
        float u;
    } cases[] = {
        {0x000000ffu, 0.0f},
        {0x00000100u, 0x1p-24f},
        {0xa15c02b7u, 0x1.42b804p-1f},
        {0xffffffffu, 0x1.fffffep-1f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(unit_value(c.output), c.u) << std::hex << c.output;
    pcg_source source(42); // its first outputs, 0xa15c02b7 and 0x7b47f409
    EXPECT_EQ(source.next(), 0x1.42b804p-1f);
    EXPECT_EQ(source.next(), 0x1.ed1fdp-2f);
}

TEST(random_source_test, seeded_reseed_folds_nothing)
{
    pcg_source plain(7), reseeded(7);
    for (int i = 0; i < 100; ++i) {
        reseeded.reseed();
        EXPECT_EQ(plain.next(), reseeded.next());
    }
}

TEST(random_source_test, values_stay_below_one)
{
    pcg_source source(1);
    float highest = 0;
    for (int i = 0; i < 1'000'000; ++i) {
        const float u = source.next();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
        highest = u > highest ? u : highest;
    }
    EXPECT_GT(highest, 0.999f);
}

TEST(random_source_test, clock_is_read_at_start_and_every_reseed)
{
    int readings = 0;
    pcg_source source([&] {
        ++readings;
        return std::uint64_t {1000};
    });
    EXPECT_EQ(readings, 1);
    source.reseed();
    source.reseed();
    EXPECT_EQ(readings, 3);
}

TEST(random_source_test, reseeds_within_one_clock_reading_still_differ)
{
    // A frozen clock, even one stuck at 0, must not make draws repeat.
    for (std::uint64_t frozen : {std::uint64_t {0}, std::uint64_t {1}, std::uint64_t {123456789}}) {
        pcg_source source([frozen] { return frozen; });
        std::set<float> seen;
        for (int i = 0; i < 1000; ++i) {
            source.reseed();
            seen.insert(source.next());
        }
        EXPECT_GT(seen.size(), 990u) << frozen;
    }
}

TEST(random_source_test, reseed_folds_the_time_passed)
{
    // Two sources on the same clock readings; only one of them reseeds.
    std::uint64_t now = 1000;
    pcg_source plain([&] { return now; });
    pcg_source reseeded([&] { return now; });
    now += 137;
    reseeded.reseed();
    EXPECT_NE(plain.next(), reseeded.next());
    // Both now see the same reading; a reseed at an unchanged reading moves nothing.
    pcg_source still([] { return std::uint64_t {5}; }), other([] { return std::uint64_t {5}; });
    still.reseed();
    EXPECT_EQ(still.next(), other.next());
}

TEST(random_source_test, a_clock_going_back_never_repeats_a_draw)
{
    // The clock steps back one tick and forward again between reseeds: the
    // readings never pass 1000, so the draws run on as under a frozen clock.
    std::uint64_t now = 1000;
    pcg_source source([&] { return now; });
    pcg_source frozen([] { return std::uint64_t {1000}; });
    std::set<std::uint32_t> seen;
    for (int i = 0; i < 1000; ++i) {
        now = i % 2 == 0 ? 999 : 1000;
        source.reseed();
        const std::uint32_t drawn = source.raw();
        ASSERT_EQ(drawn, frozen.raw()) << i;
        seen.insert(drawn);
    }
    EXPECT_EQ(seen.size(), 1000u);
    // Once the clock passes its highest reading the stream moves on by the difference.
    now = 1003;
    source.reseed();
    frozen.reseed();
    for (int i = 0; i < 3; ++i)
        frozen.raw();
    EXPECT_EQ(source.raw(), frozen.raw());
}
