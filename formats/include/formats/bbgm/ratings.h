// Hoopforge: Basketball GM's fifteen ratings, made from a prospect's figures
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "generation/record.h"

namespace hoopforge::formats {

// Basketball GM's fifteen ratings, in the game's order.
namespace rating {
enum : std::size_t { hgt, stre, spd, jmp, endu, ins, dnk, ft, fg, tp, oiq, diq, drb, pss, reb, count };
inline constexpr std::array<std::string_view, count> keys
    = {"hgt", "stre", "spd", "jmp", "endu", "ins", "dnk", "ft", "fg", "tp", "oiq", "diq", "drb", "pss", "reb"};
} // namespace rating

// The figures of a prospect that its ratings are made from. Turnovers are the
// one figure where less is better.
namespace rated_figure {
enum : std::size_t {
    weight,
    games,
    fg_percent,
    ppg,
    tp_percent,
    tpa_per_game,
    ft_percent,
    rpg,
    orpg,
    apg,
    spg,
    bpg,
    topg,
    count
};
inline constexpr std::array<std::string_view, count> names
    = {"weight", "games", "fg%", "ppg", "3p%", "3pa", "ft%", "rpg", "orpg", "apg", "spg", "bpg", "topg"};
} // namespace rated_figure

struct rating_figures {
    int height = 0; // inches
    std::array<double, rated_figure::count> value {};
};

rating_figures figures_of(const prospect& p);

// Each a whole number 0...100.
using bbgm_ratings = std::array<int, rating::count>;

// Which of the game's height bands (bbgm_game::band_names) holds the height.
int height_band(int inches);

// Where a figure stands among our own prospects of its height band.
struct figure_scale {
    double mean, sd;
};
using band_scales = std::array<figure_scale, rated_figure::count>;

// Each rating's score but the height rating's: a weighted sum of the figures
// standardized within the band, in which a better figure never counts less.
std::array<double, rating::count> rating_scores(const rating_figures& f, const band_scales& scales);

// The height rating is the game's own curve for the height, drawn in at the
// ends where the game has few players, moved by `reach_weight` points for each
// rebound or half block a game above the usual for that height.
double height_curve(int inches);
double reach(const rating_figures& f);
// Chosen against the game's height ratings band by band, by the widths
// bbgm_report --all prints (tools/bbgm/README.md, "Chosen by hand").
inline constexpr double reach_weight = 1.7;
// The usual reach is measured over the heights the generation gives (record.h).

// Where `score` stands among the ascending `knots`: 0 at the first knot or
// below it, knots.size() - 1 at the last or above it, in proportion between
// two; a score on several equal knots stands in the middle of them.
double place_among(std::span<const double> knots, double score);

// The ratings the game would give a prospect with these figures: each score
// placed among our prospects of its band and given the game's rating at that
// place among its own.
bbgm_ratings rate(const rating_figures& f);

} // namespace hoopforge::formats
