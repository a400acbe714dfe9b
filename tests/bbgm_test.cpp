#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bbgm/bbgm.h"
#include "bbgm/bbgm_game_tables.h"
#include "bbgm_ovr.h"
#include "college_table.h"
#include "logo_folder.h"
#include "random_source.h"
#include "bbgm/ratings.h"
#include "record.h"

namespace {

const hoopforge::logo_folder logos("");

// The class the tool writes for --seed `seed` --count `count`.
std::vector<hoopforge::prospect> seeded(std::uint64_t seed, int count)
{
    hoopforge::seeded_source source(seed);
    std::vector<hoopforge::prospect> all(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < all.size(); ++i)
        hoopforge::newprospect(source, i, logos, all[i]);
    return all;
}

// Nearest rank, as the game's own figures are measured.
double quantile(std::vector<double> values, double q)
{
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(values.size())));
    return values[rank == 0 ? 0 : rank - 1];
}

// Ranks from 1, ties sharing their mean rank.
std::vector<double> ranks(const std::vector<double>& values)
{
    std::vector<std::size_t> order(values.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
    std::vector<double> rank(values.size());
    for (std::size_t i = 0; i < order.size();) {
        std::size_t j = i;
        while (j < order.size() && values[order[j]] == values[order[i]])
            ++j;
        for (std::size_t k = i; k < j; ++k)
            rank[order[k]] = (static_cast<double>(i + j) + 1) / 2;
        i = j;
    }
    return rank;
}

double spearman(const std::vector<double>& a, const std::vector<double>& b)
{
    const std::vector<double> x = ranks(a), y = ranks(b);
    const double n = static_cast<double>(x.size()), mean = (n + 1) / 2;
    double xy = 0, xx = 0, yy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        xy += (x[i] - mean) * (y[i] - mean);
        xx += (x[i] - mean) * (x[i] - mean);
        yy += (y[i] - mean) * (y[i] - mean);
    }
    return xy / std::sqrt(xx * yy);
}

// One figure the test measured, what the game's own prospects give and how far
// ours may stand from it.
struct target {
    std::string what;
    double ours, game, allowed;
};

} // namespace

TEST(bbgm_test, a_class_is_rated_like_the_games_own)
{
    const std::vector<hoopforge::prospect> prospects = seeded(2027, 10'000);
    std::vector<double> overall;
    std::vector<double> by_rating[rating::count];
    std::vector<double> by_band[bbgm_game::band_count][rating::count];
    for (const hoopforge::prospect& p : prospects) {
        const rating_figures f = figures_of(p);
        const bbgm_ratings r = rate(f);
        overall.push_back(bbgm_ovr(r));
        for (std::size_t k = 0; k < rating::count; ++k) {
            by_rating[k].push_back(r[k]);
            by_band[height_band(f.height)][k].push_back(r[k]);
        }
    }

    std::vector<target> targets = {
        {"ovr p10", quantile(overall, 0.10), 22, 3},
        {"ovr p50", quantile(overall, 0.50), 31, 2},
        {"ovr p90", quantile(overall, 0.90), 42, 3},
        {"ovr p99", quantile(overall, 0.99), 54, 4},
    };
    // Within each height band, every rating's median and its spread from 10 % to 90 %.
    for (int band = 0; band < bbgm_game::band_count; ++band) {
        for (std::size_t k = 0; k < rating::count; ++k) {
            const std::string where = std::string(rating::keys[k]) + " in band " + bbgm_game::band_names[band];
            const auto& game = bbgm_game::band_ratings[band][k];
            const std::vector<double>& ours = by_band[band][k];
            targets.push_back({where + ": median", quantile(ours, 0.5), static_cast<double>(game[10]), 5});
            const double width = game[18] - game[2];
            targets.push_back(
                {where + ": p10-p90 width", quantile(ours, 0.9) - quantile(ours, 0.1), width, 0.35 * width});
        }
    }
    // Ratings the game moves together move together in ours; none that the
    // game keeps apart is tied in ours.
    for (std::size_t a = 0; a < rating::count; ++a) {
        for (std::size_t b = a + 1; b < rating::count; ++b) {
            const double game = bbgm_game::spearman[a][b];
            const std::string pair = std::string(rating::keys[a]) + "-" + std::string(rating::keys[b]);
            const double ours = spearman(by_rating[a], by_rating[b]);
            if (game > 0.5)
                targets.push_back({pair + " rank correlation", ours, game, 0.15});
            else if (game < 0.3 && ours > 0.5)
                targets.push_back({pair + " rank correlation, apart in the game", ours, game, 0.5 - game});
        }
    }

    for (const target& t : targets)
        EXPECT_LE(std::abs(t.ours - t.game), t.allowed)
            << t.what << ": ours " << t.ours << ", the game's " << t.game << ", allowed " << t.allowed;

    // What the README reports: the overall rating, each band's widest median
    // gap and width ratio, the blocks and the closest pair the game keeps apart.
    std::printf(
        "ovr p10 %g, p50 %g, p90 %g, p99 %g\n", targets[0].ours, targets[1].ours, targets[2].ours, targets[3].ours);
    for (int band = 0; band < bbgm_game::band_count; ++band) {
        const target* gap = nullptr;
        const target* ratio = nullptr;
        for (const target& t : targets) {
            if (t.what.find(std::string(" in band ") + bbgm_game::band_names[band] + ":") == std::string::npos)
                continue;
            if (t.what.ends_with("median")
                && (gap == nullptr || std::abs(t.ours - t.game) > std::abs(gap->ours - gap->game)))
                gap = &t;
            if (t.what.ends_with("width")
                && (ratio == nullptr
                    || std::abs(std::log(t.ours / t.game)) > std::abs(std::log(ratio->ours / ratio->game))))
                ratio = &t;
        }
        std::printf("band %s: %s %g against %g; %s %g against %g\n", bbgm_game::band_names[band], gap->what.c_str(),
            gap->ours, gap->game, ratio->what.c_str(), ratio->ours, ratio->game);
    }
    double apart = -1;
    std::string apart_pair;
    for (std::size_t a = 0; a < rating::count; ++a)
        for (std::size_t b = a + 1; b < rating::count; ++b) {
            const double ours = spearman(by_rating[a], by_rating[b]);
            if (bbgm_game::spearman[a][b] > 0.5)
                std::printf("%s-%s %.2f against %.2f\n", rating::keys[a].data(), rating::keys[b].data(), ours,
                    bbgm_game::spearman[a][b]);
            else if (bbgm_game::spearman[a][b] < 0.3 && ours > apart) {
                apart = ours;
                apart_pair = std::string(rating::keys[a]) + "-" + std::string(rating::keys[b]);
            }
        }
    std::printf("highest pair the game keeps apart: %s %.2f\n", apart_pair.c_str(), apart);
}

TEST(bbgm_test, a_better_figure_never_gives_a_lower_rating)
{
    // Real prospects as starting points, each figure swept from nothing to far
    // beyond anything the generation gives; fewer turnovers count as better.
    for (const hoopforge::prospect& p : seeded(5, 60)) {
        const rating_figures base = figures_of(p);
        for (std::size_t k = 0; k < figure::count; ++k) {
            SCOPED_TRACE(std::string(figure::names[k]) + " of a " + std::to_string(base.height) + "-inch prospect");
            const std::string_view name = figure::names[k];
            const double top = k == figure::weight ? 400 : k == figure::games ? 60 : name.ends_with('%') ? 100 : 30;
            const bool fewer_is_better = k == figure::topg;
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

TEST(bbgm_test, extreme_figures_stay_inside_0_to_100)
{
    // Every figure at its least or its most, for the shortest and the tallest.
    for (int height : {60, 90}) {
        for (int corner = 0; corner < (1 << 3); ++corner) {
            rating_figures f;
            f.height = height;
            for (std::size_t k = 0; k < figure::count; ++k)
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
        const auto& ratings = player.at("ratings");
        ASSERT_EQ(ratings.size(), 1u);
        ASSERT_EQ(ratings[0].at("season"), 2027);
        const bbgm_ratings r = rate(figures_of(p));
        for (std::size_t k = 0; k < rating::count; ++k)
            ASSERT_EQ(ratings[0].at(std::string(rating::keys[k])), r[k]) << rating::keys[k];
    }
}
