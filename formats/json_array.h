// Hoopforge: a JSON array with one element a line, as the json and bbgm writers lay it out

#pragma once

#include <string>
#include <string_view>

#include "formats/writer.h"

namespace hoopforge::formats {

// A JSON array with one element a line, as the json and bbgm formats lay out
// their rows: "[" then "\n" before the first element and ",\n" before each
// other, and "\n]" after the last ("]" alone when there is none).
inline void open_element(std::string& out, place at)
{
    out += at == place::first ? "\n" : ",\n";
}

inline void close_array(std::string& out, bool empty)
{
    out += empty ? "]" : "\n]";
}

} // namespace hoopforge::formats
