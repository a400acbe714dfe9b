// Hoopforge: the game's overall-rating formula, for the calibration's checks

#pragma once

#include <algorithm>
#include <cmath>

#include "formats/bbgm/ratings.h"

namespace hoopforge::formats::bbgm_check {

// Basketball GM's overall rating as the game computes it (ovr.basketball.ts at
// commit 4ee432c): a weighted sum of the ratings, then its fudge factor,
// rounded half up and clamped.
inline int bbgm_ovr(const bbgm_ratings& r)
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
    return static_cast<int>(std::clamp(std::floor(raw + fudge + 0.5), 0.0, 100.0));
}

} // namespace hoopforge::formats::bbgm_check
