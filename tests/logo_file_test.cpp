// Hoopforge: tests of reading a logo's file, each bound met exactly and passed by one
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "logo_file/logo_file.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using hoopforge::logo_file_limit;
using hoopforge::logo_side_limit;

constexpr int side = logo_side_limit;

std::string word(int value)
{
    return {static_cast<char>(value & 0xff), static_cast<char>(value >> 8 & 0xff)};
}

struct frame {
    int left = 0, top = 0, width = 8, height = 8;
};

// A GIF of a screen, a colour table of two colours and `frames`, each with
// one block of picture data, which the reading walks over without decoding.
std::string gif(int width, int height, const std::vector<frame>& frames = {{}}, bool trailer = true)
{
    std::string out = "GIF89a" + word(width) + word(height) + std::string("\x80\0\0", 3) + std::string(6, '\0');
    for (const frame& f : frames)
        out += '\x2c' + word(f.left) + word(f.top) + word(f.width) + word(f.height)
            + std::string("\0\2\2\x4c\x01\0", 6);
    if (trailer)
        out += '\x3b';
    return out;
}

void write(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A small GIF, then zeros up to `size` bytes (a hole, so the test writes little).
void write_padded(const fs::path& path, std::uintmax_t size)
{
    write(path, gif(8, 8));
    fs::resize_file(path, size);
}

std::string too_large(int width, int height)
{
    return "too large: a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels, more than "
        + std::to_string(side) + " x " + std::to_string(side);
}

struct logo_case {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::string why;                 // empty: shown
    std::int64_t decoded_pixels = 0; // when shown
};

TEST(logo_file_test, each_bound_is_met_exactly_and_passed_by_one)
{
    const std::string whole = gif(8, 8);
    const auto bytes = [](std::string content) { return [content](const fs::path& path) { write(path, content); }; };
    const std::int64_t square = std::int64_t {side} * side;
    const std::vector<logo_case> cases = {
        {"a small GIF", bytes(whole), "", 64},
        {"GIF87a", bytes("GIF87a" + whole.substr(6)), "", 64},
        {"a frame and no trailer", bytes(gif(8, 8, {{}}, false)), "", 64},
        {"a screen of 0 x 0 takes the frame's extent", bytes(gif(0, 0, {{2, 3, 8, 8}})), "", 10 * 11},
        {"a screen of the limit square", bytes(gif(side, side)), "", square},
        {"a frame of the limit square", bytes(gif(8, 8, {{0, 0, side, side}})), "", square},
        {"a frame reaching the limit by its offset", bytes(gif(8, 8, {{side - 8, side - 8, 8, 8}})), "", square},
        {"a file of the size limit", [](const fs::path& path) { write_padded(path, logo_file_limit); }, "", 64},

        {"a screen one wider than the limit", bytes(gif(side + 1, 8)), too_large(side + 1, 8)},
        {"a screen one higher than the limit", bytes(gif(8, side + 1)), too_large(8, side + 1)},
        {"a frame one past the limit by its left", bytes(gif(8, 8, {{side - 7, 0, 8, 8}})), too_large(side + 1, 8)},
        {"a frame one past the limit by its top", bytes(gif(8, 8, {{0, side - 7, 8, 8}})), too_large(8, side + 1)},
        {"a frame of 65535 x 65535", bytes(gif(8, 8, {{0, 0, 65535, 65535}})), too_large(65535, 65535)},
        {"a second frame past the limit", bytes(gif(8, 8, {{}, {0, 0, side + 1, 1}})), too_large(side + 1, 1)},
        {"a file one byte over the size limit", [](const fs::path& path) { write_padded(path, logo_file_limit + 1); },
            "too large: " + std::to_string(logo_file_limit + 1) + " bytes, more than "
                + std::to_string(logo_file_limit / (1024 * 1024)) + " MiB"},

        {"cut in the screen", bytes(whole.substr(0, 10)), "the file is truncated"},
        {"cut in the colours", bytes(whole.substr(0, 13 + 5)), "the file is truncated"},
        {"cut in the frame's place", bytes(whole.substr(0, 19 + 9)), "the file is truncated"},
        {"cut before the picture data ends", bytes(gif(8, 8, {{}}, false).substr(0, 33)), "the file is truncated"},
        {"cut after the colours", bytes(whole.substr(0, 19)), "the file is truncated"},
        {"no picture", bytes(whole.substr(0, 19) + '\x3b'), "the file holds no picture"},
        {"an unknown block", bytes(whole.substr(0, 19) + '\x99' + whole.substr(19)),
            "damaged: not a well-formed GIF picture"},
        {"empty", bytes(""), "the file is empty"},
        {"a PNG", bytes("\x89PNG\r\n\x1a\n"), "not a GIF picture"},
        {"the start of GIF's name alone", bytes("GIF"), "the file is truncated"},
        {"a folder", [](const fs::path& path) { fs::create_directory(path); }, "it is a folder"},
        {"missing", [](const fs::path&) {}, "no such file"},
    };
    const fs::path folder = fresh_scratch_folder("logo_file_test");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const logo_case& c = cases[i];
        SCOPED_TRACE(c.name);
        const fs::path path = folder / (std::to_string(i) + ".gif");
        c.make(path);
        const hoopforge::logo_file read = hoopforge::read_logo_file(path);
        EXPECT_EQ(read.why, c.why);
        EXPECT_EQ(read.decoded_pixels, c.decoded_pixels);
        EXPECT_TRUE(read.bytes == (c.why.empty() ? slurp(path) : "")) << read.bytes.size() << " bytes";
    }
    fs::remove_all(folder);
}

} // namespace
