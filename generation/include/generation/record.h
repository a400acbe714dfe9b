// Hoopforge: the prospect record and newprospect

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "generation/figure.h"

namespace hoopforge {

class logo_folder;
class random_source;
class seeded_source;

// One generated player. Whole numbers are 16-bit; per-game figures are kept
// as the texts the window shows, inside the record.
struct prospect {
    std::int16_t feet = 0;
    std::int16_t inches = 0;
    std::int16_t age = 0;
    std::string_view level; // from the class table
    std::int16_t bonus = 0; // class experience bonus, read by later stages, never shown
    std::int16_t weight = 0;
    std::int16_t games = 0;

    // att, made, percent1: field goals; att2, made2, percent2: 3-pointers; att3, made3, percent3: free throws.
    std::int16_t att = 0;
    std::int16_t made = 0;
    std::int16_t percent1 = 0;
    std::int16_t att2 = 0;
    std::int16_t made2 = 0;
    std::int16_t percent2 = 0;
    std::int16_t att3 = 0;
    std::int16_t made3 = 0;
    std::int16_t percent3 = 0;
    figure ppg;
    std::int16_t points = 0;

    figure rpg;
    figure orpg;
    std::int16_t rebounds = 0;

    figure apg;
    std::int16_t assists = 0;
    figure spg;
    std::int16_t steals = 0;
    figure bpg;
    std::int16_t blocks = 0;
    figure topg;
    std::int16_t turnovers = 0;

    // Views of the library's name and college tables, which live as long as
    // the program: copying a prospect or filling one anew copies no text.
    std::string_view first;
    std::string_view last;
    std::string_view college;
    std::string logo; // full path of the college's picture file

    bool operator==(const prospect&) const = default;
};

// The prospect's height in inches, as Basketball GM and the ratings take it.
// The heights a prospect can have, in inches: 5-0 to 7-6 (stages_test holds
// the generation to them).
inline constexpr int shortest_inches = 60, tallest_inches = 90;

constexpr int height_in_inches(const prospect& p)
{
    return 12 * p.feet + p.inches;
}

// Makes one complete prospect, drawing only from `source`; its logo is in `logos`.
prospect newprospect(random_source& source, const logo_folder& logos);

// The same into an existing record, every field of which it writes anew; its
// texts keep their storage, so a loop of these allocates nothing once warm.
void newprospect(random_source& source, const logo_folder& logos, prospect& into);

// Prospect `number` (from 0) of a seeded class, into an existing record: its
// draws start at draw 64 x number of the seed's stream.
void newprospect(seeded_source& source, std::uint64_t number, const logo_folder& logos, prospect& into);

// Prospect `number` of seed `seed`, made on its own.
prospect newprospect(std::uint64_t seed, std::uint64_t number, const logo_folder& logos);

} // namespace hoopforge
