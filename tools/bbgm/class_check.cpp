// Hoopforge: a Basketball GM class measured against the game's own prospects

#include "class_check.h"

#include <algorithm>
#include <cmath>

#include "formats/bbgm/game_view.h"
#include "generation/logo_folder.h"
#include "generation/random_source.h"

namespace hoopforge::formats::bbgm_check {

std::vector<prospect> seeded(std::uint64_t seed, int count)
{
    const logo_folder logos("");
    seeded_source source(seed);
    std::vector<prospect> all(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < all.size(); ++i)
        newprospect(source, i, logos, all[i]);
    return all;
}

rated_class rated(const std::vector<prospect>& prospects)
{
    rated_class c;
    for (const prospect& p : prospects) {
        const rating_figures f = figures_of(p);
        const bbgm_ratings r = rate(f);
        c.overall.push_back(overall_of(r));
        for (std::size_t k = 0; k < rating::count; ++k) {
            c.by_rating[k].push_back(r[k]);
            c.by_band[height_band(f.height)][k].push_back(r[k]);
        }
    }
    return c;
}

double quantile(std::vector<double> values, double q)
{
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(values.size())));
    return values[rank == 0 ? 0 : rank - 1];
}

namespace {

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

} // namespace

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

std::vector<target> targets(const rated_class& c)
{
    const auto& overall = bbgm_game::overall; // at 0, 5, ..., 100 %
    std::vector<target> all = {
        {"ovr p10", quantile(c.overall, 0.10), static_cast<double>(overall[2]), 3},
        {"ovr p50", quantile(c.overall, 0.50), static_cast<double>(overall[10]), 2},
        {"ovr p90", quantile(c.overall, 0.90), static_cast<double>(overall[18]), 3},
        {"ovr p99", quantile(c.overall, 0.99), static_cast<double>(bbgm_game::overall_p99), 4},
    };
    for (int band = 0; band < bbgm_game::band_count; ++band) {
        for (std::size_t k = 0; k < rating::count; ++k) {
            const std::string where = std::string(rating::keys[k]) + " in band " + bbgm_game::band_names[band];
            const auto& game = bbgm_game::band_ratings[band][k];
            const std::vector<double>& ours = c.by_band[band][k];
            all.push_back({where + ": median", quantile(ours, 0.5), static_cast<double>(game[10]), 5});
            const double width = game[18] - game[2];
            all.push_back({where + ": p10-p90 width", quantile(ours, 0.9) - quantile(ours, 0.1), width, 0.35 * width});
        }
    }
    // Ratings the game moves together move together in ours; none that the
    // game keeps apart is tied in ours.
    for (std::size_t a = 0; a < rating::count; ++a) {
        for (std::size_t b = a + 1; b < rating::count; ++b) {
            const double game = bbgm_game::spearman[a][b];
            const std::string pair = std::string(rating::keys[a]) + "-" + std::string(rating::keys[b]);
            const double ours = spearman(c.by_rating[a], c.by_rating[b]);
            if (game > 0.5)
                all.push_back({pair + " rank correlation", ours, game, 0.15});
            else if (game < 0.3 && ours > 0.5)
                all.push_back({pair + " rank correlation, apart in the game", ours, game, 0.5 - game});
        }
    }
    return all;
}

} // namespace hoopforge::formats::bbgm_check
