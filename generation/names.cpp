#include <cstdint>

#include "name_tables.h"
#include "numeric.h"
#include "random_source.h"
#include "record.h"
#include "stages.h"

namespace hoopforge::stage {

void names(prospect& p, random_source& source)
{
    source.reseed();
    const std::int16_t firstpick = source.draw(172) + 1;
    p.first = firstnames[firstpick - 1];

    // Rounded, not truncated: rows 1 and 170 get half a share each.
    source.reseed();
    const std::int16_t lastpick = round16(source.next() * 169.0 + 1);
    p.last = lastnames[lastpick - 1];
}

} // namespace hoopforge::stage
