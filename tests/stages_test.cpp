// Hoopforge: tests of the generation's stages, by scripted draws: each branch, each selector's edges, each rate at a
// height
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "generation/logo_folder.h"
#include "generation/numeric.h"
#include "generation/record.h"
#include "scripted_source.h"
#include "stages.h"

using namespace hoopforge;

namespace {

// The tests' own logo folder: the library only joins it to the file names.
const logo_folder logos("/schools/");

prospect built(std::int16_t feet, std::int16_t inches, std::int16_t age, std::int16_t bonus, std::int16_t games)
{
    prospect p;
    p.feet = feet;
    p.inches = inches;
    p.age = age;
    p.bonus = bonus;
    p.games = games;
    return p;
}

// The source itself checks that the stage took every scripted value.
void expect_reseeds(const scripted_source& source, int reseeds)
{
    EXPECT_EQ(source.reseeds, reseeds);
}

} // namespace

TEST(body_test, builds_ages_and_weights)
{
    const struct {
        const char* what;
        std::vector<float> script;
        std::int16_t feet, inches, age;
        std::string level;
        std::int16_t bonus, weight;
    } cases[] = {
        // A seven-footer keeps 0...6 inches; high school takes 10 pounds off.
        {"high-school seven-footer", {pick(95, 100), pick(6, 7), pick(5, 10), pick(0, 1), pick(1, 40), pick(19, 20)}, 7,
            6, 18, "High School", 25, 231},
        {"six-footer in the tall band",
            {pick(50, 100), pick(3, 7), pick(4, 5), pick(0, 10), pick(4, 5), pick(0, 40), pick(0, 20)}, 6, 11, 23,
            "Senior", 4, 228},
        {"six-footer in the short band",
            {pick(5, 100), pick(2, 7), pick(0, 7), pick(9, 10), pick(0, 1), pick(39, 40), pick(10, 20)}, 6, 0, 22,
            "Senior", 3, 194},
        {"five-footer", {pick(3, 100), pick(4, 7), pick(1, 10), pick(0, 5), pick(2, 40), pick(5, 20)}, 5, 4, 19,
            "Freshman", 0, 191},
        {"sophomore", {pick(92, 100), pick(0, 7), pick(0, 7), pick(4, 10), pick(1, 5), pick(0, 40), pick(0, 20)}, 6, 0,
            20, "Sophomore", 1, 184},
        {"junior", {pick(92, 100), pick(6, 7), pick(0, 5), pick(3, 10), pick(2, 5), pick(0, 40), pick(0, 20)}, 6, 7, 21,
            "Junior", 2, 212},
        // The feet selector's edges: 4 and 5, 93 and 94 (the five-footer and the sophomore above hold 4 and 93).
        {"roll 5 is a six-footer",
            {pick(4, 100), pick(0, 7), pick(0, 7), pick(5, 10), pick(0, 1), pick(0, 40), pick(0, 20)}, 6, 0, 22,
            "Senior", 3, 184},
        {"roll 94 is a seven-footer", {pick(93, 100), pick(0, 7), pick(5, 10), pick(0, 1), pick(0, 40), pick(0, 20)}, 7,
            0, 22, "Senior", 3, 198},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scripted_source source(c.script);
        prospect p;
        stage::body<random_source>(p, source);
        EXPECT_EQ(p.feet, c.feet);
        EXPECT_EQ(p.inches, c.inches);
        EXPECT_EQ(p.age, c.age);
        EXPECT_EQ(p.level, c.level);
        EXPECT_EQ(p.bonus, c.bonus);
        EXPECT_EQ(p.weight, c.weight);
        expect_reseeds(source, 7);
    }
}

TEST(body_test, heights_span_the_declared_range)
{
    // Every height class at the least and the most of its inch draws; the rest
    // of the body's draws at 0.
    int shortest = 1000, tallest = 0;
    for (const std::int16_t feet_roll : {0, 50, 99})
        for (const std::int16_t band_roll : {0, 6})
            for (const float inches : {0.0f, 0.99999f}) {
                std::vector<float> script = {pick(feet_roll, 100)};
                if (feet_roll == 50)
                    script.push_back(pick(band_roll, 7));
                script.insert(script.end(), {inches, 0.0f, 0.0f, 0.0f, 0.0f});
                scripted_source source(script);
                prospect p;
                stage::body<random_source>(p, source);
                shortest = std::min(shortest, height_in_inches(p));
                tallest = std::max(tallest, height_in_inches(p));
            }
    EXPECT_EQ(shortest, shortest_inches);
    EXPECT_EQ(tallest, tallest_inches);
}

TEST(games_test, two_bands_without_a_reseed_between)
{
    scripted_source many({pick(10, 100), pick(2, 3)});
    prospect p;
    stage::games<random_source>(p, many);
    EXPECT_EQ(p.games, 29);
    expect_reseeds(many, 1);

    scripted_source few({pick(9, 100), pick(9, 10)});
    stage::games<random_source>(p, few);
    EXPECT_EQ(p.games, 24);
    expect_reseeds(few, 1);
}

namespace {

// Free-throw draws that give ftbase 15 + 2 x feet, no adjustment, and ftpct 65.
const std::vector<float> plain_free_throws = {0.0f, pick(15, 30), 0.0f, pick(0, 25), pick(9, 18)};

std::vector<float> with_free_throws(std::vector<float> script)
{
    script.insert(script.end(), plain_free_throws.begin(), plain_free_throws.end());
    return script;
}

void expect_scoring_consistent(const prospect& p)
{
    EXPECT_EQ(p.points, p.made2 + p.made3 + 2 * p.made);
    EXPECT_EQ(p.ppg, text_single(static_cast<double>(p.points) / p.games));
}

} // namespace

TEST(shooting_test, attempts_makes_and_percentages)
{
    const struct {
        const char* what;
        prospect p;
        std::vector<float> script; // before the free throws' draws
        std::int16_t att, made, percent1, att2, made2, percent2, att3, made3, percent3;
        int reseeds = 9;
    } cases[] = {
        // Top attempt band with base 176; fgbase 46 + 9 = 55; 55 x 950 / 100 = 522.5, tie to even.
        {"high-school volume shooter passes 16 bits in the product", built(6, 11, 18, 25, 29),
            {pick(95, 100), 0.99f, pick(19, 20), pick(50, 100), 0.0f, pick(5, 10), pick(0, 100), pick(0, 20)}, 950, 522,
            55, 5, 1, 20, 256, 166, 65},
        // 42.5 percent, tie to even.
        {"thirty-four of eighty is 42 percent", built(5, 0, 19, 0, 16),
            {pick(70, 100), 0.09f, pick(10, 20), pick(0, 100), 0.0f, pick(0, 10), pick(0, 100), pick(0, 20)}, 80, 34,
            42, 0, 0, 0, 20, 13, 65},
        // 32 percent from the field against 54 percent from three on as many attempts.
        {"three-pointers made never exceed field goals made", built(5, 0, 19, 0, 20),
            {pick(70, 100), 15.5f / 60, pick(0, 20), pick(99, 100), 0.95f, pick(99, 100), pick(14, 15)}, 120, 38, 32,
            120, 38, 32, 30, 20, 67},
        // A seven-footer's middle band rate is 0, so attempts come from draw(10).
        {"no three made is zero percent of any attempts", built(7, 6, 22, 3, 20),
            {pick(50, 100), 0.5f, pick(10, 20), pick(50, 100), 0.99f, pick(1, 10), pick(0, 100), pick(0, 20)}, 202, 101,
            50, 1, 0, 0, 59, 38, 64},
        // 3-point volume beyond the attempts is capped at 20 to 59 hundredths of them, after a reseed.
        {"three-point volume capped at 40 hundredths", built(6, 0, 22, 0, 20),
            {pick(0, 100), 0.0f, pick(10, 20), pick(99, 100), 0.99f, 0.5f, pick(0, 100), pick(0, 20)}, 112, 52, 46, 45,
            11, 24, 30, 20, 67, 10},
        {"three-point volume capped at 20 hundredths at the least", built(6, 0, 22, 0, 20),
            {pick(0, 100), 0.0f, pick(10, 20), pick(99, 100), 0.99f, 0.0f, pick(0, 100), pick(0, 20)}, 112, 52, 46, 22,
            6, 27, 30, 20, 67, 10},
        {"three-point volume capped at 59 hundredths at the most", built(6, 0, 22, 0, 20),
            {pick(0, 100), 0.0f, pick(10, 20), pick(99, 100), 0.99f, 0.9999f, pick(0, 100), pick(0, 20)}, 112, 52, 46,
            66, 16, 24, 30, 20, 67, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prospect p = c.p;
        scripted_source source(with_free_throws(c.script));
        stage::shooting<random_source>(p, source);
        EXPECT_EQ(p.att, c.att);
        EXPECT_EQ(p.made, c.made);
        EXPECT_EQ(p.percent1, c.percent1);
        EXPECT_EQ(p.att2, c.att2);
        EXPECT_EQ(p.made2, c.made2);
        EXPECT_EQ(p.percent2, c.percent2);
        EXPECT_EQ(p.att3, c.att3);
        EXPECT_EQ(p.made3, c.made3);
        EXPECT_EQ(p.percent3, c.percent3);
        expect_scoring_consistent(p);
        expect_reseeds(source, c.reseeds);
    }
}

TEST(shooting_test, free_throw_bands_by_height)
{
    const struct {
        std::int16_t feet;
        float roll;
        std::int16_t ftpct_draw, expected_percent;
    } cases[] = {
        {7, 0.99f, 0, 45},        // roll 69 > 55: low band
        {7, 0.5f, 0, 65},         // roll 35: high band
        {5, 0.9999f, 24, 89},     // a five-footer's roll tops out at 49
        {6, pick(55, 60), 0, 64}, // roll 55: high band, 32 of 50
        {6, pick(56, 60), 0, 44}, // roll 56: low band, 22 of 50
    };
    for (const auto& c : cases) {
        prospect p = built(c.feet, 0, 22, 3, 20);
        scripted_source source({pick(50, 100), 0.5f, pick(10, 20), pick(0, 100), 0.0f, pick(5, 10), pick(0, 100),
            pick(0, 20), 0.0f, pick(15, 30), c.roll, pick(c.ftpct_draw, 25), pick(9, 18)});
        stage::shooting<random_source>(p, source);
        EXPECT_EQ(p.percent3, c.expected_percent) << c.feet;
        expect_reseeds(source, 9);
    }
}

namespace {

// The shooting stage from `script` (the draws before the free throws'), with
// neither a 3-point cap nor its reseed.
prospect shot(prospect p, const std::vector<float>& script)
{
    scripted_source source(with_free_throws(script));
    stage::shooting<random_source>(p, source);
    expect_reseeds(source, 9);
    return p;
}

} // namespace

TEST(shooting_test, the_attempt_selector_at_its_edges)
{
    // A six-footer of 0 inches, 20 games and no bonus, u 0.5: bases 81, 76 and 126.
    const struct {
        std::int16_t roll, att;
    } cases[] = {{60, 162}, {61, 152}, {90, 152}, {91, 252}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.roll);
        const prospect p = shot(built(6, 0, 19, 0, 20),
            {pick(c.roll - 1, 100), 0.5f, pick(10, 20), pick(50, 100), 0.0f, pick(0, 100), pick(0, 20)});
        EXPECT_EQ(p.att, c.att);
    }
}

TEST(shooting_test, each_heights_three_point_rate_at_the_selectors_edges)
{
    // High-school prospects of 20 games, whose 700 and more attempts no
    // 3-point volume reaches: 3-point attempts are the rate x 20, or the
    // fallback's 7 where the rate is 0.
    const struct {
        std::int16_t feet, inches, roll;
        float u;
        std::int16_t rate;
    } cases[] = {
        {6, 0, 95, 0.99f, 9},                       // floor(0.99 x 75 + 20) / 10 = 9.4
        {6, 0, 94, 0.99f, 5},                       // floor(0.99 x 45 + 10) / 10 = 5.4
        {6, 0, 10, 0.99f, 5}, {6, 0, 9, 0.99f, 0},  // floor(0.99 x 5) / 10 = 0.4
        {5, 0, 95, 0.99f, 6},                       // floor(0.99 x 45 + 20) / 10 = 6.4
        {5, 0, 94, 0.99f, 5},                       // floor(0.99 x 40 + 10) / 10 = 4.9
        {5, 0, 10, 0.99f, 5}, {5, 0, 9, 0.99f, 1},  // floor(0.99 x 5 + 5) / 10 = 0.9
        {7, 0, 95, 0.99f, 1},                       // floor(0.99 x 3 + 5) / 10 = 0.7
        {7, 0, 94, 0.99f, 0},                       // floor(0.99 + 3) / 10 = 0.3
        {7, 0, 9, 0.99f, 0}, {6, 11, 95, 0.99f, 8}, // less the inches: 8.3
        {6, 0, 95, 0.61f, 6},                       // 6.5, tie to even
        {6, 0, 95, 0.74f, 8},                       // 7.5, tie to even
        {6, 11, 0, 0.0f, 0},                        // -1.1 rounds to -1, which becomes 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.feet) + " feet " + std::to_string(c.inches) + ", roll " + std::to_string(c.roll)
            + ", u " + std::to_string(c.u));
        std::vector<float> script = {pick(95, 100), 0.99f, pick(10, 20), pick(c.roll, 100), c.u};
        if (c.rate == 0)
            script.push_back(pick(7, 10));
        script.insert(script.end(), {pick(0, 100), pick(0, 20)});
        const prospect p = shot(built(c.feet, c.inches, 18, 25, 20), script);
        EXPECT_EQ(p.att2, c.rate > 0 ? c.rate * 20 : 7);
    }
}

TEST(shooting_test, the_three_point_success_selector_at_its_edge)
{
    // 100 attempts (a six-footer's middle-band rate of 5 over 20 games).
    const struct {
        std::int16_t roll;
        float draw;
        std::int16_t made2;
    } cases[] = {
        {94, pick(0, 20), 25}, {94, pick(19, 20), 44}, // 25 to 44 percent
        {95, pick(0, 15), 40}, {95, pick(14, 15), 54}, // 40 to 54 percent
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.roll);
        const prospect p = shot(built(6, 0, 18, 25, 20),
            {pick(95, 100), 0.99f, pick(10, 20), pick(50, 100), 0.99f, pick(c.roll, 100), c.draw});
        EXPECT_EQ(p.att2, 100);
        EXPECT_EQ(p.made2, c.made2);
    }
}

TEST(rebounding_test, rates_fallbacks_and_totals)
{
    const struct {
        const char* what;
        prospect p;
        std::vector<float> script;
        std::string orpg;
        std::int16_t rebounds;
        std::string rpg;
    } cases[] = {
        {"five-footer falls back to 7...26", built(5, 0, 22, 3, 20),
            {pick(49, 50), pick(3, 20), pick(0, 100), pick(5, 15), pick(10, 20)}, "0.25", 20, "1"},
        {"high-school seven-footer", built(7, 6, 18, 25, 29), {pick(49, 50), pick(89, 100), pick(0, 15), pick(19, 20)},
            "9.88", 725, "25"},
        {"rate 100 at 25 percent", built(6, 10, 19, 0, 20), {pick(45, 50), pick(0, 100), pick(5, 15), pick(10, 20)},
            "2.5", 200, "10"},
        {"a total below zero stops at zero", built(6, 0, 19, 0, 16),
            {pick(28, 50), pick(0, 100), pick(0, 15), pick(0, 20)}, "0", 0, "0"},
        {"offensive rebounds above the total show the total", built(6, 0, 19, 0, 27),
            {pick(29, 50), pick(0, 100), pick(9, 15), pick(2, 20)}, "0.1111111", 3, "0.1111111"},
        // The edges, at 20 games and no adjustment: the total is the rate x 2.
        {"a rate of 2 falls back", built(6, 0, 19, 0, 20),
            {pick(27, 50), pick(0, 20), pick(0, 100), pick(0, 15), pick(10, 20)}, "0.14", 14, "0.7"},
        {"a rate of 3 stands", built(6, 0, 19, 0, 20), {pick(28, 50), pick(0, 100), pick(0, 15), pick(10, 20)}, "0.06",
            6, "0.3"},
        {"the fallback's most", built(6, 0, 19, 0, 20),
            {pick(0, 50), pick(19, 20), pick(0, 100), pick(0, 15), pick(10, 20)}, "0.52", 52, "2.6"},
        // 8 x 6 inches is 48; less 80 for a five-footer, and 125 for high school; 50 more for a seven-footer.
        {"a five-footer's rate", built(5, 6, 18, 25, 20), {pick(25, 50), pick(0, 100), pick(0, 15), pick(10, 20)},
            "1.86", 186, "9.3"},
        {"a six-footer's rate", built(6, 6, 19, 0, 20), {pick(25, 50), pick(0, 100), pick(0, 15), pick(10, 20)}, "0.96",
            96, "4.8"},
        {"a seven-footer's rate", built(7, 6, 19, 0, 20), {pick(25, 50), pick(0, 100), pick(0, 15), pick(10, 20)},
            "1.96", 196, "9.8"},
        {"offensive share roll 89: 20 to 34 percent", built(6, 10, 19, 0, 20),
            {pick(45, 50), pick(88, 100), pick(14, 15), pick(10, 20)}, "3.4", 200, "10"},
        {"offensive share roll 90: 40 to 54 percent", built(6, 10, 19, 0, 20),
            {pick(45, 50), pick(89, 100), pick(0, 15), pick(10, 20)}, "4", 200, "10"},
        {"the offensive share's most", built(6, 10, 19, 0, 20),
            {pick(45, 50), pick(99, 100), pick(14, 15), pick(10, 20)}, "5.4", 200, "10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prospect p = c.p;
        scripted_source source(c.script);
        stage::rebounding<random_source>(p, source);
        EXPECT_EQ(p.orpg, c.orpg);
        EXPECT_EQ(p.rebounds, c.rebounds);
        EXPECT_EQ(p.rpg, c.rpg);
        expect_reseeds(source, 4);
    }
}

TEST(secondary_test, the_assist_selectors_and_fallbacks_at_their_edges)
{
    // Six-footers of 20 games; each later run's rating redrawn to 0 and its total
    // falling back to 1.3 a game. Assists are the rating x 2, less 4 x inches x 2.
    const struct {
        const char* what;
        std::int16_t inches;
        std::vector<float> script; // the assist rating's draws and the assists run's
        std::int16_t assists;
    } cases[] = {
        {"small build, roll 50: 5 to 34", 0, {pick(50, 100), pick(0, 30), pick(10, 20)}, 10},
        {"small build, roll 51: 30 to 69", 0, {pick(51, 100), pick(0, 40), pick(10, 20)}, 60},
        {"small build, roll 90: 30 to 69", 0, {pick(90, 100), pick(0, 40), pick(10, 20)}, 60},
        {"small build, roll 91: 70 to 99", 0, {pick(91, 100), pick(0, 30), pick(10, 20)}, 140},
        {"6 inches is a small build", 6, {pick(91, 100), pick(0, 30), pick(10, 20)}, 140 - 48},
        {"7 inches is a big build: roll 91, 30 to 49", 7, {pick(91, 100), pick(0, 20), pick(10, 20)}, 60 - 56},
        {"big build, roll 90: 10 to 49", 7, {pick(90, 100), pick(39, 40), pick(10, 20)}, 98 - 56},
        {"big build, roll 81: 10 to 49", 7, {pick(81, 100), pick(39, 40), pick(10, 20)}, 98 - 56},
        {"big build, roll 80: 0 to 9, whose total falls back", 7, {pick(80, 100), pick(9, 10), pick(10, 20), 0.0f}, 26},
        {"a total of 1 stands", 0, {pick(0, 100), pick(0, 30), pick(1, 20)}, 1},
        {"a total of 0 falls back, at most 2.7 a game", 0, {pick(0, 100), pick(0, 30), pick(0, 20), 0.9999f}, 54},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prospect p = built(6, c.inches, 22, 3, 20);
        std::vector<float> script = c.script;
        for (int run = 1; run < 4; ++run)
            script.insert(script.end(), {pick(7, 15), pick(10, 20), 0.0f});
        scripted_source source(script);
        stage::secondary<random_source>(p, source);
        EXPECT_EQ(p.assists, c.assists);
    }

    // The steals run's rating is the assists run's offset: 1 stands, 0 is drawn again.
    const struct {
        const char* what;
        std::vector<float> script; // from the assists run's offset to the steals run's
        std::int16_t steals;
    } steals_cases[] = {
        {"a rating of 1 stands", {pick(11, 20), pick(10, 20)}, 1 + 18}, // 0.1 x 20 = 2, a third rounds to 1
        {"a rating of 0 is drawn again", {pick(10, 20), pick(14, 15), pick(10, 20)}, 5 + 18}, // 0.7 x 20 = 14
    };
    for (const auto& c : steals_cases) {
        SCOPED_TRACE(c.what);
        prospect p = built(6, 0, 22, 3, 20);
        std::vector<float> script = {pick(0, 100), pick(0, 30)};
        script.insert(script.end(), c.script.begin(), c.script.end());
        for (int run = 2; run < 4; ++run)
            script.insert(script.end(), {pick(7, 15), pick(10, 20), 0.0f});
        scripted_source source(script);
        stage::secondary<random_source>(p, source);
        EXPECT_EQ(p.steals, c.steals);
    }
}

TEST(secondary_test, high_school_seven_footer)
{
    prospect p = built(7, 6, 18, 25, 20);
    // Rating 0 - 40 redraws to 0; every run then falls back to 1.3 per game.
    std::vector<float> script = {pick(0, 100), pick(0, 10)};
    for (int run = 0; run < 4; ++run)
        script.insert(script.end(), {pick(7, 15), pick(10, 20), 0.0f});
    scripted_source source(script);
    stage::secondary<random_source>(p, source);
    EXPECT_EQ(p.assists, 26);
    EXPECT_EQ(p.apg, "1.3");
    EXPECT_EQ(p.steals, 9);
    EXPECT_EQ(p.spg, "0.45");
    EXPECT_EQ(p.blocks, 9 + 126);
    EXPECT_EQ(p.bpg, "6.75");
    EXPECT_EQ(p.turnovers, 9 + 91);
    EXPECT_EQ(p.topg, "5");
    expect_reseeds(source, 14);
    EXPECT_EQ(p.bonus, 25);
}

TEST(secondary_test, five_footer_assists_from_rating_55_and_blocks_floored)
{
    prospect p = built(5, 0, 22, 3, 20);
    scripted_source source({pick(0, 100), pick(0, 30), // rating 5 + 50
        pick(10, 20),                                  // assists: 5.5 x 20
        pick(7, 15), pick(19, 20),                     // steals: 0 x 20 + 9, offset 9 rates blocks
        pick(0, 20),                                   // blocks: 0.9 x 20 - 10 = 8, third 3, less 5
        pick(7, 15), pick(10, 20), 0.0f});             // turnovers: falls back to 1.3 per game
    stage::secondary<random_source>(p, source);
    EXPECT_EQ(p.assists, 110);
    EXPECT_EQ(p.apg, "5.5");
    EXPECT_EQ(p.steals, 3 + 30);
    EXPECT_EQ(p.spg, "1.65");
    EXPECT_EQ(p.blocks, 0);
    EXPECT_EQ(p.bpg, "0");
    EXPECT_EQ(p.turnovers, 9);
    EXPECT_EQ(p.topg, "0.45");
    expect_reseeds(source, 9);
}

TEST(secondary_test, high_school_six_footer_inches_term)
{
    prospect p = built(6, 10, 18, 25, 20);
    std::vector<float> script = {pick(0, 100), pick(5, 10), pick(10, 20), 0.0f};
    for (int run = 1; run < 4; ++run)
        script.insert(script.end(), {pick(7, 15), pick(10, 20), 0.0f});
    scripted_source source(script);
    stage::secondary<random_source>(p, source);
    EXPECT_EQ(p.assists, 26);
    EXPECT_EQ(p.steals, 9 + 18);
    EXPECT_EQ(p.blocks, 9 + 12 + 120);
    EXPECT_EQ(p.turnovers, 9 + 6 + 120);
    EXPECT_EQ(p.apg, "1.3");
    EXPECT_EQ(p.bpg, "7.05");
    expect_reseeds(source, 13);
}

TEST(names_test, picks_rows_by_draw_and_by_rounding)
{
    const struct {
        float first, last;
        std::string first_name, last_name;
    } cases[] = {
        {pick(171, 172), 0.9999f, "DeAndre", "McNair"}, // last row only from u >= 168.5 / 169
        {pick(96, 172), 168.4f / 169, "O.J.", "Cunningham"},
        {pick(0, 172), 0.0f, "Michael", "Michaels"},
        {pick(79, 172), 0.5f / 169 - 0.0001f, "Michael", "Michaels"}, // row 1 holds half a share
        {pick(150, 172), 0.5f / 169 + 0.0001f, "Calvin", "Smith"},
    };
    for (const auto& c : cases) {
        prospect p;
        scripted_source source({c.first, c.last});
        stage::names<random_source>(p, source);
        EXPECT_EQ(p.first, c.first_name);
        EXPECT_EQ(p.last, c.last_name);
        expect_reseeds(source, 2);
    }
}

TEST(college_test, slots_and_the_age_rule_of_slot_86)
{
    const struct {
        std::int16_t age;
        float u;
        std::string college, logo_file;
    } cases[] = {
        {18, 0.0f, "None", "school.gif"}, // every high-school player
        {18, 0.5f, "None", "school.gif"},
        {19, 85.0f / 99, "None", "school.gif"},
        {20, 85.0f / 99, "Croatia", "croatia.gif"},
        {23, 85.0f / 99, "Croatia", "croatia.gif"},
        {22, 0.0f, "Clemson", "clemson.gif"},
        {22, 47.0f / 99, "Rhode Island", "rhode_island.gif"},
        {22, 86.0f / 99, "Duke", "duke.gif"},
        {22, 97.0f / 99, "Junior College", "usa.gif"},
        {22, 0.9999f, "Australia", "australia.gif"},
    };
    for (const auto& c : cases) {
        prospect p = built(6, 0, c.age, 0, 20);
        scripted_source source({c.u});
        stage::college<random_source>(p, source, logos);
        EXPECT_EQ(p.college, c.college) << c.age << " " << c.u;
        EXPECT_EQ(p.logo, logos.folder() + c.logo_file);
        expect_reseeds(source, 1);
    }
}
