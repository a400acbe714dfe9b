// Hoopforge: bbgm_report, the Basketball GM ratings measured against the game's
// Prints the figures docs/basketball-gm.md's table gives: the class that
// bbgm_test checks, rated and measured against the game's own prospects. With
// --all, every one of the test's targets as well, for trying a new weight.
//
//     build/bin/bbgm_report [--all]

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "class_check.h"

using namespace hoopforge::formats;
using namespace hoopforge::formats::bbgm_check;

namespace {

// Each band's rating whose median stands furthest from the game's, and the one
// whose 10-90 % width differs most from the game's, as a ratio.
void print_band_misses(const std::vector<target>& targets)
{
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
}

// The pairs the game moves together, and the closest pair of ours among those it keeps apart.
void print_correlations(const rated_class& c)
{
    double apart = -1;
    std::string apart_pair;
    for (std::size_t a = 0; a < rating::count; ++a)
        for (std::size_t b = a + 1; b < rating::count; ++b) {
            const double ours = spearman(c.by_rating[a], c.by_rating[b]);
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

} // namespace

int main(int argc, char** argv)
{
    const rated_class c = rated(seeded(checked_seed, checked_count));
    const std::vector<target> all = targets(c);
    if (argc > 1 && std::string(argv[1]) == "--all")
        for (const target& t : all)
            std::printf("%s: ours %g, the game's %g, allowed %g%s\n", t.what.c_str(), t.ours, t.game, t.allowed,
                std::abs(t.ours - t.game) > t.allowed ? " MISSED" : "");
    std::printf("ovr p10 %g, p50 %g, p90 %g, p99 %g\n", all[0].ours, all[1].ours, all[2].ours, all[3].ours);
    print_band_misses(all);
    print_correlations(c);
}
