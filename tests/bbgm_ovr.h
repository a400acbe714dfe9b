#pragma once

#include <algorithm>
#include <cmath>

#include "ratings.h"

// Basketball GM's overall rating, with its fudge factor, as the game computes it.
inline int bbgm_ovr(const bbgm_ratings& r)
{
    const double raw = 0.208 * (r.hgt - 47.7) + 0.0938 * (r.stre - 46.8) + 0.154 * (r.spd - 50.3)
        + 0.04 * (r.jmp - 48.3) + 0.019 * (r.endu - 37.4) + 0.0238 * (r.ins - 39.9) + 0.0287 * (r.dnk - 45.8)
        + 0.021 * (r.ft - 42.9) + 0.01 * (r.fg - 42.9) + 0.121 * (r.tp - 43.0) + 0.092 * (r.oiq - 41.3)
        + 0.0924 * (r.diq - 42.1) + 0.0903 * (r.drb - 50.5) + 0.0971 * (r.pss - 47.3) + 0.01 * (r.reb - 48.4) + 45.4;
    double fudge = -10;
    if (raw >= 68)
        fudge = 8;
    else if (raw >= 50)
        fudge = 4 + (raw - 50) * 4 / 18;
    else if (raw >= 42)
        fudge = -5 + (raw - 42) * 9 / 8;
    else if (raw >= 31)
        fudge = -5 - (42 - raw) * 5 / 11;
    return std::clamp(static_cast<int>(std::round(raw + fudge)), 0, 100);
}
