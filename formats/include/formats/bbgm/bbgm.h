#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "formats/writer.h"

namespace hoopforge::formats {

// The game's own draft class: how many prospects it makes for each draft.
inline constexpr int bbgm_class_size = 70;

// One Basketball GM draft prospect for the draft of `season`.
nlohmann::ordered_json bbgm_player(const hoopforge::prospect& p, int season);

// A Basketball GM draft-class file: {"version": 72, "startingSeason": ..., "players": [...]}.
std::unique_ptr<record_writer> make_bbgm_writer(int season);

} // namespace hoopforge::formats
