// Hoopforge: the Basketball GM draft-class writer and the season note it gives each player

#pragma once

#include <memory>
#include <string>

#include "formats/writer.h"
#include "generation/record.h"

namespace hoopforge::formats {

// The game's own draft class: how many prospects it makes for each draft.
inline constexpr int bbgm_class_size = 70;

// A Basketball GM draft-class file: {"version": 72, "startingSeason": ...,
// "players": [...]}, a player a line, each for the draft of `season`.
std::unique_ptr<record_writer> make_bbgm_writer(int season);

// Appends the player's college season in one line of words, as his `note`
// says it on his page in the game: "Duke, Senior: 29 games, 12.9 points, 8.7
// rebounds and 1.8 assists a game; shot 38% from the field, 28% from three
// and 83% from the line."
void append_season_note(std::string& out, const prospect& p);

} // namespace hoopforge::formats
