// Hoopforge: the shooting stage, field goals, 3-point shots, free throws and points

#include <cstdint>

#include "generation/numeric.h"
#include "generation/random_source.h"
#include "generation/record.h"
#include "stages.h"

namespace hoopforge::stage {

namespace {

template <typename source_type> void field_goals(prospect& p, source_type& source)
{
    source.reseed();
    const std::int16_t roll = source.draw(100) + 1;
    const double u = source.next(); // no reseed between the selector and the base
    std::int16_t base = 0;
    if (roll <= 60)
        base = round16(floor(u * 50 + 50 + p.feet + p.inches));
    else if (roll <= 90)
        base = round16(floor(u * 60 + 40 + p.feet + p.inches));
    else
        base = round16(floor(u * 80 + 80 + p.feet + p.inches));
    p.att = round16(base / 10.0 * (p.games + p.bonus));

    const std::int16_t fgbase = 4 * p.feet + 22;
    source.reseed();
    const std::int16_t m = source.draw(20) - 10;
    // Reaches about 56,000 for a high-school volume shooter: keep it 32-bit.
    const std::int32_t product = static_cast<std::int32_t>(fgbase + m) * p.att;
    p.made = round16(product / 100.0);
    p.percent1 = round16(static_cast<double>(p.made) / p.att * 100);
}

// 3-point attempts per game x 10 are floor(u x spread + offset - inches), with
// spread and offset by the selector's band and the prospect's height.
struct rate_formula {
    double spread, offset;
};

constexpr rate_formula rate_formulas[3][3] = {
    //  5 feet      6 feet      7 feet
    {{45, 20}, {75, 20}, {3, 5}}, // selector 95 and up
    {{40, 10}, {45, 10}, {1, 3}}, // 10 to 94
    {{5, 5}, {5, 0}, {1, 1}},     // 0 to 9
};

std::int16_t three_point_rate(const prospect& p, std::int16_t roll, double u)
{
    const int band = roll >= 95 ? 0 : roll >= 10 ? 1 : 2;
    const rate_formula& formula = rate_formulas[band][p.feet - 5];
    const std::int16_t rate = round16(floor(u * formula.spread + formula.offset - p.inches) / 10);
    return rate < 0 ? 0 : rate;
}

template <typename source_type> void three_pointers(prospect& p, source_type& source)
{
    std::int16_t roll = source.draw(100); // no reseed
    const std::int16_t rate = three_point_rate(p, roll, source.next());
    p.att2 = rate * p.games;
    if (p.att2 > p.att) {
        source.reseed();
        p.att2 = round16(p.att * (floor(source.next() * 40.0 + 20) / 100));
    }
    if (p.att2 == 0)
        p.att2 = source.draw(10); // no reseed

    source.reseed();
    roll = source.draw(100);
    source.reseed();
    // The 3-point success rate in percent (the record's `3` fields are free throws).
    const std::int16_t pct3 = roll < 95 ? source.draw(20) + 25 : source.draw(15) + 40;
    p.made2 = round16(pct3 / 100.0 * p.att2);
    // Every 3-pointer is a field goal.
    if (p.made2 > p.made)
        p.made2 = p.made;
    p.percent2 = p.made2 > 0 ? round16(static_cast<double>(p.made2) / p.att2 * 100) : 0;
}

template <typename source_type> void free_throws(prospect& p, source_type& source)
{
    source.reseed();
    const std::int16_t ftbase = round16(floor(source.next() * 10.0) + 15 + 2 * p.feet);
    p.att3 = round16(ftbase * 0.01 * p.att);
    source.reseed();
    const std::int16_t c = source.draw(30) - 15;
    p.att3 += c;

    source.reseed();
    const std::int16_t roll = round16(floor(source.next() * (10.0 * p.feet)));
    source.reseed();
    std::int16_t ftpct = roll > 55 ? source.draw(25) + 45 : source.draw(25) + 65;
    source.reseed();
    const std::int16_t f = source.draw(18) - 9;
    ftpct += f;
    p.made3 = round16(ftpct / 100.0 * p.att3);
    p.percent3 = round16(static_cast<double>(p.made3) / p.att3 * 100);
}

} // namespace

template <stage_source source_type> void shooting(prospect& p, source_type& source)
{
    field_goals(p, source);
    three_pointers(p, source);
    free_throws(p, source);
    text_single(2 * p.made + p.made2 + p.made3, p.games, p.ppg);
    p.points = p.made2 + p.made3 + 2 * p.made;
}

template void shooting(prospect&, random_source&);
template void shooting(prospect&, seeded_source&);

} // namespace hoopforge::stage
