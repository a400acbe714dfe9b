// Hoopforge: the per-game texts of the common seasons, formed once

#include "generation/numeric.h"
#include "number_texts.h"

namespace hoopforge {

namespace {

// Nine prospects in ten play 27 to 29 games, and their season totals lie
// below 1024 (points all but one in a few thousand): the figures of both
// kinds for those are formed once, by the same conversions, into 144 KiB, and
// then copied.
struct common_quotients {
    static constexpr int fewest_games = 27, most_games = 29, totals = 1024;
    figure texts[most_games - fewest_games + 1][totals];

    // The row and column of total / games, false when the table has none.
    static bool place(int total, int games, unsigned& row, unsigned& column)
    {
        row = static_cast<unsigned>(games - fewest_games);
        column = static_cast<unsigned>(total);
        return row <= most_games - fewest_games && column < totals;
    }
};

template <void (*form)(int, int, figure&)> const common_quotients& quotients()
{
    static common_quotients table;
    static const bool filled = [] {
        for (int games = common_quotients::fewest_games; games <= common_quotients::most_games; ++games)
            for (int total = 0; total < common_quotients::totals; ++total)
                form(total, games, table.texts[games - common_quotients::fewest_games][total]);
        return true;
    }();
    static_cast<void>(filled);
    return table;
}

template <void (*form)(int, int, figure&)> void quotient(int total, int games, figure& into)
{
    unsigned row = 0, column = 0;
    if (common_quotients::place(total, games, row, column))
        into = quotients<form>().texts[row][column];
    else
        form(total, games, into);
}

} // namespace

void text_single(int total, int games, figure& into)
{
    quotient<number_texts::single_quotient>(total, games, into);
}

void text_double(int total, int games, figure& into)
{
    quotient<number_texts::double_quotient>(total, games, into);
}

} // namespace hoopforge
