// Hoopforge: a college logo's file, read and checked whole and within bounds, and what a window says of it
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// Reading a college logo from its file, for a window to decode. The file is
// opened by its own name, so a folder whose name is not valid in the system's
// encoding works, and it is opened only when it is a regular file. What a logo
// may cost is bounded before anything is decoded: real logos are a few hundred
// pixels square and a few kilobytes, far inside these bounds.
namespace hoopforge {

inline constexpr std::uintmax_t logo_file_limit = 16 * 1024 * 1024;
inline constexpr int logo_side_limit = 4096; // every frame and the screen, in pixels

struct logo_file {
    std::string bytes; // the whole file, a GIF within the bounds, when `why` is empty
    std::string why;   // else the cause, in words for the user
    // The most pixels a decoder of the file works through: the larger of the
    // picture's screen and its first frame's extent; 0 when it was refused.
    std::int64_t decoded_pixels = 0;
};

logo_file read_logo_file(const std::filesystem::path& file);

// The cause when the decoder itself refuses a file that passed the checks.
std::string damaged(std::string_view decoder_says);

// What a window says of a logo it leaves blank, `name` as the user reads it.
std::string could_not_show(std::string_view name, std::string_view why);

} // namespace hoopforge
