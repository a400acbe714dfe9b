// Hoopforge: the number texts' and the draws' tests, against the standard library
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "generation/digits.h"
#include "generation/numeric.h"
#include "generation/random_source.h"
#include "library_text.h"

using namespace hoopforge;

TEST(numeric_test, round16_ties_go_to_even)
{
    const struct {
        double x;
        std::int16_t expected;
    } cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {82.5, 82},
        {-0.5, 0},
        {-1.5, -2},
        {42.5, 42},
        {522.5, 522},
        {0.49999999999999994, 0},
        {2.5000000000000004, 3},
        {-2.6, -3},
        {7.0, 7},
        {0.0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(round16(c.x), c.expected) << c.x;
}

TEST(numeric_test, round16_saturates_outside_16_bits)
{
    EXPECT_EQ(round16(32767.4), 32767);
    EXPECT_EQ(round16(40000.0), 32767);
    EXPECT_EQ(round16(-40000.0), -32768);
    EXPECT_EQ(round16(0.0 / 0.0), 0);
}

TEST(numeric_test, texts)
{
    const struct {
        std::string shown;
        std::string expected;
    } cases[] = {
        {text_int(0), "0"},
        {text_int(27), "27"},
        {text_int(-5), "-5"},
        {text_int(32767), "32767"},
        {text_single(57 / 10.0), "5.7"},
        {text_single(523 / 27.0), "19.37037"},
        {text_single(20 / 10.0), "2"},
        {text_single(-3 / 10.0), "-0.3"},
        {text_single(0.0), "0"},
        {text_single(-0.0), "0"},
        {text_single(7 / 3.0), "2.333333"},
        {text_single(100 / 4.0 / 100), "0.25"},
        {text_double(100 / 3.0), "33.3333333333333"},
        {text_double(60 / 20.0), "3"},
        {text_double(47 / 27.0), "1.74074074074074"},
        {text_double(7 / 3.0), "2.33333333333333"},
        {text_double(50 / 27.0), "1.85185185185185"},
        {text_double(-7 / 10.0), "-0.7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, c.expected);
}

namespace {

void expect_library_texts(double x)
{
    if (!(std::isfinite(x) && std::fabs(x) > std::numeric_limits<float>::max())) { // else no float to convert to
        ASSERT_EQ(text_single(x), library_text(static_cast<float>(x), 7)) << x;
    }
    ASSERT_EQ(text_double(x), library_text(x, 15)) << x;
}

} // namespace

// Every per-game figure a prospect can show, and every provisional rating text.
TEST(numeric_test, texts_match_the_library_over_every_figure_the_stages_form)
{
    for (int games = 15; games <= 29; ++games)
        for (int total = std::numeric_limits<std::int16_t>::min(); total <= std::numeric_limits<std::int16_t>::max();
             ++total)
            expect_library_texts(static_cast<double>(total) / games);
    // The per-game figures from the total and the games, for every number of
    // games the quotient's own conversion and the table of common ones take.
    figure shown;
    for (int games = 1; games <= 30; ++games)
        for (int total = std::numeric_limits<std::int16_t>::min(); total <= std::numeric_limits<std::int16_t>::max();
             ++total) {
            text_double(total, games, shown);
            ASSERT_EQ(shown, library_text(static_cast<double>(total) / games, 15)) << total << " / " << games;
            text_single(total, games, shown);
            ASSERT_EQ(shown, library_text(static_cast<float>(static_cast<double>(total) / games), 7))
                << total << " / " << games;
        }
    for (int rebrate = 0; rebrate <= 1000; ++rebrate)
        for (int share = 0; share <= 100; ++share)
            expect_library_texts(rebrate / 10.0 * (share / 100.0));
    for (int rating = std::numeric_limits<std::int16_t>::min(); rating <= std::numeric_limits<std::int16_t>::max();
         ++rating)
        expect_library_texts(rating / 10.0);
}

TEST(numeric_test, texts_match_the_library_at_the_edges_of_the_fixed_form)
{
    const double cases[] = {
        1 + 1.0 / 128,   // 1.0078125: a tie at the 8th digit, kept even
        1 + 3.0 / 128,   // 1.0234375: a tie that rounds up to even
        1 + 1.0 / 32768, // 1.000030517578125: a tie at the 16th digit
        1 + 3.0 / 32768,
        0.0001,
        0.00009999999,
        0.000099999999999999995, // rounds up into the fixed form
        0.00009999995,
        std::ldexp(1.0, -14),
        std::nextafter(std::ldexp(1.0, -14), 0.0),
        9999999.4,
        9999999.6, // single rounds up to 1e+07
        999999.95,
        99999999999999.9,
        999999999999999.4,
        std::ldexp(1.0, 49),
        std::nextafter(std::ldexp(1.0, 49), 0.0),
        123456789012345678.0,
        0.1,
        0.3,
        2.0 / 3,
        1e-320, // subnormal
        std::numeric_limits<double>::min(),
        std::numeric_limits<double>::max(),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(),
        -0.0,
    };
    for (double x : cases) {
        expect_library_texts(x);
        expect_library_texts(-x);
    }
}

// Doubles of every magnitude the fast conversion takes and some beyond, with
// random significands.
TEST(numeric_test, texts_match_the_library_for_random_doubles)
{
    pcg_source source(2026);
    for (int i = 0; i < 200'000; ++i) {
        const std::uint64_t significand = (std::uint64_t {source.raw()} << 32 | source.raw()) >> 12;
        const std::uint64_t exponent = 1023 - 24 + source.raw() % 80; // 2^-24 ... 2^55
        const std::uint64_t bits = exponent << 52 | significand;
        double x = 0;
        std::memcpy(&x, &bits, sizeof x);
        expect_library_texts(x);
    }
}

// The assists' runs take a rating's single text read back as rating / 10.
TEST(numeric_test, a_rating_text_reads_back_as_the_tenth_of_the_rating)
{
    for (int rating = std::numeric_limits<std::int16_t>::min(); rating <= std::numeric_limits<std::int16_t>::max();
         ++rating)
        ASSERT_EQ(parse_double(text_single(rating / 10.0)), rating / 10.0) << rating;
}

TEST(numeric_test, whole_digits_are_text_int_for_every_16_bit_number)
{
    for (int n = std::numeric_limits<std::int16_t>::min(); n <= std::numeric_limits<std::int16_t>::max(); ++n) {
        char buffer[digits::whole_room];
        char* end = digits::whole(buffer, static_cast<std::int16_t>(n));
        ASSERT_EQ(std::string(buffer, end), text_int(n));
    }
}

TEST(numeric_test, parse_double_reads_back_what_the_texts_write)
{
    EXPECT_EQ(parse_double("5.7") * 5, 28.5);
    EXPECT_EQ(round16(parse_double(text_single(57 / 10.0)) * 5), 28);
    EXPECT_EQ(parse_double("-0.7"), -0.7);
    EXPECT_EQ(parse_double("0"), 0.0);
    EXPECT_EQ(parse_double("33.3333333333333"), 33.3333333333333);
    // Far outside any prospect's figures the texts take an exponent; it still reads back.
    EXPECT_EQ(text_double(3.61203949413383e-66), "3.61203949413383e-66");
    EXPECT_EQ(parse_double(text_double(3.61203949413383e-66)), 3.61203949413383e-66);
    EXPECT_EQ(text_single(1e20), "1e+20");
    // Beyond a double's range: the nearest double, as the C library reads it.
    EXPECT_EQ(text_double(-1.7976931348623157e308), "-1.79769313486232e+308");
    EXPECT_EQ(parse_double("-1.79769313486232e+308"), -HUGE_VAL);
    EXPECT_EQ(parse_double("2e99999999999999999999"), HUGE_VAL);
    EXPECT_EQ(parse_double("1e-400"), 0.0);
    EXPECT_EQ(parse_double("4e0000000009223372036854775807"), HUGE_VAL);
    EXPECT_EQ(parse_double("4e-9223372036854775807"), 0.0);
    EXPECT_EQ(parse_double("-0.00000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                           "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                           "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                           "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000001"),
        0.0);
    EXPECT_EQ(parse_double("1e+20"), 1e20);
    // Every provisional per-game rating reads back as the tenths it stands for.
    for (int tenths = -70; tenths <= 149; ++tenths)
        EXPECT_EQ(parse_double(text_single(tenths / 10.0)), tenths / 10.0) << tenths;
}

TEST(numeric_test, parse_double_of_no_number_is_zero)
{
    EXPECT_EQ(parse_double(""), 0.0);
    EXPECT_EQ(parse_double("abc"), 0.0);
    EXPECT_EQ(parse_double("-"), 0.0);
}

namespace {

class constant_source final : public random_source {
public:
    explicit constant_source(float u)
        : u_(u)
    {
    }
    void reseed() override { }
    float next() override { return u_; }

private:
    float u_;
};

} // namespace

TEST(numeric_test, draw_covers_zero_to_n_minus_one)
{
    EXPECT_EQ(constant_source(0.99999994f).draw(1), 0);
    EXPECT_EQ(constant_source(0.0f).draw(1), 0);
    EXPECT_EQ(constant_source(0.0f).draw(172), 0);
    EXPECT_EQ(constant_source(0.99999994f).draw(172), 171);
    EXPECT_EQ(constant_source(0.5f).draw(7), 3);
}

// The generators draw in integers; it must be floor(u * n) as the interface
// forms it from u: for every u with a few counts, and for every count with
// outputs spread over the range.
TEST(numeric_test, integer_draws_are_the_draws_of_u)
{
    for (const std::int16_t n : {3, 7, 100, 172})
        for (std::uint32_t high = 0; high < (1u << 24); ++high) {
            const std::uint32_t output = high << 8 | (high & 0xff);
            ASSERT_EQ(draw_of(output, n), constant_source(unit_value(output)).draw(n)) << output << " " << n;
        }
    pcg_source outputs(11);
    for (int n = 0; n <= std::numeric_limits<std::int16_t>::max(); ++n)
        for (int i = 0; i < 64; ++i) {
            const std::uint32_t output = i == 0 ? 0xffffffff : outputs.raw();
            const auto count = static_cast<std::int16_t>(n);
            ASSERT_EQ(draw_of(output, count), constant_source(unit_value(output)).draw(count)) << output << " " << n;
        }
}
