#include "ratings.h"

#include <algorithm>
#include <cmath>

#include "numeric.h"

rating_figures figures_of(const hoopforge::prospect& p)
{
    using hoopforge::parse_double;
    rating_figures f;
    f.height = 12 * p.feet + p.inches;
    f.weight = p.weight;
    f.games = p.games;
    f.fg_percent = p.percent1;
    f.ppg = parse_double(p.ppg);
    f.tp_percent = p.percent2;
    f.tpa_per_game = static_cast<double>(p.att2) / p.games;
    f.ft_percent = p.percent3;
    f.rpg = parse_double(p.rpg);
    f.apg = parse_double(p.apg);
    f.spg = parse_double(p.spg);
    f.bpg = parse_double(p.bpg);
    f.topg = parse_double(p.topg);
    return f;
}

namespace {

int clamped(double x)
{
    return static_cast<int>(std::clamp(std::floor(x + 0.5), 0.0, 100.0));
}

} // namespace

int height_rating(int inches)
{
    // Integer division floors here only because the clamp keeps negatives at 0.
    return std::clamp(static_cast<int>(std::floor(100.0 * (inches - 66) / (93 - 66))), 0, 100);
}

// The constants centre a typical prospect (6-7, 220 lb, 46 % from the field,
// 12 points, 7 rebounds, 2 assists a game) near the game's own averages.
bbgm_ratings rate(const rating_figures& f)
{
    const double tall = f.height - 79;
    const double heavy = f.weight - 220 - 4 * tall; // weight for height
    bbgm_ratings r {};
    r.hgt = height_rating(f.height);
    r.stre = clamped(47 + 1.1 * heavy);
    r.spd = clamped(50 - 1.6 * tall + 12 * (f.spg - 1.3));
    r.jmp = clamped(48 - 0.8 * tall + 8 * (f.spg - 1.3));
    r.endu = clamped(37 + 2.5 * (f.games - 27));
    r.ins = clamped(40 + 1.6 * tall + 1.0 * (f.fg_percent - 46));
    r.dnk = clamped(46 + 1.8 * tall + 0.8 * (f.fg_percent - 46));
    r.ft = clamped(43 + 1.1 * (f.ft_percent - 75));
    r.fg = clamped(43 + 1.2 * (f.fg_percent - 46) + 0.8 * (f.ppg - 12));
    r.tp = clamped(36 + 0.5 * (f.tp_percent - 34) + 4 * f.tpa_per_game);
    r.oiq = clamped(41 + 1.0 * (f.ppg - 12) + 2.5 * (f.apg - 2.1));
    r.diq = clamped(42 + 10 * (f.spg - 1.3) + 3 * (f.bpg - 2.2));
    r.drb = clamped(50 + 4 * (f.apg - 2.1) - 4 * (f.topg - 2));
    r.pss = clamped(47 + 4.5 * (f.apg - 2.1));
    r.reb = clamped(48 + 2.5 * (f.rpg - 6.7));
    return r;
}
