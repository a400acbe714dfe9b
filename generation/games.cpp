// Hoopforge: the games stage, the season's games by class

#include <cstdint>

#include "generation/random_source.h"
#include "generation/record.h"
#include "stages.h"

namespace hoopforge::stage {

template <stage_source source_type> void games(prospect& p, source_type& source)
{
    source.reseed();
    const std::int16_t roll = source.draw(100) + 1;
    // No reseed between the selector and the count.
    p.games = roll > 10 ? source.draw(3) + 27 : source.draw(10) + 15;
}

template void games(prospect&, random_source&);
template void games(prospect&, seeded_source&);

} // namespace hoopforge::stage
