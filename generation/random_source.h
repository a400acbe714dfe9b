#pragma once

#include <cstdint>
#include <functional>

#include <pcg_random.hpp>

namespace hoopforge {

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

    // floor(u * n) for a fresh u: 0 ... n-1, each equally likely. u has 24
    // bits, so u * n is exact and always below n.
    std::int16_t draw(std::int16_t n) { return static_cast<std::int16_t>(static_cast<double>(next()) * n); }
};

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
    // monotonic clock: about a quarter of the cost of a monotonic reading.
    static std::uint64_t cycle_reading();

    void reseed() override;
    float next() override;

    // The generator's raw 32-bit output, for pinning the sequence in tests.
    std::uint32_t raw() { return engine_(); }

private:
    pcg32 engine_;
    clock clock_;
    std::uint64_t last_reading_ = 0;
};

} // namespace hoopforge
