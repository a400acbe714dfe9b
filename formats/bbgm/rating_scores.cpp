// Hoopforge: a prospect's figures, their rating scores by height band, and the height and reach curves
#include "formats/bbgm/ratings.h"

#include <algorithm>
#include <cmath>

#include "formats/bbgm/bbgm_game_tables.h"
#include "generation/numeric.h"

namespace hoopforge::formats {

rating_figures figures_of(const prospect& p)
{
    rating_figures f;
    f.height = height_in_inches(p);
    f.value[rated_figure::weight] = p.weight;
    f.value[rated_figure::games] = p.games;
    f.value[rated_figure::fg_percent] = p.percent1;
    f.value[rated_figure::ppg] = parse_double(p.ppg);
    f.value[rated_figure::tp_percent] = p.percent2;
    f.value[rated_figure::tpa_per_game] = static_cast<double>(p.att2) / p.games;
    f.value[rated_figure::ft_percent] = p.percent3;
    f.value[rated_figure::rpg] = parse_double(p.rpg);
    f.value[rated_figure::orpg] = parse_double(p.orpg);
    f.value[rated_figure::apg] = parse_double(p.apg);
    f.value[rated_figure::spg] = parse_double(p.spg);
    f.value[rated_figure::bpg] = parse_double(p.bpg);
    f.value[rated_figure::topg] = parse_double(p.topg);
    return f;
}

namespace {

// How much each figure counts in each rating, the figures standardized within
// the height band. Ratings that the game moves together share figures: speed
// and jumping, the three shooting ratings, dribbling and passing, the two IQs.
// Columns: weight, games, fg%, ppg, 3p%, 3pa, ft%, rpg, orpg, apg, spg, bpg, topg.
//
// Set by hand, not fitted (the history holds no fit): each row starts from the
// figures the game's rating stands for (strength: weight; endurance: games;
// passing: assists), ratings the game ties share columns, and the sizes were
// moved until bbgm_test's targets held, above all the rank correlations, which
// the weights all but decide alone (bbgm_report prints them). Only a row's
// proportions count: bbgm_calibrate measures where each score falls, so once
// it has run again, a row scaled up or down rates every prospect the same,
// but for rounding.
constexpr double weights[rating::count][rated_figure::count] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},                  // hgt: see height_curve
    {1.0, 0, 0, 0, 0, 0, 0, 0.3, 0.2, 0, 0, 0.2, 0},          // stre
    {0, 0.1, 0.15, 0, 0.15, 0.1, 0.15, 0, 0, 0.3, 0.8, 0, 0}, // spd
    {0, 0.1, 0.15, 0, 0.15, 0.1, 0.15, 0, 0, 0, 0.8, 0.2, 0}, // jmp
    {0.2, 1.0, 0, 0.3, 0, 0, 0, 0, 0, 0.2, 0.2, 0, 0},        // endu
    {0, 0, 0.6, 0, 0, 0, 0, 0.3, 0.5, 0, 0, 0, 0},            // ins
    {0.7, 0, 0, 0.4, 0, 0, 0, 0, 0, 0, 0.3, 0, 0},            // dnk
    {0, 0, 0.5, 0.2, 0.5, 0.1, 0.85, 0, 0, 0, 0, 0, 0},       // ft
    {0, 0, 0.85, 0.2, 0.5, 0.1, 0.5, 0, 0, 0, 0, 0, 0},       // fg
    {0, 0, 0.5, 0.2, 0.75, 0.25, 0.5, 0, 0, 0, 0, 0, 0},      // tp
    {0, 0, 0, 0.5, 0, 0, 0, 0.3, 0, 0.4, 0, 0.1, -0.2},       // oiq
    {0, 0, 0, 0.3, 0, 0, 0, 0.5, 0, 0.3, 0, 0.5, -0.2},       // diq
    {0, 0, 0, 0.1, 0, 0, 0, 0, 0, 0.5, 0.3, 0, -0.6},         // drb
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0.9, 0, 0, -0.2},             // pss
    {0, 0, 0, 0, 0, 0, 0, 1.0, 0.3, 0, 0, 0.2, 0},            // reb
};

constexpr bool better_never_counts_less()
{
    for (const auto& row : weights)
        for (std::size_t k = 0; k < rated_figure::count; ++k)
            if (k == rated_figure::topg ? row[k] > 0 : row[k] < 0)
                return false;
    return true;
}
static_assert(better_never_counts_less(), "turnovers may only lower a rating, every other figure only raise it");

} // namespace

int height_band(int inches)
{
    int band = 0;
    while (band + 1 < bbgm_game::band_count && inches >= bbgm_game::band_lowest_inches[band + 1])
        ++band;
    return band;
}

std::array<double, rating::count> rating_scores(const rating_figures& f, const band_scales& scales)
{
    std::array<double, rated_figure::count> z {};
    for (std::size_t k = 0; k < rated_figure::count; ++k)
        z[k] = (f.value[k] - scales[k].mean) / scales[k].sd;
    std::array<double, rating::count> scores {};
    for (std::size_t r = 0; r < rating::count; ++r)
        for (std::size_t k = 0; k < rated_figure::count; ++k)
            scores[r] += weights[r][k] * z[k];
    return scores;
}

double height_curve(int inches)
{
    // floor(100 * (inches - 66) / 27) in the game; under 6-0 and over 7-0 it
    // climbs more slowly, as so few of the game's prospects are that short or
    // tall. The two slopes are chosen by the widths bbgm_report --all prints
    // (tools/bbgm/README.md, "Chosen by hand").
    const double curve = 100.0 * (inches - 66) / 27;
    if (inches < 72)
        return height_curve(72) - 0.6 * (72 - inches);
    if (inches > 84)
        return height_curve(84) + 1.5 * (inches - 84);
    return curve;
}

double reach(const rating_figures& f)
{
    return f.value[rated_figure::rpg] + 2 * f.value[rated_figure::bpg];
}

} // namespace hoopforge::formats
