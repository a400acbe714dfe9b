// Hoopforge: a Basketball GM class measured against the game's own prospects

#pragma once

// A seeded class rated for Basketball GM, measured against the game's own
// draft prospects: what bbgm_test checks and bbgm_report prints for the README.

#include <cstdint>
#include <string>
#include <vector>

#include "formats/bbgm/bbgm_game_tables.h"
#include "formats/bbgm/ratings.h"
#include "generation/record.h"

namespace hoopforge::formats::bbgm_check {

// The class the test checks: --seed 2027 --count 10000.
inline constexpr std::uint64_t checked_seed = 2027;
inline constexpr int checked_count = 10'000;

// The class the tool writes for --seed `seed` --count `count`.
std::vector<prospect> seeded(std::uint64_t seed, int count);

// Each prospect's ratings and the game's overall rating of them.
struct rated_class {
    std::vector<double> overall;
    std::vector<double> by_rating[rating::count];
    std::vector<double> by_band[bbgm_game::band_count][rating::count];
};
rated_class rated(const std::vector<prospect>& prospects);

// Nearest rank, as the game's own figures are measured.
double quantile(std::vector<double> values, double q);

double spearman(const std::vector<double>& a, const std::vector<double>& b);

// One figure measured, what the game's own prospects give and how far ours may
// stand from it.
struct target {
    std::string what;
    double ours, game, allowed;
};

// The overall rating at 10, 50, 90 and 99 % first; then, band by band, each
// rating's median and its 10-90 % width; then the rank correlations of the
// pairs the game holds above 0.5, and of any it keeps below 0.3 that ours tie
// above 0.5.
std::vector<target> targets(const rated_class& c);

} // namespace hoopforge::formats::bbgm_check
