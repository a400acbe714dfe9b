// Hoopforge: the assists stage and the shared routine of assists, steals, blocks and turnovers

#include <array>
#include <cstddef>
#include <cstdint>

#include "generation/numeric.h"
#include "generation/random_source.h"
#include "generation/record.h"
#include "stages.h"

namespace hoopforge::stage {

namespace {

template <typename source_type> std::int16_t assist_rating(const prospect& p, source_type& source)
{
    source.reseed();
    const std::int16_t roll = source.draw(100);
    const bool small = p.feet == 5 || (p.feet == 6 && p.inches < 7);
    std::int16_t rating = 0;
    source.reseed();
    if (small)
        rating = roll > 90 ? source.draw(30) + 70 : roll > 50 ? source.draw(40) + 30 : source.draw(30) + 5;
    else
        rating = roll > 90 ? source.draw(20) + 30 : roll > 80 ? source.draw(40) + 10 : source.draw(10);
    if (p.feet == 7)
        rating -= 40;
    if (p.feet == 5)
        rating += 50;
    return rating;
}

// The per-game figure a run starts from counts as the number its text
// carries: the single text of rating / 10 read back, which for every 16-bit
// rating is rating / 10 itself (numeric_test checks them all). The ratings
// runs meet, from -7 (a redrawn one) to 149, are a table made by the
// compiler, which spares each run a division.
double provisional_figure(std::int16_t rating)
{
    constexpr int lowest = -7, highest = 149;
    static constexpr auto figures = [] {
        std::array<double, highest - lowest + 1> table {};
        for (int r = lowest; r <= highest; ++r)
            table[static_cast<std::size_t>(r - lowest)] = r / 10.0;
        return table;
    }();
    if (rating >= lowest && rating <= highest)
        return figures[static_cast<std::size_t>(rating - lowest)];
    return rating / 10.0;
}

// One run of the routine shared by assists, steals, blocks and turnovers:
// returns the run's season total. `rating` comes in as the run's per-game
// rating x 10 and leaves as the offset drawn here, which rates the next run.
template <typename source_type> std::int16_t season_total(const prospect& p, source_type& source, std::int16_t& rating)
{
    if (rating < 1) {
        source.reseed();
        rating = source.draw(15) - 7;
    }
    const double provisional = provisional_figure(rating);
    source.reseed();
    rating = source.draw(20) - 10;
    std::int16_t roll = round16(provisional * p.games + rating);
    if (p.feet == 6)
        roll = round16(roll - (4 * p.inches / 10.0) * p.games);
    if (p.feet == 7) // as given: 5 x feet, so 3.5 a game whatever the inches
        roll = round16(roll - (5 * p.feet / 10.0) * p.games);
    if (roll < 1) {
        source.reseed();
        roll = round16(floor(source.next() * 15.0 + 13) / 10 * p.games);
    }
    return roll;
}

std::int16_t at_least_zero(int total)
{
    return static_cast<std::int16_t>(total < 0 ? 0 : total);
}

} // namespace

template <stage_source source_type> void secondary(prospect& p, source_type& source)
{
    std::int16_t rating = assist_rating(p, source);

    p.assists = season_total(p, source, rating);
    text_double(p.assists, p.games, p.apg);

    std::int16_t third = round16(season_total(p, source, rating) / 3.0);
    p.steals = third + (p.feet == 5 ? 30 : p.feet == 6 ? 18 : 0);
    text_double(p.steals, p.games, p.spg);

    // High-school players count as ten years of class for blocks and turnovers.
    const int b = p.age == 18 ? 10 : p.bonus;

    third = round16(season_total(p, source, rating) / 3.0);
    p.blocks = at_least_zero(p.feet == 5 ? third - 5
            : p.feet == 6                ? third + 12 + p.inches * (b + 2)
                                         : third + 7 * (b + 8));
    text_double(p.blocks, p.games, p.bpg);

    third = round16(season_total(p, source, rating) / 3.0);
    p.turnovers = at_least_zero(p.feet == 5 ? third
            : p.feet == 6                   ? third + 6 + p.inches * (b + 2)
                                            : third + 7 * (b + 3));
    text_double(p.turnovers, p.games, p.topg);
}

template void secondary(prospect&, random_source&);
template void secondary(prospect&, seeded_source&);

} // namespace hoopforge::stage
