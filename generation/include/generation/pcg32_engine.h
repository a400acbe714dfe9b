// Hoopforge: PCG32 (XSH-RR 64/32), the generator behind every seed

#pragma once

#include <bit>
#include <cstdint>

namespace hoopforge {

// PCG32 (XSH-RR 64/32) as the PCG reference libraries define it:
// pcg32_engine(seed, stream) gives the outputs of their pcg32(seed, stream),
// which random_source_test and generate_test hold it to. Not the reference's
// header itself: that brings in <iostream>, whose set-up every program linking
// this library would then run at start (bench/README.md, the window's start).
class pcg32_engine {
public:
    constexpr pcg32_engine(std::uint64_t seed, std::uint64_t stream) { this->seed(seed, stream); }

    constexpr void seed(std::uint64_t seed, std::uint64_t stream)
    {
        increment_ = (stream << 1) | 1;
        state_ = step(seed + increment_);
    }

    // The output of the state before the step.
    constexpr std::uint32_t operator()()
    {
        const std::uint64_t state = state_;
        state_ = step(state);
        return std::rotr(static_cast<std::uint32_t>(((state >> 18) ^ state) >> 27), static_cast<int>(state >> 59));
    }

    // Moves `delta` outputs on, modulo 2^64, in a step per bit of it: Brown's
    // jump ahead for congruential generators ("Random Number Generation with
    // Arbitrary Strides", 1994), as the reference libraries advance.
    constexpr void advance(std::uint64_t delta)
    {
        std::uint64_t factor = multiplier, addend = increment_;
        std::uint64_t total_factor = 1, total_addend = 0;
        for (; delta > 0; delta >>= 1) {
            if (delta & 1) {
                total_factor *= factor;
                total_addend = total_addend * factor + addend;
            }
            addend *= factor + 1;
            factor *= factor;
        }
        state_ = total_factor * state_ + total_addend;
    }

private:
    static constexpr std::uint64_t multiplier = 6364136223846793005u;

    constexpr std::uint64_t step(std::uint64_t state) const { return state * multiplier + increment_; }

    std::uint64_t state_ = 0;
    std::uint64_t increment_ = 0;
};

} // namespace hoopforge
