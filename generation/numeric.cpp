#include "numeric.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace hoopforge {

namespace {

template <typename number> std::string general_text(number x, int digits)
{
    if (x == 0)
        x = 0; // no "-0"
    char buffer[48];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, digits);
    return {buffer, result.ptr};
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
    return general_text(static_cast<float>(x), 7);
}

std::string text_double(double x)
{
    return general_text(x, 15);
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
    const auto result = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range)
        return beyond_range(std::string_view(s.data(), static_cast<std::size_t>(result.ptr - s.data())));
    if (result.ec != std::errc {})
        return 0;
    return value;
}

} // namespace hoopforge
