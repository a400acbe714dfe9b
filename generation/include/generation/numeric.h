// Hoopforge: the numeric rules, floor, round16 and the texts of numbers

#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "generation/figure.h"

namespace hoopforge {

// The greatest integer not above x, kept as a double so that a quotient formed
// from it stays a double-precision quotient. It keeps the name the stages'
// formulas give it, and so hides std::floor within hoopforge on purpose: an
// unqualified floor() there always widens to double first, never picks
// std::floor(float), whose float result would change the figures.
inline double floor(double x)
{
    return std::floor(x);
}

// Nearest 16-bit integer, ties to the even neighbour (0.5 -> 0, 1.5 -> 2).
// Values outside the 16-bit range saturate; NaN gives 0.
inline std::int16_t round16(double x)
{
    if (!(x > -32768.5)) // also NaN
        return x < 0 ? -32768 : 0;
    if (x >= 32767.5)
        return 32767;
    // Adding and taking away 1.5 x 2^52 leaves no bits below the units, so the
    // hardware rounds to the nearest whole number, ties to even, without a
    // branch on the fraction (which a random figure would mispredict half the
    // time). This holds in the default rounding mode, which nothing here changes,
    // and only without value-changing optimisations such as -ffast-math.
    constexpr double shift = 6755399441055744.0;
    return static_cast<std::int16_t>(x + shift - shift);
}

// Decimal digits with a leading minus for negatives, no grouping.
std::string text_int(std::int32_t n);

// x converted to single precision, then at most 7 significant digits with
// trailing zeros and a bare decimal point dropped: 57/10 -> "5.7". Exactly the
// general format of std::to_chars with that precision, except that -0 shows as 0.
std::string text_single(double x);

// The same rule with at most 15 significant digits of the double itself.
std::string text_double(double x);

// The same texts into a record's figures.
void text_single(double x, figure& into);
void text_double(double x, figure& into);

// The figures of total / games: exactly text_single(double(total) / games)
// and text_double(double(total) / games).
void text_single(int total, int games, figure& into);
void text_double(int total, int games, figure& into);

// Reads an optional minus sign, digits and an optional fraction (and an
// exponent, which the text helpers write for magnitudes no prospect has), so
// everything they write reads back. Text that does not start with a number
// gives 0.
double parse_double(std::string_view s);

} // namespace hoopforge
