#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "bbgm.h"
#include "bbgm_ovr.h"
#include "random_source.h"
#include "ratings.h"

namespace {

std::array<int, 15> as_array(const bbgm_ratings& r)
{
    return {r.hgt, r.stre, r.spd, r.jmp, r.endu, r.ins, r.dnk, r.ft, r.fg, r.tp, r.oiq, r.diq, r.drb, r.pss, r.reb};
}

const char* const rating_names[]
    = {"hgt", "stre", "spd", "jmp", "endu", "ins", "dnk", "ft", "fg", "tp", "oiq", "diq", "drb", "pss", "reb"};

rating_figures typical()
{
    rating_figures f;
    f.height = 79;
    f.weight = 220;
    f.games = 28;
    f.fg_percent = 46;
    f.ppg = 12;
    f.tp_percent = 34;
    f.tpa_per_game = 2;
    f.ft_percent = 75;
    f.rpg = 6.7;
    f.apg = 2.1;
    f.spg = 1.3;
    f.bpg = 2.2;
    f.topg = 2;
    return f;
}

// For each figure, which ratings it raises (+1) or lowers (-1); a better
// figure moves its ratings only that way.
struct figure_sweep {
    const char* name;
    std::function<void(rating_figures&, double)> set;
    double from, to;
    std::vector<std::pair<const char*, int>> moves;
};

} // namespace

TEST(bbgm_test, height_rating_follows_the_game)
{
    EXPECT_EQ(height_rating(60), 0);  // 5-0
    EXPECT_EQ(height_rating(72), 22); // 6-0
    EXPECT_EQ(height_rating(79), 48); // 6-7
    EXPECT_EQ(height_rating(90), 88); // 7-6
    EXPECT_EQ(height_rating(66), 0);
    EXPECT_EQ(height_rating(93), 100);
    EXPECT_EQ(height_rating(100), 100);
}

TEST(bbgm_test, ratings_are_clamped_and_monotone_in_their_figures)
{
    const figure_sweep sweeps[] = {
        {"height", [](rating_figures& f, double x) { f.height = static_cast<int>(x); }, 50, 100,
            {{"hgt", 1}, {"ins", 1}, {"dnk", 1}, {"stre", -1}, {"spd", -1}, {"jmp", -1}}},
        {"weight", [](rating_figures& f, double x) { f.weight = static_cast<int>(x); }, 100, 400, {{"stre", 1}}},
        {"games", [](rating_figures& f, double x) { f.games = static_cast<int>(x); }, 0, 60, {{"endu", 1}}},
        {"fg%", [](rating_figures& f, double x) { f.fg_percent = x; }, 0, 100, {{"fg", 1}, {"ins", 1}, {"dnk", 1}}},
        {"ppg", [](rating_figures& f, double x) { f.ppg = x; }, 0, 80, {{"fg", 1}, {"oiq", 1}}},
        {"3p%", [](rating_figures& f, double x) { f.tp_percent = x; }, 0, 100, {{"tp", 1}}},
        {"3pa", [](rating_figures& f, double x) { f.tpa_per_game = x; }, 0, 30, {{"tp", 1}}},
        {"ft%", [](rating_figures& f, double x) { f.ft_percent = x; }, 0, 100, {{"ft", 1}}},
        {"rpg", [](rating_figures& f, double x) { f.rpg = x; }, 0, 40, {{"reb", 1}}},
        {"apg", [](rating_figures& f, double x) { f.apg = x; }, 0, 30, {{"pss", 1}, {"drb", 1}, {"oiq", 1}}},
        {"spg", [](rating_figures& f, double x) { f.spg = x; }, 0, 10, {{"diq", 1}, {"spd", 1}, {"jmp", 1}}},
        {"bpg", [](rating_figures& f, double x) { f.bpg = x; }, 0, 20, {{"diq", 1}}},
        {"topg", [](rating_figures& f, double x) { f.topg = x; }, 0, 20, {{"drb", -1}}},
    };
    for (const auto& sweep : sweeps) {
        SCOPED_TRACE(sweep.name);
        rating_figures f = typical();
        sweep.set(f, sweep.from);
        std::array<int, 15> previous = as_array(rate(f));
        for (int step = 1; step <= 400; ++step) {
            sweep.set(f, sweep.from + (sweep.to - sweep.from) * step / 400);
            const std::array<int, 15> now = as_array(rate(f));
            for (std::size_t k = 0; k < now.size(); ++k) {
                ASSERT_GE(now[k], 0);
                ASSERT_LE(now[k], 100);
                int direction = 0;
                for (const auto& [name, way] : sweep.moves)
                    if (std::string_view(name) == rating_names[k])
                        direction = way;
                if (direction == 0)
                    ASSERT_EQ(now[k], previous[k]) << rating_names[k] << " moved";
                else
                    ASSERT_GE((now[k] - previous[k]) * direction, 0) << rating_names[k] << " went the wrong way";
            }
            previous = now;
        }
    }
}

TEST(bbgm_test, extreme_figures_stay_inside_0_to_100)
{
    for (double scale : {-10.0, 0.0, 10.0, 100.0}) {
        rating_figures f = typical();
        f.height = static_cast<int>(f.height * scale);
        f.weight = static_cast<int>(f.weight * scale);
        f.games = static_cast<int>(f.games * scale);
        for (double* figure : {&f.fg_percent, &f.ppg, &f.tp_percent, &f.tpa_per_game, &f.ft_percent, &f.rpg, &f.apg,
                 &f.spg, &f.bpg, &f.topg})
            *figure *= scale;
        const auto all = as_array(rate(f));
        for (std::size_t k = 0; k < all.size(); ++k) {
            EXPECT_GE(all[k], 0) << rating_names[k] << " at " << scale;
            EXPECT_LE(all[k], 100) << rating_names[k] << " at " << scale;
        }
        if (scale == 100.0) {
            EXPECT_EQ(all[0], 100);
        }
    }
}

TEST(bbgm_test, a_class_plays_like_a_real_one)
{
    hoopforge::pcg_source source(2026);
    std::vector<int> overall;
    for (int i = 0; i < 10'000; ++i)
        overall.push_back(bbgm_ovr(rate(figures_of(hoopforge::newprospect(source)))));
    std::sort(overall.begin(), overall.end());
    const int median = overall[overall.size() / 2];
    const int top_percent = overall[overall.size() * 99 / 100];
    EXPECT_GE(median, 40);
    EXPECT_LE(median, 47);
    EXPECT_GE(top_percent, 52);
}

TEST(bbgm_test, a_player_carries_every_key)
{
    hoopforge::pcg_source source(11);
    std::set<std::string> birthplaces;
    for (int i = 0; i < 3000; ++i) {
        const hoopforge::prospect p = hoopforge::newprospect(source);
        const nlohmann::ordered_json player = bbgm_player(p, 2027);
        ASSERT_EQ(player.at("tid"), -2);
        ASSERT_EQ(player.at("firstName"), p.first);
        ASSERT_EQ(player.at("lastName"), p.last);
        ASSERT_EQ(player.at("college"), p.college == "None" ? "" : p.college);
        ASSERT_EQ(player.at("born").at("year"), 2027 - p.age);
        const std::string loc = player.at("born").at("loc");
        birthplaces.insert(loc);
        if (p.college == "Croatia" || p.college == "France" || p.college == "Australia")
            ASSERT_EQ(loc, p.college);
        else
            ASSERT_EQ(loc, "USA");
        ASSERT_EQ(player.at("hgt"), 12 * p.feet + p.inches);
        ASSERT_EQ(player.at("weight"), p.weight);
        ASSERT_EQ(player.at("draft").at("year"), 2027);
        const auto& ratings = player.at("ratings");
        ASSERT_EQ(ratings.size(), 1u);
        ASSERT_EQ(ratings[0].at("season"), 2027);
        for (const char* name : rating_names) {
            ASSERT_TRUE(ratings[0].at(name).is_number_integer()) << name;
            ASSERT_GE(ratings[0].at(name).get<int>(), 0);
            ASSERT_LE(ratings[0].at(name).get<int>(), 100);
        }
    }
    EXPECT_EQ(birthplaces, (std::set<std::string> {"USA", "Croatia", "France", "Australia"}));
}
