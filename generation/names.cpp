// Hoopforge: the names stage, first and last names from the tables

#include <cstdint>
#include <iterator>

#include "generation/name_tables.h"
#include "generation/numeric.h"
#include "generation/random_source.h"
#include "generation/record.h"
#include "stages.h"

namespace hoopforge::stage {

template <stage_source source_type> void names(prospect& p, source_type& source)
{
    source.reseed();
    const std::int16_t firstpick = source.draw(static_cast<std::int16_t>(std::size(first_names))) + 1;
    p.first = first_names[firstpick - 1];

    // Rounded, not truncated: the first and last rows get half a share each.
    source.reseed();
    const std::int16_t lastpick = round16(source.next() * (std::size(last_names) - 1.0) + 1);
    p.last = last_names[lastpick - 1];
}

template void names(prospect&, random_source&);
template void names(prospect&, seeded_source&);

} // namespace hoopforge::stage
