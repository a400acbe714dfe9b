// Hoopforge: the test that fmt's general format is the standard library's, for the page's build
// The page's build has no floating-point std::to_chars and writes the
// general format with fmt instead (generation/fixed_texts.cpp): the two must give
// the same text for every value, or a class made in the browser differs from
// the tool's.
#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string_view>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace {

template <typename number> std::string_view standard_text(char (&buffer)[64], number x, int digits)
{
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, digits).ptr;
    return {buffer, static_cast<std::size_t>(end - buffer)};
}

template <typename number> std::string_view fmt_text(char (&buffer)[64], number x, int digits)
{
    const auto end = fmt::format_to_n(buffer, sizeof buffer, "{:.{}g}", x, digits).out;
    return {buffer, static_cast<std::size_t>(end - buffer)};
}

template <typename number> void expect_same(number x, int digits)
{
    char a[64];
    char b[64];
    ASSERT_EQ(standard_text(a, x, digits), fmt_text(b, x, digits)) << "digits " << digits;
}

TEST(fmt_general_test, edges_and_ties)
{
    // Ties at the last kept digit, the switch to an exponent (10^-5, 10^7,
    // 10^15), carries that add a digit, the smallest and largest values.
    const double cases[] = {0.0, 1.0, 0.5, 2.5, 1e-5, 9.9999995e-5, 1e-4, 0.000123456789, 9999999.5, 1e7, 99999995.0,
        123456789012345.67, 999999999999999.5, 1e15, 1e16, 5e-324, 2.2250738585072014e-308, 1.7976931348623157e308,
        1.0 / 3, 2.0 / 3, 523.0 / 27, 47.0 / 27, 0.15, 0.25, 0.35, 1.0000005, 1.00000005};
    for (double x : cases) {
        for (double v : {x, -x}) {
            expect_same(v, 7);
            expect_same(v, 15);
            expect_same(static_cast<float>(v), 7);
        }
    }
}

TEST(fmt_general_test, random_bit_patterns)
{
    // Every exponent and mantissa alike, a million values of each kind.
    std::mt19937_64 bits(2027);
    for (int i = 0; i < 1'000'000; ++i) {
        const double d = std::bit_cast<double>(bits());
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(bits()));
        if (d == d) { // not a NaN, which the texts never meet
            expect_same(d, 15);
            expect_same(d, 7);
        }
        if (f == f)
            expect_same(f, 7);
    }
}

TEST(fmt_general_test, figures_the_stages_make)
{
    // Quotients of the sizes a season's figures have: points over games.
    for (int total = 0; total <= 2000; ++total)
        for (int games = 15; games <= 29; ++games) {
            const double x = static_cast<double>(total) / games;
            expect_same(x, 15);
            expect_same(static_cast<float>(x), 7);
        }
}

} // namespace
