// Hoopforge: the number texts' libFuzzer target
// Any double's texts are byte for byte
// the library's general format, read back as the value they carry, hold no
// exponent or foreign separator for the magnitudes prospects meet, and
// parse_double survives arbitrary bytes.

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "../library_text.h"
#include "generation/numeric.h"

namespace {

void check(bool holds, const char* what, const std::string& text)
{
    if (!holds) {
        std::fprintf(stderr, "%s: '%s'\n", what, text.c_str());
        std::abort();
    }
}

// The value a decimal text carries, by the C library in the "C" locale.
double carried(const std::string& text)
{
    return std::strtod(text.c_str(), nullptr);
}

void check_library_texts(double x)
{
    const std::string as_double = hoopforge::text_double(x);
    check(as_double == library_text(x, 15), "text_double differs from the library", as_double);
    if (std::fabs(x) < 3e38) {
        const std::string as_single = hoopforge::text_single(x);
        check(as_single == library_text(static_cast<float>(x), 7), "text_single differs from the library", as_single);
    }
}

void check_text(const std::string& text, double x, int digits)
{
    check(carried(text) == hoopforge::parse_double(text), "parse_double differs from the text's value", text);
    const double magnitude = std::fabs(x);
    if (magnitude == 0 || (magnitude >= 1e-4 && magnitude < 1e6)) {
        check(text.find_first_not_of("-0123456789.") == std::string::npos, "exponent or separator", text);
        check(text.back() != '.' && (text.find('.') == std::string::npos || text.back() != '0'), "trailing zero", text);
        std::size_t significant = 0;
        for (std::size_t i = text.find_first_not_of("-0."); i < text.size(); ++i)
            significant += text[i] != '.';
        check(significant <= static_cast<std::size_t>(digits), "too many digits", text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::setlocale(LC_NUMERIC, "C");
    if (size >= sizeof(double)) {
        double x = 0;
        std::memcpy(&x, data, sizeof x);
        if (std::isfinite(x)) {
            check_text(hoopforge::text_double(x), x, 15);
            check_library_texts(x);
            if (std::fabs(x) < 3e38)
                check_text(hoopforge::text_single(x), static_cast<float>(x), 7);
            // Figures of the size prospects show round-trip to 15 digits.
            const double figure = std::fmod(x, 1000.0);
            if (std::isfinite(figure) && figure != 0) {
                check_library_texts(figure);
                const double back = hoopforge::parse_double(hoopforge::text_double(figure));
                check(std::fabs(back - figure) <= std::fabs(figure) * 1e-14, "figure lost precision",
                    hoopforge::text_double(figure));
            }
        }
    }
    // Arbitrary bytes, read without a terminating NUL.
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    volatile double parsed = hoopforge::parse_double(bytes);
    (void)parsed;
    return 0;
}
