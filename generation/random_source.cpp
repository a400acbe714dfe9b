#include "random_source.h"

#include <chrono>
#include <utility>

#include "numeric.h"

namespace hoopforge {

std::int16_t random_source::draw(std::int16_t n)
{
    return round16(floor(static_cast<double>(next()) * n));
}

pcg_source::pcg_source(std::uint64_t seed) : engine_(seed, stream) {}

pcg_source::pcg_source(clock readings) : engine_(readings(), stream), clock_(std::move(readings)) {}

std::uint64_t pcg_source::steady_reading()
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count());
}

void pcg_source::reseed()
{
    if (clock_)
        engine_.advance(clock_());
}

float pcg_source::next()
{
    // The top 24 bits fill a float's mantissa exactly, so u never rounds up to 1.
    return static_cast<float>(engine_() >> 8) * 0x1p-24f;
}

} // namespace hoopforge
