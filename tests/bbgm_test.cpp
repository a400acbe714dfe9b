#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "formats/bbgm/bbgm.h"
#include "class_check.h"
#include "generation/college_table.h"
#include "formats/bbgm/ratings.h"
#include "generation/record.h"

using namespace hoopforge::formats;
using bbgm_check::seeded;

TEST(bbgm_test, a_class_is_rated_like_the_games_own)
{
    // bbgm_report prints what these measure, for docs/basketball-gm.md.
    const auto rated = bbgm_check::rated(seeded(bbgm_check::checked_seed, bbgm_check::checked_count));
    for (const bbgm_check::target& t : bbgm_check::targets(rated))
        EXPECT_LE(std::abs(t.ours - t.game), t.allowed)
            << t.what << ": ours " << t.ours << ", the game's " << t.game << ", allowed " << t.allowed;
}

TEST(bbgm_test, a_better_figure_never_gives_a_lower_rating)
{
    // Real prospects as starting points, each figure swept from nothing to far
    // beyond anything the generation gives; fewer turnovers count as better.
    for (const hoopforge::prospect& p : seeded(5, 60)) {
        const rating_figures base = figures_of(p);
        for (std::size_t k = 0; k < rated_figure::count; ++k) {
            const std::string_view name = rated_figure::names[k];
            SCOPED_TRACE(std::string(name) + " of a " + std::to_string(base.height) + "-inch prospect");
            const double top = k == rated_figure::weight ? 400
                : k == rated_figure::games               ? 60
                : name.ends_with('%')                    ? 100
                                                         : 30;
            const bool fewer_is_better = k == rated_figure::topg;
            rating_figures f = base;
            f.value[k] = fewer_is_better ? top : 0;
            const bbgm_ratings first = rate(f);
            bbgm_ratings previous = first;
            for (int step = 1; step <= 400; ++step) {
                f.value[k] = top * (fewer_is_better ? 400 - step : step) / 400;
                const bbgm_ratings now = rate(f);
                for (std::size_t r = 0; r < rating::count; ++r)
                    ASSERT_GE(now[r], previous[r]) << rating::keys[r] << " fell at " << f.value[k];
                previous = now;
            }
            EXPECT_NE(previous, first) << "the figure moves no rating";
        }
        // Height places a prospect in its band; the height rating itself only rises with it.
        rating_figures f = base;
        int previous = 0;
        for (f.height = 55; f.height <= 100; ++f.height) {
            const int hgt = rate(f)[rating::hgt];
            ASSERT_GE(hgt, previous) << "at " << f.height << " inches";
            previous = hgt;
        }
    }
}

TEST(bbgm_test, a_score_is_placed_among_the_knots)
{
    // Knots with ties inside and at both ends, as the tables have where many
    // prospects share a score.
    const std::vector<double> knots = {1, 1, 2, 3, 3, 3, 5, 7, 7};
    const struct {
        double score, place;
    } cases[] = {
        {0, 0},     // below the first knot
        {1, 0.5},   // on the two first: between them
        {1.5, 1.5}, // halfway from the last 1 to the 2
        {2, 2},     // on a knot of its own
        {3, 4},     // in the middle of three
        {4, 5.5},   // from the last 3 to the 5
        {5, 6},     // on a knot of its own
        {6, 6.5},   // halfway to the 7s, from the 5
        {7, 7.5},   // on the two last: between them
        {8, 8},     // above the last
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(hoopforge::formats::place_among(knots, c.score), c.place) << "score " << c.score;
    const std::vector<double> all_equal = {4, 4, 4, 4};
    EXPECT_DOUBLE_EQ(hoopforge::formats::place_among(all_equal, 4), 1.5);
    EXPECT_DOUBLE_EQ(hoopforge::formats::place_among(all_equal, 3), 0);
    EXPECT_DOUBLE_EQ(hoopforge::formats::place_among(all_equal, 5), 3);
}

TEST(bbgm_test, extreme_figures_stay_inside_0_to_100)
{
    // Every figure at its least or its most, for the shortest and the tallest.
    for (int height : {hoopforge::shortest_inches, hoopforge::tallest_inches}) {
        for (int corner = 0; corner < (1 << 3); ++corner) {
            rating_figures f;
            f.height = height;
            for (std::size_t k = 0; k < rated_figure::count; ++k)
                f.value[k] = (corner >> (k % 3)) & 1 ? 400 : 0;
            for (std::size_t r = 0; r < rating::count; ++r) {
                const int value = rate(f)[r];
                EXPECT_TRUE(value >= 0 && value <= 100) << rating::keys[r] << " " << value;
            }
        }
    }
}

TEST(bbgm_test, birthplaces_follow_the_college)
{
    const struct {
        const char* college;
        const char* loc;
    } cases[] = {
        {"Duke", "North Carolina, USA"},
        {"George Washington", "District of Columbia, USA"},
        {"Croatia", "Croatia"}, // slot 86 for players over 19
        {"France", "France"},
        {"Australia", "Australia"},
        {"None", "USA"},
        {"Junior College", "USA"},
    };
    hoopforge::prospect p = seeded(3, 1).front();
    for (const auto& c : cases) {
        p.college = c.college;
        EXPECT_EQ(bbgm_player(p, 2027).at("born").at("loc"), c.loc) << c.college;
    }
}

TEST(bbgm_test, a_player_carries_every_key)
{
    for (const hoopforge::prospect& p : seeded(11, 3000)) {
        const nlohmann::ordered_json player = bbgm_player(p, 2027);
        ASSERT_EQ(player.at("tid"), -2);
        ASSERT_EQ(player.at("firstName"), p.first);
        ASSERT_EQ(player.at("lastName"), p.last);
        ASSERT_EQ(player.at("college"), p.college == hoopforge::no_college.college ? "" : p.college);
        ASSERT_EQ(player.at("born").at("year"), 2027 - p.age);
        ASSERT_EQ(player.at("hgt"), 12 * p.feet + p.inches);
        ASSERT_EQ(player.at("weight"), p.weight);
        ASSERT_EQ(player.at("draft").at("year"), 2027);
        // One row: the season, then the fifteen ratings in the game's order,
        // each a whole number 0...100 (their values are the golden file's).
        const auto& ratings = player.at("ratings");
        ASSERT_EQ(ratings.size(), 1u);
        const auto& row = ratings[0];
        ASSERT_EQ(row.size(), 1 + rating::count);
        auto entry = row.items().begin();
        ASSERT_EQ(entry.key(), "season");
        ASSERT_EQ(entry.value(), 2027);
        for (const std::string_view key : rating::keys) {
            ++entry;
            ASSERT_EQ(entry.key(), key);
            ASSERT_TRUE(entry.value().is_number_integer() && entry.value() >= 0 && entry.value() <= 100)
                << key << " " << entry.value();
        }
    }
}
