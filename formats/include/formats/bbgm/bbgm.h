// Hoopforge: the Basketball GM draft-class writer

#pragma once

#include <memory>

#include "formats/writer.h"

namespace hoopforge::formats {

// A Basketball GM draft-class file: {"version": 72, "startingSeason": ...,
// "players": [...]}, a player a line, each for the draft of `season`.
std::unique_ptr<record_writer> make_bbgm_writer(int season);

} // namespace hoopforge::formats
