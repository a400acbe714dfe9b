// Hoopforge: the generation's tests: every rule, the frequencies, and the seed's promise
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <pcg_random.hpp>

#include "generation/class_table.h"
#include "generation/college_table.h"
#include "generation/fields.h"
#include "generation/logo_folder.h"
#include "generation/name_tables.h"
#include "generation/numeric.h"
#include "generation/random_source.h"
#include "generation/record.h"

using namespace hoopforge;

namespace {

// The tests' own logo folder: the library only joins it to the file names.
const logo_folder logos("/schools/");

template <typename table> bool listed(const table& rows, std::string_view text)
{
    return std::find(std::begin(rows), std::end(rows), text) != std::end(rows);
}

std::string per_game_single(std::int16_t total, std::int16_t games)
{
    return text_single(static_cast<double>(total) / games);
}

std::string per_game_double(std::int16_t total, std::int16_t games)
{
    return text_double(static_cast<double>(total) / games);
}

// Every rule a prospect obeys whatever was drawn.
void expect_valid(const prospect& p)
{
    ASSERT_GE(p.feet, 5);
    ASSERT_LE(p.feet, 7);
    ASSERT_GE(p.inches, 0);
    ASSERT_LE(p.inches, p.feet == 6 ? 11 : 6);

    ASSERT_GE(p.age, 18);
    ASSERT_LE(p.age, 23);
    ASSERT_EQ(p.level, class_table[p.age - 18].level);
    ASSERT_EQ(p.bonus, class_table[p.age - 18].bonus);
    const int e = p.weight - (14 * p.feet + 4 * p.inches + 120) + (p.age == 18 ? 10 : 0);
    ASSERT_GE(e, -20);
    ASSERT_LE(e, -1);

    ASSERT_TRUE((p.games >= 15 && p.games <= 24) || (p.games >= 27 && p.games <= 29)) << p.games;

    // Field-goal attempts are base x (games + bonus) / 10, to even. The least
    // base is 45 (a 5-0 in the middle band at u = 0), the most 176 (a 6-11 in
    // the top band at u near 1); games run 15 to 29, the bonus to 25 in high
    // school and 4 after it.
    constexpr int fewest_attempts = 68;         // 45 x 15 / 10 = 67.5
    constexpr int most_attempts = 950;          // 176 x (29 + 25) / 10 = 950.4
    constexpr int most_after_high_school = 581; // 176 x (29 + 4) / 10 = 580.8
    ASSERT_GE(p.att, fewest_attempts);
    ASSERT_LE(p.att, p.age == 18 ? most_attempts : most_after_high_school);
    ASSERT_GT(p.made, 0);
    ASSERT_LE(p.made, p.att);
    ASSERT_EQ(p.percent1, round16(static_cast<double>(p.made) / p.att * 100));
    ASSERT_GE(p.att2, 0);
    ASSERT_LE(p.att2, p.att);
    ASSERT_GE(p.made2, 0);
    ASSERT_LE(p.made2, p.made);
    ASSERT_LE(p.made2, p.att2);
    ASSERT_EQ(p.percent2, p.made2 == 0 ? 0 : round16(static_cast<double>(p.made2) / p.att2 * 100));
    ASSERT_GE(p.att3, 2);
    ASSERT_GE(p.made3, 0);
    ASSERT_LE(p.made3, p.att3);
    ASSERT_EQ(p.percent3, round16(static_cast<double>(p.made3) / p.att3 * 100));
    ASSERT_EQ(p.points, p.made2 + p.made3 + 2 * p.made);
    ASSERT_EQ(p.ppg, per_game_single(p.points, p.games));

    ASSERT_GE(p.rebounds, 0);
    ASSERT_EQ(p.rpg, per_game_single(p.rebounds, p.games));
    const double orpg = parse_double(p.orpg);
    ASSERT_GE(orpg, 0) << p.orpg;
    ASSERT_LE(orpg, parse_double(p.rpg)) << p.orpg << " of " << p.rpg;
    ASSERT_LE(orpg, 24.7 * 0.54 + 1e-9) << p.orpg;

    ASSERT_GE(p.assists, 1);
    ASSERT_EQ(p.apg, per_game_double(p.assists, p.games));
    ASSERT_GE(p.steals, 0);
    ASSERT_EQ(p.spg, per_game_double(p.steals, p.games));
    ASSERT_GE(p.blocks, 0);
    ASSERT_EQ(p.bpg, per_game_double(p.blocks, p.games));
    ASSERT_GE(p.turnovers, 0);
    ASSERT_EQ(p.topg, per_game_double(p.turnovers, p.games));
    // Each figure is a text of its kind: formed again from the number it
    // carries, it comes out the same.
    for (const field& f : fields) {
        if (!f.figure())
            continue;
        const std::string shown(f.text(p));
        ASSERT_EQ(shown.find_first_not_of("0123456789."), std::string::npos) << f.name << " " << shown;
        const double carried = parse_double(shown);
        ASSERT_EQ(f.type == field::kind::single_figure ? text_single(carried) : text_double(carried), shown) << f.name;
    }

    ASSERT_TRUE(listed(first_names, p.first)) << p.first;
    ASSERT_TRUE(listed(last_names, p.last)) << p.last;
    const auto slot = std::find_if(
        std::begin(colleges), std::end(colleges), [&](const college_slot& s) { return s.college == p.college; });
    const college_slot& named = p.college == abroad.college ? abroad : *slot;
    ASSERT_TRUE(slot != std::end(colleges) || p.college == abroad.college) << p.college;
    ASSERT_EQ(p.logo, logos.folder() + std::string(named.logo_file));
    if (p.age == 18) {
        ASSERT_EQ(p.college, no_college.college);
    }
    if (p.college == no_college.college) {
        ASSERT_LE(p.age, 19);
    }
    if (p.college == abroad.college) {
        ASSERT_GT(p.age, 19);
    }
}

} // namespace

TEST(generate_test, a_million_seeded_prospects_keep_every_rule)
{
    pcg_source source(20261220);
    for (int i = 0; i < 1'000'000; ++i) {
        const prospect p = newprospect(source, logos);
        expect_valid(p);
        if (HasFatalFailure()) {
            ADD_FAILURE() << "prospect " << i;
            return;
        }
    }
}

TEST(generate_test, frequencies_hold_for_a_fixed_seed)
{
    constexpr int count = 1'000'000;
    pcg_source source(7);
    int five = 0, seven = 0, high_school = 0, michaels = 0, smith = 0, mcnair = 0;
    for (int i = 0; i < count; ++i) {
        const prospect p = newprospect(source, logos);
        five += p.feet == 5;
        seven += p.feet == 7;
        high_school += p.age == 18;
        michaels += p.last == "Michaels"; // rows 1 (half a share) and 26
        smith += p.last == "Smith";       // row 2 only
        mcnair += p.last == "McNair";     // row 170, half a share
    }
    EXPECT_NEAR(five / double(count), 4 / 100.0, 0.002);
    EXPECT_NEAR(seven / double(count), 7 / 100.0, 0.002);
    EXPECT_NEAR(high_school / double(count), 1 / 40.0, 0.001);
    EXPECT_NEAR(smith / double(count), 1 / 169.0, 0.0004);
    EXPECT_NEAR(michaels / double(count), 1.5 / 169.0, 0.0004);
    EXPECT_NEAR(mcnair / double(count), 0.5 / 169.0, 0.0003);
}

TEST(generate_test, two_prospects_within_one_clock_reading_differ)
{
    pcg_source source([] { return std::uint64_t {1'700'000'000'000'000'000}; });
    const prospect a = newprospect(source, logos);
    const prospect b = newprospect(source, logos);
    EXPECT_NE(a, b);
}

TEST(generate_test, a_seed_fixes_every_figure)
{
    pcg_source one(42), other(42);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(newprospect(one, logos), newprospect(other, logos));
}

TEST(generate_test, a_refilled_record_keeps_no_trace_of_the_last_prospect)
{
    prospect stale;
    stale.bonus = -999;
    for (const field& f : fields) {
        if (f.number)
            stale.*f.number = -999;
        else if (f.per_game)
            stale.*f.per_game = "-1.23456789012345e-308"; // as long as a figure can be
        else if (f.view)
            stale.*f.view = "left over from the prospect before";
        else
            stale.*f.string = "left over from the prospect before, and long enough to live on the heap";
    }
    pcg_source fresh(77), refilled(77);
    for (int i = 0; i < 1000; ++i) {
        newprospect(refilled, logos, stale);
        ASSERT_EQ(stale, newprospect(fresh, logos));
    }
}

namespace {

// The seed's promise as anyone would follow it with their own PCG32: prospect
// i reads pcg32(seed, 54) from draw 64 x i on, u = (x >> 8) x 2^-24 for each
// 32-bit output x. Counts the draws it hands out.
class stream_reader final : public random_source {
public:
    stream_reader(std::uint64_t seed, std::uint64_t position)
        : engine_(seed, 54)
    {
        engine_.advance(position);
    }
    void reseed() override { }
    float next() override
    {
        ++draws;
        return static_cast<float>(engine_() >> 8) * 0x1p-24f;
    }

    std::uint64_t draws = 0;

private:
    pcg32 engine_;
};

// Hands out u = 0 for every draw but the first, which makes a six-footer.
class longest_path final : public random_source {
public:
    void reseed() override { }
    float next() override { return draws++ == 0 ? 0.5f : 0.0f; }

    int draws = 0;
};

} // namespace

TEST(seed_promise_test, prospect_i_starts_at_draw_64_i)
{
    constexpr std::uint64_t seed = 42;
    for (const std::uint64_t i : {0ull, 1ull, 2ull, 999ull, (1ull << 32) + 5, (1ull << 58) - 1}) {
        SCOPED_TRACE(i);
        stream_reader reader(seed, 64 * i);
        prospect p;
        newprospect(reader, logos, p);
        EXPECT_EQ(p, newprospect(seed, i, logos));
        EXPECT_LE(reader.draws, seeded_source::draws_per_prospect);
    }
}

TEST(seed_promise_test, one_source_reaches_any_prospect_in_any_order)
{
    constexpr std::uint64_t seed = 2027;
    seeded_source source(seed);
    prospect p;
    for (const std::uint64_t i : {0ull, 1ull, 2ull, 3ull, 1ull, 0ull, (1ull << 58) - 1, 0ull, 1ull << 40}) {
        SCOPED_TRACE(i);
        newprospect(source, i, logos, p);
        stream_reader reader(seed, 64 * i);
        prospect expected;
        newprospect(reader, logos, expected);
        EXPECT_EQ(p, expected);
        EXPECT_EQ(source.drawn(), reader.draws);
    }
    EXPECT_THROW(source.begin(seeded_source::prospects), std::out_of_range);
}

TEST(seed_promise_test, longest_path_fits_in_64_draws)
{
    // Every draw a stage may take is on this path but two, each of which
    // rules out another: a 3-point rate capped by the attempts (never zero
    // after the cap) or a zero rate redrawn; a rebound rate below 3 redrawn
    // (6'3" and under, or five feet) or a first assist rating below 1 (6'7"
    // and over, or seven feet). This 6'0" freshman draws the inches band, a
    // zero 3-point rate, a low rebound rate, and in the four runs of assists,
    // steals, blocks and turnovers a total below 1 each and a rating below 1
    // in the last three.
    longest_path path;
    const prospect p = newprospect(path, logos);
    EXPECT_EQ(p.feet, 6);
    EXPECT_EQ(p.inches, 0);
    EXPECT_EQ(path.draws, 43);
    EXPECT_LE(path.draws, static_cast<int>(seeded_source::draws_per_prospect));

    // No prospect of a large sample goes past it.
    seeded_source source(5);
    std::uint64_t most = 0;
    prospect sample;
    for (std::uint64_t i = 0; i < 200'000; ++i) {
        newprospect(source, i, logos, sample);
        most = std::max(most, source.drawn());
    }
    EXPECT_LE(most, 43u);
}

TEST(seed_promise_test, a_prospect_past_its_64_draws_is_refused)
{
    seeded_source source(1);
    source.begin(0);
    for (int i = 0; i < 65; ++i)
        source.next();
    EXPECT_THROW(source.begin(1), std::logic_error);
}
