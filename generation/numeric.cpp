#include "numeric.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

#include "digits.h"

#ifdef HOOPFORGE_FAST_FLOAT
#include <fast_float/fast_float.h>
#endif

#ifdef HOOPFORGE_FMT
#include <fmt/format.h>
#endif

namespace hoopforge {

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

#ifdef __SIZEOF_INT128__

__extension__ typedef unsigned __int128 wide; // a GNU extension of g++ and clang++ on 64-bit targets

constexpr std::uint64_t powers_of_ten[] = {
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

// floor(e x log10 2): the decimal exponent of 2^e. 78913 / 2^18 lies below
// log10 2 by 7.9e-7, and that is exact for -1650 <= e <= 1650: checked against
// 10^k <= 2^e < 10^(k+1) in exact arithmetic, ±1651 is the first e it misses.
// (C++20 shifts a negative number arithmetically, which is the floor.)
constexpr int floor_log10_of_power_of_two(int e)
{
    return (e * 78913) >> 18;
}

// The same check at compile time wherever 2^e and 10^k fit 64 bits, which
// holds the -14 ... 48 that fixed_text asks about.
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

// The general format for a positive v whose text has no exponent, worked out
// exactly in integers, several times faster than the library's conversion
// with a precision. v = m x 2^-q exactly, so v x 10^s rounded to a whole
// number is (m x 10^s) / 2^q, ties to even, as the library rounds. Returns
// nullptr where that arithmetic could leave 128 bits (v below 2^-14 or from
// 2^49) or the text takes an exponent; the caller then asks the library.
char* fixed_text(char* out, double v, int digits) // digits: 7 or 15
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

    // All the digits, then the point put in with copies of a fixed size,
    // which compile to a few vector moves; a text shows what is left once
    // trailing zeros after the point are gone.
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

#else

char* fixed_text(char*, double, int)
{
    return nullptr; // no 128-bit integers: the library does it all
}

#endif

template <typename number> char* number_text(char* out, number x, int digits)
{
    if (x > 0)
        if (char* end = fixed_text(out, x, digits))
            return end;
    if (x < 0) {
        *out = '-';
        if (char* end = fixed_text(out + 1, -x, digits))
            return end;
    }
    return general_text(out, x, digits);
}

char* single_text(char* out, double x)
{
    return number_text(out, static_cast<float>(x), 7);
}

char* double_text(char* out, double x)
{
    return number_text(out, x, 15);
}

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

// clear() and append() keep the storage and take a shorter path than assign().
void text_single(double x, std::string& into)
{
    char buffer[text_room];
    const char* end = single_text(buffer, x);
    into.clear();
    into.append(buffer, static_cast<std::size_t>(end - buffer));
}

void text_double(double x, std::string& into)
{
    char buffer[text_room];
    const char* end = double_text(buffer, x);
    into.clear();
    into.append(buffer, static_cast<std::size_t>(end - buffer));
}

namespace {

// A number text whose value lies beyond a double's range reads as the nearest
// double: infinity when it is huge, zero when it is tiny.
double beyond_range(std::string_view number)
{
    const bool negative = number.front() == '-';
    const std::size_t e = number.find_first_of("eE");
    std::string_view mantissa
        = number.substr(negative ? 1 : 0, e == std::string_view::npos ? e : e - (negative ? 1 : 0));
    long long magnitude = 0; // decimal exponent of the leading digit, give or take one
    if (e != std::string_view::npos) {
        std::string_view exponent = number.substr(e + 1);
        const bool below = !exponent.empty() && exponent.front() == '-';
        if (!exponent.empty() && (exponent.front() == '-' || exponent.front() == '+'))
            exponent.remove_prefix(1);
        // Any exponent past a few thousand decides alone; keep the sum below from overflowing.
        constexpr long long decisive = 1'000'000'000;
        const auto read = std::from_chars(exponent.data(), exponent.data() + exponent.size(), magnitude);
        if (read.ec == std::errc::result_out_of_range || magnitude > decisive)
            magnitude = decisive;
        if (below)
            magnitude = -magnitude;
    }
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t lead = std::min(mantissa.find_first_of("123456789"), mantissa.size());
    const auto offset = static_cast<long long>(point) - static_cast<long long>(lead);
    const double value = magnitude + offset > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -value : value;
}

} // namespace

double parse_double(std::string_view s)
{
    double value = 0;
#ifdef HOOPFORGE_FAST_FLOAT
    // Where the standard library has no floating-point from_chars. Releases that
    // read a text beyond the range as infinity or zero, instead of reporting it,
    // give the value beyond_range would.
    const auto result = fast_float::from_chars(s.data(), s.data() + s.size(), value, fast_float::chars_format::general);
#else
    const auto result = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
#endif
    if (result.ec == std::errc::result_out_of_range)
        return beyond_range(std::string_view(s.data(), static_cast<std::size_t>(result.ptr - s.data())));
    if (result.ec != std::errc {})
        return 0;
    return value;
}

} // namespace hoopforge
