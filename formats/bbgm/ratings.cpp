// Hoopforge: a prospect's Basketball GM ratings, each score placed among our prospects and given the game's rating
// there

#include "formats/bbgm/ratings.h"

#include <algorithm>
#include <cmath>

#include "bbgm_score_tables.h"
#include "formats/bbgm/bbgm_game_tables.h"

namespace hoopforge::formats {

namespace {

int whole_rating(double x)
{
    return static_cast<int>(std::clamp(std::floor(x + 0.5), 0.0, 100.0));
}

int game_rating(const bbgm_game::quantiles& game, double at)
{
    const auto k = std::min(static_cast<std::size_t>(at), game.size() - 2);
    return whole_rating(game[k] + (at - static_cast<double>(k)) * (game[k + 1] - game[k]));
}

} // namespace

double place_among(std::span<const double> knots, double score)
{
    // The bounds counted in one pass with no branch, which the compiler
    // vectorizes: a binary search's branches on fresh scores are mispredicted.
    std::ptrdiff_t less = 0, not_more = 0;
    for (const double knot : knots) {
        less += knot < score;
        not_more += knot <= score;
    }
    const auto lo = knots.begin() + less;     // std::lower_bound
    const auto hi = knots.begin() + not_more; // std::upper_bound
    if (lo == knots.begin() && hi == knots.begin())
        return 0;
    if (lo == knots.end())
        return static_cast<double>(knots.size() - 1);
    if (lo != hi)
        return (static_cast<double>(lo - knots.begin()) + static_cast<double>(hi - knots.begin()) - 1) / 2;
    const auto below = lo - 1;
    return static_cast<double>(below - knots.begin()) + (score - *below) / (*lo - *below);
}

bbgm_ratings rate(const rating_figures& f)
{
    const int band = height_band(f.height);
    const auto scores = rating_scores(f, bbgm_scores::figure_scales[band]);
    bbgm_ratings r {};
    for (std::size_t k = 0; k < rating::count; ++k)
        if (k != rating::hgt)
            r[k] = game_rating(
                bbgm_game::band_ratings[band][k], place_among(bbgm_scores::band_knots[band][k], scores[k]));
    // The usual reach for a height never rises faster than the curve, so a
    // taller prospect with the same figures never rates lower.
    const double usual
        = bbgm_scores::usual_reach[std::clamp(f.height, shortest_inches, tallest_inches) - shortest_inches];
    r[rating::hgt] = whole_rating(height_curve(f.height) + reach_weight * (reach(f) - usual));
    return r;
}

} // namespace hoopforge::formats
