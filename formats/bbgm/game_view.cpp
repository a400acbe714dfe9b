// Hoopforge: Basketball GM's position rule, overall formula and potential estimate, as the game applies them on import

#include "formats/bbgm/game_view.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace hoopforge::formats {

namespace {

int rounded_half_up(double x)
{
    return static_cast<int>(std::clamp(std::floor(x + 0.5), 0.0, 100.0));
}

} // namespace

game_position position_of(const bbgm_ratings& r)
{
    using namespace rating;
    const double v = -0.922949 + 0.073339 * r[hgt] + 0.009744 * r[stre] - 0.002215 * r[spd] - 0.005438 * r[jmp]
        + 0.003006 * r[endu] - 0.003516 * r[ins] - 0.008239 * r[dnk] + 0.001647 * r[ft] - 0.001404 * r[fg]
        - 0.004599 * r[tp] + 0.001407 * r[diq] + 0.002433 * r[oiq] - 0.000753 * r[drb] - 0.021888 * r[pss]
        + 0.016867 * r[reb];
    // On a tie the game takes the first in this order.
    constexpr game_position in_tie_order[] = {game_position::PG, game_position::SG, game_position::SF,
        game_position::PF, game_position::C, game_position::G, game_position::F, game_position::FC, game_position::GF};
    game_position nearest = in_tie_order[0];
    double nearest_distance = 1e9;
    for (const game_position p : in_tie_order) {
        const double distance = std::abs(v - 0.5 * static_cast<double>(p));
        if (distance < nearest_distance) {
            nearest = p;
            nearest_distance = distance;
        }
    }
    return nearest;
}

int overall_of(const bbgm_ratings& r)
{
    using namespace rating;
    const double raw = 0.159 * (r[hgt] - 47.5) + 0.0777 * (r[stre] - 50.2) + 0.123 * (r[spd] - 50.8)
        + 0.051 * (r[jmp] - 48.7) + 0.0632 * (r[endu] - 39.9) + 0.0126 * (r[ins] - 42.4) + 0.0286 * (r[dnk] - 49.5)
        + 0.0202 * (r[ft] - 47.0) + 0.0726 * (r[tp] - 47.1) + 0.133 * (r[oiq] - 46.8) + 0.159 * (r[diq] - 46.7)
        + 0.059 * (r[drb] - 54.8) + 0.062 * (r[pss] - 51.3) + 0.01 * (r[fg] - 47.0) + 0.01 * (r[reb] - 51.4) + 48.5;
    double fudge = -10;
    if (raw >= 68)
        fudge = 8;
    else if (raw >= 50)
        fudge = 4 + (raw - 50) * 4 / 18;
    else if (raw >= 42)
        fudge = -5 + (raw - 42) * 9 / 8;
    else if (raw >= 31)
        fudge = -5 - (42 - raw) * 5 / 11;
    return rounded_half_up(raw + fudge);
}

int potential_estimate(int overall, int age)
{
    if (age >= 29)
        return overall;
    return std::max(overall, rounded_half_up(72.314289 - 2.330628 * age + 0.833087 * overall));
}

game_view game_view_of(const prospect& p)
{
    const bbgm_ratings r = rate(figures_of(p));
    const int overall = overall_of(r);
    return {position_of(r), overall, potential_estimate(overall, p.age)};
}

} // namespace hoopforge::formats
