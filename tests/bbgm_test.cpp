// Hoopforge: the Basketball GM export's tests: ratings like the game's, the players' keys and notes
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "class_check.h"
#include "formats/bbgm/bbgm.h"
#include "formats/bbgm/game_view.h"
#include "formats/bbgm/ratings.h"
#include "generation/college_table.h"
#include "generation/record.h"

using namespace hoopforge::formats;
using bbgm_check::seeded;

namespace {

// The players of a class file the writer makes of these prospects, parsed.
nlohmann::ordered_json written_players(const std::vector<hoopforge::prospect>& prospects, int season)
{
    const auto writer = make_bbgm_writer(season);
    std::string out;
    writer->begin(out);
    for (const hoopforge::prospect& p : prospects)
        writer->write(out, p, &p == &prospects.front() ? place::first : place::later);
    writer->end(out, prospects.empty());
    return nlohmann::ordered_json::parse(out).at("players");
}

} // namespace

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
    std::vector<hoopforge::prospect> prospects;
    for (const auto& c : cases) {
        p.college = c.college;
        prospects.push_back(p);
    }
    const nlohmann::ordered_json players = written_players(prospects, 2027);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(players[i].at("born").at("loc"), cases[i].loc) << cases[i].college;
}

TEST(bbgm_test, a_player_carries_every_key)
{
    const std::vector<hoopforge::prospect> prospects = seeded(11, 3000);
    const nlohmann::ordered_json players = written_players(prospects, 2027);
    ASSERT_EQ(players.size(), prospects.size());
    for (std::size_t i = 0; i < prospects.size(); ++i) {
        const hoopforge::prospect& p = prospects[i];
        const nlohmann::ordered_json& player = players[i];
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

TEST(bbgm_test, the_note_says_the_college_season_in_words)
{
    hoopforge::prospect p = seeded(3, 1).front();
    p.college = "Duke";
    p.level = "Senior";
    p.games = 29;
    p.ppg = "12.93103";
    p.rpg = "8.689655";
    p.apg = "1.79310344827586";
    p.att = 355, p.percent1 = 38, p.att2 = 29, p.percent2 = 28, p.att3 = 117, p.percent3 = 83;
    const struct {
        const char* what;
        void (*change)(hoopforge::prospect&);
        const char* note;
    } cases[] = {
        {"a college season", [](hoopforge::prospect&) {},
            "Duke, Senior: 29 games, 12.9 points, 8.7 rebounds and 1.8 assists a game; shot 38% from the field, 28% "
            "from three and 83% from the line."},
        // Tenths from the decimal text, a half up: 0.35 lies below a half as a double.
        {"halves round up, whole figures get their tenth",
            [](hoopforge::prospect& q) {
                q.ppg = "9.96";
                q.rpg = "0.35";
                q.apg = "5";
            },
            "Duke, Senior: 29 games, 10.0 points, 0.4 rebounds and 5.0 assists a game; shot 38% from the field, 28% "
            "from three and 83% from the line."},
        {"just under a half rounds down", [](hoopforge::prospect& q) { q.ppg = "0.0499999"; },
            "Duke, Senior: 29 games, 0.0 points, 8.7 rebounds and 1.8 assists a game; shot 38% from the field, 28% "
            "from three and 83% from the line."},
        {"no college",
            [](hoopforge::prospect& q) {
                q.college = hoopforge::no_college.college;
                q.level = "High School";
            },
            "High School, no college: 29 games, 12.9 points, 8.7 rebounds and 1.8 assists a game; shot 38% from the "
            "field, 28% from three and 83% from the line."},
        {"no three-point shots", [](hoopforge::prospect& q) { q.att2 = 0, q.percent2 = 0; },
            "Duke, Senior: 29 games, 12.9 points, 8.7 rebounds and 1.8 assists a game; shot 38% from the field and 83% "
            "from the line, and took no three-point shots."},
        {"no shots at all", [](hoopforge::prospect& q) { q.att = q.att2 = q.att3 = 0; },
            "Duke, Senior: 29 games, 12.9 points, 8.7 rebounds and 1.8 assists a game; took no shots from the field, "
            "three-point shots or free throws."},
    };
    for (const auto& c : cases) {
        hoopforge::prospect q = p;
        c.change(q);
        std::string note;
        append_season_note(note, q);
        EXPECT_EQ(note, c.note) << c.what;
    }
}

// Rating rows whose position, overall rating and potential estimate were
// worked by hand from the game's rules: v is the position's weighted sum, raw
// the overall's before its fudge, and est the potential's regression.
TEST(bbgm_test, the_game_shows_the_position_overall_and_potential_its_rules_give)
{
    using hoopforge::formats::game_position;
    const struct {
        const char* what;
        bbgm_ratings r; // hgt stre spd jmp endu ins dnk ft fg tp oiq diq drb pss reb
        int age;
        game_position position;
        int overall, potential;
    } cases[] = {
        // v 2.0966: SF; raw 50.4719, fudge 4 + 0.4719 * 4/18; est 73.85
        {"all 50", {50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50}, 19, game_position::SF, 55, 74},
        // v -0.9100, below the scale: PG; raw 53.0622; est 76.35
        {"a point guard", {25, 35, 80, 78, 45, 25, 30, 65, 62, 68, 55, 40, 75, 78, 30}, 19, game_position::PG, 58, 76},
        // v 0.5296: G; raw 47.5777, fudge -5 + 5.5777 * 9/8; est 66.52
        {"a combo guard", {35, 40, 65, 65, 40, 35, 45, 55, 55, 58, 45, 40, 55, 50, 35}, 20, game_position::G, 49, 67},
        // v 1.2457: SG, nearer 1 than 1.5; raw 47.1411; est 65.69
        {"a shooting guard", {40, 42, 62, 62, 40, 35, 45, 55, 55, 58, 45, 40, 50, 40, 40}, 20, game_position::SG, 48,
            66},
        // v 1.5614: GF; raw 45.8016; est 58.53
        {"a wing", {45, 45, 55, 55, 35, 40, 50, 50, 50, 52, 40, 40, 48, 45, 42}, 22, game_position::GF, 45, 59},
        // v 2.3992: F; raw 53.6369; est 55.38, below the overall, so the overall
        {"a forward of 28", {55, 50, 55, 55, 45, 45, 50, 50, 50, 50, 55, 55, 55, 52, 50}, 28, game_position::F, 58, 58},
        // v 3.1072: PF; raw 45.1694; est 60.03
        {"a power forward", {57, 55, 45, 45, 35, 50, 50, 40, 40, 35, 40, 45, 40, 35, 55}, 21, game_position::PF, 44,
            60},
        // v 3.3273: FC; raw 45.6464; est 60.86
        {"a big forward", {60, 55, 45, 45, 35, 50, 50, 40, 40, 35, 40, 45, 40, 35, 55}, 21, game_position::FC, 45, 61},
        // v 4.6923, above the scale: C; raw 45.5583; est 60.86
        {"a center", {72, 62, 30, 35, 30, 60, 55, 30, 35, 25, 40, 55, 30, 30, 70}, 21, game_position::C, 45, 61},
        // v 0.2849, nearer G than PG; raw 19.2449, fudge -10; est 28.54
        {"all 20", {20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20}, 22, game_position::G, 9, 29},
        // v 4.5122: C; raw 92.1079, fudge 8, clamped to 100; est 109.01, clamped
        {"all 90", {90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90}, 20, game_position::C, 100, 100},
        // v 1.4190: GF; raw 39.0729, fudge -5 - 2.9271 * 5/11; from 29 on the overall
        {"a guard of 29", {40, 40, 45, 45, 30, 35, 40, 40, 40, 40, 35, 35, 45, 40, 40}, 29, game_position::GF, 33, 33},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(position_names[static_cast<std::size_t>(position_of(c.r))],
            position_names[static_cast<std::size_t>(c.position)]);
        EXPECT_EQ(overall_of(c.r), c.overall);
        EXPECT_EQ(potential_estimate(c.overall, c.age), c.potential);
    }
}
