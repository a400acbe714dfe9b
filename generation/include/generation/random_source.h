// Hoopforge: the random source, the stages' draws, seeded or clock-seeded

#pragma once

#include <cstdint>
#include <functional>

#include "generation/pcg32_engine.h"

namespace hoopforge {

// u from one 32-bit output of the generator: its top 24 bits times 2^-24,
// which fill a float's mantissa exactly, so u never rounds up to 1.
constexpr float unit_value(std::uint32_t output)
{
    return static_cast<float>(output >> 8) * 0x1p-24f;
}

// Where every figure of a prospect comes from. Stages take it by reference so
// that tests can substitute a scripted sequence of draws.
class random_source {
public:
    virtual ~random_source() = default;

    // Folds the current clock reading into the state without restarting the
    // sequence: draws after several reseeds within one reading still differ.
    virtual void reseed() = 0;

    // A uniform value u with 0 <= u < 1.
    virtual float next() = 0;

    // floor(u * n) for a fresh u: 0 ... n-1. u has 24 bits, so u * n is exact
    // and always below n. Each result takes floor or ceil of 2^24 / n of the
    // 2^24 values of u: exactly equally likely only when n divides 2^24, and
    // otherwise within one part in 2^24 / n of it.
    virtual std::int16_t draw(std::int16_t n) { return static_cast<std::int16_t>(static_cast<double>(next()) * n); }
};

// floor(u * n) for u from `output`, as draw() forms it, in integers: u is a
// whole number of 2^-24, so u * n is (output >> 8) * n / 2^24 exactly.
constexpr std::int16_t draw_of(std::uint32_t output, std::int16_t n)
{
    return static_cast<std::int16_t>((std::uint64_t {output >> 8} * static_cast<std::uint16_t>(n)) >> 24);
}

// PCG32 (XSH-RR 64/32). Made from a seed it is reproducible and its reseed()
// folds nothing; made from a clock it starts from a reading and, at every
// reseed(), advances the stream by the time passed since the last reading, so
// the position in the stream depends on every reading.
class pcg_source final : public random_source {
public:
    using clock = std::function<std::uint64_t()>;

    static constexpr std::uint64_t stream = 54;

    explicit pcg_source(std::uint64_t seed);
    explicit pcg_source(clock readings);

    // Nanoseconds of the monotonic clock.
    static std::uint64_t steady_reading();

    // The processor's time-stamp counter where there is one (x86-64), else the
    // monotonic clock: the cheaper reading of the two on x86-64, as
    // generation_bench's cycle_reading against steady_reading measures
    // (figures in bench/README.md).
    static std::uint64_t cycle_reading();

    void reseed() override;
    float next() override;
    std::int16_t draw(std::int16_t n) override { return draw_of(engine_(), n); }

    // The generator's raw 32-bit output, for pinning the sequence in tests.
    std::uint32_t raw() { return engine_(); }

private:
    pcg32_engine engine_;
    clock clock_;
    std::uint64_t last_reading_ = 0;
};

// A seed from the operating system's source of randomness, for a class asked
// for without one: the class is then that seed's, and can be made again.
std::uint64_t random_seed();

// The draws of a seeded class. Prospect i (from 0) of seed S takes its draws
// from pcg32(S, 54) starting at draw 64 x i of that stream, however many the
// prospects before it took, so any prospect can be made on its own.
class seeded_source final : public random_source {
public:
    static constexpr std::uint64_t draws_per_prospect = 64;
    // The stream repeats after 2^64 draws: room for 2^58 prospects.
    static constexpr std::uint64_t prospects = std::uint64_t {1} << 58;

    explicit seeded_source(std::uint64_t seed);

    // Moves to the first draw of prospect `number` (below `prospects`) in
    // constant time. Throws std::logic_error when the prospect before took
    // more than its share of draws, which would break the seed's promise.
    void begin(std::uint64_t number);

    // Draws taken since the last begin().
    std::uint64_t drawn() const { return position_ - start_; }

    void reseed() override { }
    float next() override
    {
        ++position_;
        return unit_value(engine_());
    }
    std::int16_t draw(std::int16_t n) override
    {
        ++position_;
        return draw_of(engine_(), n);
    }

private:
    pcg32_engine engine_;
    std::uint64_t position_ = 0; // draws from the start of the stream, modulo 2^64
    std::uint64_t start_ = 0;
};

} // namespace hoopforge
