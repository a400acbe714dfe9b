// Hoopforge: the rebounding stage, the rebound rate and the season's rebounds

#include <cstdint>

#include "generation/numeric.h"
#include "generation/random_source.h"
#include "generation/record.h"
#include "stages.h"

namespace hoopforge::stage {

template <stage_source source_type> void rebounding(prospect& p, source_type& source)
{
    std::int16_t rebase = 8 * p.inches;
    if (p.feet == 7)
        rebase += 50;
    if (p.feet == 5)
        rebase -= 80;
    source.reseed();
    std::int16_t roll = source.draw(50) - 25;
    roll += 5 * p.bonus;
    std::int16_t rebrate = rebase + roll; // rebounds per game x 10
    if (rebrate <= 2)
        rebrate = source.draw(20) + 7; // no reseed

    source.reseed();
    roll = source.draw(100) + 1;
    source.reseed();
    const std::int16_t share = roll >= 90 ? source.draw(15) + 40 : source.draw(15) + 20;
    const double offensive = rebrate / 10.0 * (share / 100.0);

    source.reseed();
    const std::int16_t adjustment = source.draw(20) - 10;
    p.rebounds = round16(rebrate / 10.0 * p.games + adjustment);
    // The lowest rates can fall below zero; a season total cannot.
    if (p.rebounds < 0)
        p.rebounds = 0;
    const double total = static_cast<double>(p.rebounds) / p.games;
    text_single(p.rebounds, p.games, p.rpg);
    // The rate and the adjusted total can disagree; no box score shows more
    // offensive rebounds than rebounds.
    if (offensive > total)
        p.orpg = p.rpg;
    else
        text_single(offensive, p.orpg);
}

template void rebounding(prospect&, random_source&);
template void rebounding(prospect&, seeded_source&);

} // namespace hoopforge::stage
