#include "numeric.h"

#include <charconv>

namespace hoopforge {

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
