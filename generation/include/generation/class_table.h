// Hoopforge: the class table, a class level by age

#pragma once

// The class table, indexed by age - 18.

#include <cstdint>
#include <string_view>

namespace hoopforge {

struct class_row {
    std::string_view level;
    std::int16_t bonus; // the class experience bonus
};

inline constexpr class_row class_table[] = {
    {"High School", 25},
    {"Freshman", 0},
    {"Sophomore", 1},
    {"Junior", 2},
    {"Senior", 3},
    {"Senior", 4},
};

} // namespace hoopforge
