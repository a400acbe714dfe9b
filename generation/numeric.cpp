#include "numeric.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace hoopforge {

double floor(double x)
{
    return std::floor(x);
}

std::int16_t round16(double x)
{
    if (std::isnan(x))
        return 0;
    // Explicit ties-to-even, independent of the floating-point rounding mode.
    const double below = std::floor(x);
    const double fraction = x - below;
    double nearest = below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0))
        nearest += 1.0;
    constexpr double lowest = std::numeric_limits<std::int16_t>::min();
    constexpr double highest = std::numeric_limits<std::int16_t>::max();
    if (nearest < lowest)
        return std::numeric_limits<std::int16_t>::min();
    if (nearest > highest)
        return std::numeric_limits<std::int16_t>::max();
    return static_cast<std::int16_t>(nearest);
}

namespace {

template <typename number>
std::string general_text(number x, int digits)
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

double parse_double(std::string_view s)
{
    double value = 0;
    const auto result = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::fixed);
    if (result.ec != std::errc{})
        return 0;
    return value;
}

} // namespace hoopforge
