// Hoopforge: the random source, seeded or reseeded from the clock

#include "generation/random_source.h"

#include <chrono>
#include <random>
#include <stdexcept>
#include <utility>

namespace hoopforge {

pcg_source::pcg_source(std::uint64_t seed)
    : engine_(seed, stream)
{
}

pcg_source::pcg_source(clock readings)
    : engine_(0, stream)
    , clock_(std::move(readings))
    , last_reading_(clock_())
{
    engine_.seed(last_reading_, stream);
}

std::uint64_t pcg_source::steady_reading()
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count());
}

std::uint64_t pcg_source::cycle_reading()
{
#if defined(__x86_64__)
    return __builtin_ia32_rdtsc();
#else
    return steady_reading();
#endif
}

void pcg_source::reseed()
{
    if (!clock_)
        return;
    // Advancing by the full reading would cost a step per bit of it; the time
    // since the last reading costs a few, and a clock that stands still
    // advances nothing, so the draws still run on without repeating. A reading
    // below the last one (time-stamp counters can differ across cores) also
    // advances nothing: the stream only ever moves forward.
    const std::uint64_t reading = clock_();
    if (reading > last_reading_) {
        engine_.advance(reading - last_reading_);
        last_reading_ = reading;
    }
}

float pcg_source::next()
{
    return unit_value(engine_());
}

std::uint64_t random_seed()
{
    std::random_device system; // the system's randomness wherever the C++ library has one (rand_s on Windows)
    return (std::uint64_t {system()} << 32) | system();
}

seeded_source::seeded_source(std::uint64_t seed)
    : engine_(seed, pcg_source::stream)
{
}

void seeded_source::begin(std::uint64_t number)
{
    if (number >= prospects)
        throw std::out_of_range("a seed has 2^58 prospects");
    if (drawn() > draws_per_prospect)
        throw std::logic_error("a prospect took more than its 64 draws");
    start_ = number * draws_per_prospect;
    // Advancing costs a step per bit of the distance, whichever way it goes.
    engine_.advance(start_ - position_);
    position_ = start_;
}

} // namespace hoopforge
