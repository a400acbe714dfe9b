// Hoopforge: the texts of numbers, single and double kinds, exactly and locale-free

#include "generation/numeric.h"

#include <bit>
#include <charconv>
#include <cstring>

#include "generation/digits.h"
#include "number_texts.h"

#ifdef HOOPFORGE_FMT
#include <fmt/format.h>
#endif

// The texts of numbers: the fixed form worked out exactly in integers where
// that applies, the library's general format elsewhere.

namespace hoopforge {

using number_texts::lay_out;
using number_texts::powers_of_ten;

namespace {

// Room for any text below: sign, 17 digits, point, exponent, and for the
// fixed-size copies of the fast conversion.
constexpr std::size_t text_room = 48;

template <typename number> char* general_text(char* out, number x, int digits)
{
    if (x == 0)
        x = 0; // no "-0"
#ifdef HOOPFORGE_FMT
    // Where the standard library has no floating-point to_chars: fmt's general
    // format with a precision is printf's %.*g, as to_chars is, digit for digit.
    return fmt::format_to_n(out, text_room, "{:.{}g}", x, digits).out;
#else
    return std::to_chars(out, out + text_room, x, std::chars_format::general, digits).ptr;
#endif
}

// floor(e x log10 2): the decimal exponent of 2^e, as Ulf Adams's Ryu works it
// out (log10Pow2; "Ryu: fast float-to-string conversion", PLDI 2018). 78913 /
// 2^18 lies below log10 2 by 7.9e-7, and that is exact for -1650 <= e <= 1650: checked against
// 10^k <= 2^e < 10^(k+1) in exact arithmetic, ±1651 is the first e it misses.
// (C++20 shifts a negative number arithmetically, which is the floor.)
constexpr int floor_log10_of_power_of_two(int e)
{
    return (e * 78913) >> 18;
}

// The same check at compile time wherever 2^e and 10^k fit 64 bits, which
// holds the -14 ... 48 that fixed_text and single_fixed ask about.
constexpr bool floor_log10_is_exact(int e)
{
    const int k = floor_log10_of_power_of_two(e);
    if (e >= 0) // 10^k <= 2^e < 10^(k+1), k <= 18
        return powers_of_ten[k] <= (std::uint64_t {1} << e) && (std::uint64_t {1} << e) < powers_of_ten[k + 1];
    // 10^-(k+1) < 2^-e <= 10^-k, k >= -19
    return powers_of_ten[-k - 1] < (std::uint64_t {1} << -e) && (std::uint64_t {1} << -e) <= powers_of_ten[-k];
}

constexpr bool floor_log10_is_exact_from(int lowest, int highest)
{
    for (int e = lowest; e <= highest; ++e)
        if (!floor_log10_is_exact(e))
            return false;
    return true;
}
static_assert(floor_log10_is_exact_from(-63, 63));

// The text of kept x 10^(exponent - digits + 1), where kept has exactly
// `digits` digits (7 or 15) and -4 <= exponent < digits, byte by byte: all the digits, then
// the point put in with copies of a fixed size, which compile to a few vector
// moves; a text shows what is left once trailing zeros after the point are
// gone. Writes up to 32 bytes at `out`.
char* lay_out_bytes(char* out, std::uint64_t kept, int digits, int exponent)
{
    char significant[32];
    if (digits == 15) {
        digits::write_7(significant, static_cast<std::uint32_t>(kept / 100000000));
        digits::write_8(significant + 7, static_cast<std::uint32_t>(kept % 100000000));
    } else {
        digits::write_7(significant, static_cast<std::uint32_t>(kept));
    }
    int count = digits;
    while (significant[count - 1] == '0')
        --count; // stops at the leading digit, never 0
    if (exponent < 0) {
        const int zeros = -exponent - 1; // at most 3
        std::memcpy(out, "0.000", 5);
        std::memcpy(out + 2 + zeros, significant, 16);
        return out + 2 + zeros + count;
    }
    const int whole = exponent + 1; // digits before the point, zeros of a whole number among them
    std::memcpy(out, significant, 16);
    if (count <= whole)
        return out + whole;
    out[whole] = '.';
    std::memcpy(out + whole + 1, significant + whole, 16);
    return out + count + 1;
}

// The point put into a word of seven digits after `whole` of them (1 to 7).
constexpr std::uint64_t with_point(std::uint64_t text, int whole)
{
    const std::uint64_t before = (std::uint64_t {1} << (8 * whole)) - 1;
    return (text & before) | std::uint64_t {'.'} << (8 * whole) | (text & ~before) << 8;
}

} // namespace

// From digits worked out in registers and stored in three words whichever the
// form, so that no branch depends on the figure's size (which a random figure
// would mispredict); byte by byte where the machine is not little-endian.
char* number_texts::lay_out(char* out, std::uint64_t kept, int digits, int exponent)
{
    if constexpr (std::endian::native != std::endian::little)
        return lay_out_bytes(out, kept, digits, exponent);
    constexpr std::uint64_t zeros = 0x3030303030303030;
    std::uint64_t first = 0, second = 0; // digits 1 to 7 in bytes 0 to 6, then the rest
    int count = 0;                       // digits left once trailing zeros are gone
    if (digits == 15) {
        first = digits::digit_bytes_8(static_cast<std::uint32_t>(kept / 100000000)) >> 8;
        second = digits::digit_bytes_8(static_cast<std::uint32_t>(kept % 100000000));
        // Trailing zero digits are the highest zero bytes.
        count = second != 0 ? 15 - (std::countl_zero(second) >> 3) : 8 - (std::countl_zero(first) >> 3);
        first += zeros >> 8;
        second += zeros;
    } else {
        first = digits::digit_bytes_8(static_cast<std::uint32_t>(kept)) >> 8;
        count = 8 - (std::countl_zero(first) >> 3);
        first += zeros >> 8;
    }
    const bool below_one = exponent < 0;
    const int whole = below_one ? 1 : exponent + 1;    // digits before the point
    const int leading = below_one ? -exponent - 1 : 0; // zeros after "0."
    // Whole part first: the first digits with the point put in, then the rest
    // at 8. Below one: "0.000000", then the digits after the zeros.
    constexpr std::uint64_t below_one_start = 0x303030303030'2e30; // "0.000000"
    const std::uint64_t start = below_one ? below_one_start : with_point(first, whole);
    const std::uint64_t then = below_one ? first : second;
    const int then_at = below_one ? 2 + leading : 8;
    const int last_at = below_one ? 2 + leading + 7 : 8;
    std::memcpy(out, &start, 8);
    std::memcpy(out + then_at, &then, 8);
    std::memcpy(out + last_at, &second, 8);
    const int size = below_one ? 2 + leading + count : count > whole ? count + 1 : whole;
    return out + size;
}

namespace {

// The single kind for a positive float from 2^-14 to below 2^23, in 64-bit
// integers: f = m x 2^-q with a 24-bit m, so its 7 digits are
// (m x 10^s) / 2^q, ties to even, as the library rounds, and m x 10^s stays
// below 2^61. Returns nullptr for any other float or a text with an exponent.
char* single_fixed(char* out, float f)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    const int binary_exponent = static_cast<int>(bits >> 23) - 127;
    if (binary_exponent < -14 || binary_exponent > 22)
        return nullptr;
    const std::uint64_t m = (bits & ((std::uint32_t {1} << 23) - 1)) | (std::uint32_t {1} << 23);
    const int q = 23 - binary_exponent; // 1 ... 37

    // The decimal exponent of f, or one less; the one with seven digits is kept.
    int exponent = floor_log10_of_power_of_two(binary_exponent); // -5 ... 6
    const int s = 6 - exponent;                                  // 0 ... 11
    std::uint64_t scaled = m * powers_of_ten[s];
    if ((scaled >> q) >= 10000000) {
        scaled = m * powers_of_ten[s - 1]; // s is at least 1 here: below 2^23 has at most 7 digits
        ++exponent;
    }
    std::uint64_t kept = scaled >> q;
    const std::uint64_t rest = scaled & ((std::uint64_t {1} << q) - 1);
    const std::uint64_t half = std::uint64_t {1} << (q - 1);
    kept += (rest > half) | ((rest == half) & kept);
    if (kept == 10000000) {
        kept = 1000000;
        ++exponent;
    }
    if (exponent < -4 || exponent >= 7)
        return nullptr;
    return lay_out(out, kept, 7, exponent);
}

#ifdef __SIZEOF_INT128__

__extension__ typedef unsigned __int128 wide; // a GNU extension of g++ and clang++ on 64-bit targets

// The general format for a positive v whose text has no exponent, worked out
// exactly in integers, several times faster than the library's conversion
// with a precision. v = m x 2^-q exactly, so v x 10^s rounded to a whole
// number is (m x 10^s) / 2^q, ties to even, as the library rounds. Returns
// nullptr where that arithmetic could leave 128 bits (v below 2^-14 or from
// 2^49) or the text takes an exponent; the caller then asks the library.
char* fixed_text(char* out, double v, int digits) // digits: at most 15
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    const int binary_exponent = static_cast<int>(bits >> 52) - 1023; // 2^e <= v < 2^(e+1)
    if (binary_exponent < -14 || binary_exponent > 48)
        return nullptr;
    const std::uint64_t m = (bits & ((std::uint64_t {1} << 52) - 1)) | (std::uint64_t {1} << 52);
    const int q = 52 - binary_exponent; // 4 ... 66

    // The decimal exponent of v, or one less.
    int exponent = floor_log10_of_power_of_two(binary_exponent);
    std::uint64_t kept = 0; // the significant digits, 10^(digits-1) <= kept < 10^digits
    wide scaled = 0;
    for (;;) {
        const int s = digits - 1 - exponent; // at most 19: 10^s fits 64 bits
        if (s < 0)
            return nullptr;
        scaled = static_cast<wide>(m) * powers_of_ten[s];
        kept = static_cast<std::uint64_t>(scaled >> q);
        if (kept < powers_of_ten[digits])
            break;
        ++exponent;
    }
    const wide rest = scaled & ((wide {1} << q) - 1);
    const wide half = wide {1} << (q - 1);
    if (rest > half || (rest == half && (kept & 1) != 0))
        ++kept;
    if (kept == powers_of_ten[digits]) {
        kept = powers_of_ten[digits - 1];
        ++exponent;
    }
    if (exponent < -4 || exponent >= digits)
        return nullptr;
    return exponent < 7 ? lay_out(out, kept, digits, exponent) : lay_out_bytes(out, kept, digits, exponent);
}

#else

char* fixed_text(char*, double, int)
{
    return nullptr; // no 128-bit integers: the library does it all
}

#endif

// `x` with its sign in the fixed form `fixed` gives it, where that is exact;
// nullptr where the general form is needed.
template <typename number, typename fixed_form> char* fast_text(char* out, number x, fixed_form fixed)
{
    if (x > 0)
        return fixed(out, x);
    if (x < 0) {
        *out = '-';
        return fixed(out + 1, -x);
    }
    return nullptr;
}

char* double_fixed(char* out, double v)
{
    return fixed_text(out, v, 15);
}

char* single_text(char* out, double x)
{
    const auto f = static_cast<float>(x);
    if (char* end = fast_text(out, f, single_fixed))
        return end;
    return general_text(out, f, 7);
}

char* double_text(char* out, double x)
{
    if (char* end = fast_text(out, x, double_fixed))
        return end;
    return general_text(out, x, 15);
}

// Copies a text formed in `buffer` into a figure, with one fixed-size move.
void keep(const char* buffer, const char* end, figure& into)
{
    std::memcpy(into.storage(), buffer, figure::capacity);
    into.resize(static_cast<std::size_t>(end - buffer));
}

// The fast conversions write at most 21 bytes, sign included: straight into
// the figure, since bytes just stored a few at a time and read back in wider
// moves wait for the stores.
static_assert(figure::capacity >= 21);

} // namespace

std::string text_int(std::int32_t n)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
    return {buffer, result.ptr};
}

std::string text_single(double x)
{
    char buffer[text_room];
    return {buffer, single_text(buffer, x)};
}

std::string text_double(double x)
{
    char buffer[text_room];
    return {buffer, double_text(buffer, x)};
}

void text_single(double x, figure& into)
{
    const auto f = static_cast<float>(x);
    if (char* end = fast_text(into.storage(), f, single_fixed)) {
        into.resize(static_cast<std::size_t>(end - into.storage()));
        return;
    }
    char buffer[text_room];
    keep(buffer, general_text(buffer, f, 7), into);
}

void text_double(double x, figure& into)
{
    char buffer[text_room];
    keep(buffer, double_text(buffer, x), into);
}

} // namespace hoopforge
