// Hoopforge: parse_double, a number text read back exactly as a double

#include "generation/numeric.h"

#include <algorithm>
#include <charconv>
#include <limits>

#ifdef HOOPFORGE_FAST_FLOAT
#include <fast_float/fast_float.h>
#endif

namespace hoopforge {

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
