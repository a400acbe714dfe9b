// Hoopforge: stages 1 and 2, a prospect's build, age, class, weight and games

#include <cstdint>

#include "generation/class_table.h"
#include "generation/random_source.h"
#include "generation/record.h"
#include "stages.h"

namespace hoopforge::stage {

template <stage_source source_type> void body(prospect& p, source_type& source)
{
    std::int16_t roll = 0;

    source.reseed();
    roll = source.draw(100) + 1;
    p.feet = roll < 5 ? 5 : roll > 93 ? 7 : 6;

    // Only six-footers can roll into the 7...11 inch band.
    roll = 0;
    source.reseed();
    if (p.feet == 6)
        roll = source.draw(7);
    source.reseed();
    p.inches = roll < 3 ? source.draw(7) : source.draw(5) + 7;

    source.reseed();
    roll = source.draw(10);
    source.reseed();
    p.age = roll > 4 ? 22 + source.draw(1) : source.draw(5) + 19; // as given: draw(1) is 0, so always 22
    source.reseed();
    roll = source.draw(40);
    if (roll == 1)
        p.age = 18;

    const class_row& row = class_table[p.age - 18];
    p.level = row.level;
    p.bonus = row.bonus;

    source.reseed();
    const std::int16_t e = source.draw(20) - 20;
    p.weight = 14 * p.feet + 4 * p.inches + e + 120;
    if (p.age == 18)
        p.weight -= 10;
}

template void body(prospect&, random_source&);
template void body(prospect&, seeded_source&);

} // namespace hoopforge::stage
