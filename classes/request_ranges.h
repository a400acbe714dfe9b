#pragma once

#include <cstdint>

#include "random_source.h"

namespace hoopforge::classes {

// The bounds of a request's whole numbers: the one home of the ranges that
// the tool's options and the page's form take and name in their messages.
struct whole_range {
    std::uint64_t lowest, highest;
};

inline constexpr whole_range count_range {0, 2147483647};
inline constexpr whole_range seed_range {0, UINT64_MAX};
inline constexpr whole_range start_range {0, seeded_source::prospects - 1};
inline constexpr whole_range season_range {1900, 2200};
inline constexpr whole_range jobs_range {1, 1024};

// start + count is at most this: a seed's class has 2^58 prospects.
inline constexpr std::uint64_t class_end = seeded_source::prospects;

} // namespace hoopforge::classes
