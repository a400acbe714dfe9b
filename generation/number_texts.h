// Hoopforge: what the number-text files share, inside the library

#pragma once

// What the files of the number texts share: the fixed form, in which
// fixed_texts.cpp lays out the texts of numbers and quotient_texts.cpp those
// of quotients, and the quotients' own conversions, whose common figures
// quotient_cache.cpp keeps.

#include <cstdint>

#include "generation/figure.h"

namespace hoopforge::number_texts {

inline constexpr std::uint64_t powers_of_ten[] = {
    1ULL,
    10ULL,
    100ULL,
    1000ULL,
    10000ULL,
    100000ULL,
    1000000ULL,
    10000000ULL,
    100000000ULL,
    1000000000ULL,
    10000000000ULL,
    100000000000ULL,
    1000000000000ULL,
    10000000000000ULL,
    100000000000000ULL,
    1000000000000000ULL,
    10000000000000000ULL,
    100000000000000000ULL,
    1000000000000000000ULL,
    10000000000000000000ULL,
};

// The fixed form of kept x 10^(exponent - digits + 1), where kept has exactly
// `digits` digits (7 or 15) and -4 <= exponent < 7: a whole part of at most
// seven digits, or "0.", up to three zeros and the digits, with no trailing
// zero after the point, nor a bare point. Writes up to 20 bytes at `out`, so
// that a figure holds them, and returns the text's end.
char* lay_out(char* out, std::uint64_t kept, int digits, int exponent);

// The figures of total / games, formed afresh: exactly
// text_double(double(total) / games) and text_single(double(total) / games).
void double_quotient(int total, int games, figure& into);
void single_quotient(int total, int games, figure& into);

} // namespace hoopforge::number_texts
