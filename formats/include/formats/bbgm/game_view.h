// Hoopforge: what Basketball GM shows of a prospect once imported: his position, overall rating and potential

#pragma once

#include <array>
#include <string_view>

#include "formats/bbgm/ratings.h"
#include "generation/record.h"

namespace hoopforge::formats {

// The game's positions along its scale from guard to center, 0 to 4 by halves.
enum class game_position { PG, G, SG, GF, SF, F, PF, FC, C };
inline constexpr std::array<std::string_view, 9> position_names = {"PG", "G", "SG", "GF", "SF", "F", "PF", "FC", "C"};

// The position the game gives these ratings on import: the nearest on its
// scale to a weighted sum of them. Exactly the game's.
game_position position_of(const bbgm_ratings& r);

// The game's overall rating of these ratings: a weighted sum, a fudge, rounded
// half up and clamped to 0...100. Exactly the game's.
int overall_of(const bbgm_ratings& r);

// The game works potential out at random on import; this is its own
// regression of that, from the overall rating and the age (the draft year
// less the birth year), never below the overall rating and equal to it from
// 29 on. The game's figure differs by a few points.
int potential_estimate(int overall, int age);

// What the game shows of a prospect the bbgm writer exports.
struct game_view {
    game_position position;
    int overall;
    int potential; // the estimate
};
game_view game_view_of(const prospect& p);

// The game's columns as a preview of a class shows them, in this order.
struct game_column {
    std::string_view heading;
    std::string_view title; // what it is, in words
};
inline constexpr game_column game_columns[] = {
    {"Pos", "Position, as the game will give it"},
    {"Ovr", "Overall rating, as the game will rate it"},
    {"Pot \u2248", "Potential: an estimate of the game's, which works it out at random on import"},
};

} // namespace hoopforge::formats
