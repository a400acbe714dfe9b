// Hoopforge: the record's field table, each field's name, kind, meaning and box

#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "generation/numeric.h"
#include "generation/record.h"

namespace hoopforge {

// One field of the record as the tool writes it and the window shows it.
struct field {
    // A figure is a per-game number kept as the text it is shown as, formed
    // with 7 (single) or 15 (double) significant digits.
    enum class kind { whole, single_figure, double_figure, text };

    constexpr field(std::string_view name, std::int16_t prospect::*number, std::string_view meaning)
        : name(name)
        , meaning(meaning)
        , type(kind::whole)
        , number(number)
    {
    }
    constexpr field(std::string_view name, kind type, hoopforge::figure prospect::*per_game, std::string_view meaning)
        : name(name)
        , meaning(meaning)
        , type(type)
        , per_game(per_game)
    {
    }
    constexpr field(std::string_view name, std::string_view prospect::*view, std::string_view meaning)
        : name(name)
        , meaning(meaning)
        , type(kind::text)
        , view(view)
    {
    }
    constexpr field(std::string_view name, std::string prospect::*string, std::string_view meaning)
        : name(name)
        , meaning(meaning)
        , type(kind::text)
        , string(string)
    {
    }

    constexpr bool figure() const { return type == kind::single_figure || type == kind::double_figure; }

    // The field's text as it stands: every field but the whole numbers.
    std::string_view text(const prospect& p) const
    {
        return per_game ? (p.*per_game).view() : view ? p.*view : std::string_view(p.*string);
    }

    // Whole numbers in decimal, the others as they stand.
    std::string shown(const prospect& p) const { return number ? text_int(p.*number) : std::string(text(p)); }

    std::string_view name;
    std::string_view meaning; // what it is and its unit, in words, for every front end's documentation
    kind type;
    std::int16_t prospect::*number = nullptr;        // whole numbers
    hoopforge::figure prospect::*per_game = nullptr; // per-game figures
    std::string_view prospect::*view = nullptr;      // texts of the tables
    std::string prospect::*string = nullptr;         // the logo's path
};

// Every field but the internal `bonus`, in the record's order. The writers
// and the Python module take their columns from here alone. A new
// field is a line here and four more changes: its member in `prospect`
// (record.h), the stage that fills it (stages.h), its box and caption in the
// window's layout table (layout/newgame_layout.h; newgame_test wants every
// field but the logo in a box), and the golden files (tests/golden/), with
// the column lists of README.md and man/hoopforge-cli.6.scd.
inline constexpr field fields[] = {
    {"feet", &prospect::feet, "height: whole feet"},
    {"inches", &prospect::inches, "height: inches above the whole feet, 0 to 11"},
    {"age", &prospect::age, "age in years"},
    {"level", &prospect::level, "class: the year of school, from High School to Senior"},
    {"weight", &prospect::weight, "weight in pounds"},
    {"games", &prospect::games, "games played in the season"},
    {"att", &prospect::att, "field goals attempted in the season, three-point shots among them"},
    {"made", &prospect::made, "field goals made in the season"},
    {"percent1", &prospect::percent1, "field goals made per 100 attempted, in whole percent"},
    {"att2", &prospect::att2, "three-point shots attempted in the season"},
    {"made2", &prospect::made2, "three-point shots made in the season"},
    {"percent2", &prospect::percent2,
        "three-point shots made per 100 attempted, in whole percent (0 when none was made)"},
    {"att3", &prospect::att3, "free throws attempted in the season"},
    {"made3", &prospect::made3, "free throws made in the season"},
    {"percent3", &prospect::percent3, "free throws made per 100 attempted, in whole percent"},
    {"ppg", field::kind::single_figure, &prospect::ppg, "points per game"},
    {"points", &prospect::points, "points in the season"},
    {"rpg", field::kind::single_figure, &prospect::rpg, "rebounds per game"},
    {"orpg", field::kind::single_figure, &prospect::orpg, "offensive rebounds per game"},
    {"rebounds", &prospect::rebounds, "rebounds in the season"},
    {"apg", field::kind::double_figure, &prospect::apg, "assists per game"},
    {"assists", &prospect::assists, "assists in the season"},
    {"spg", field::kind::double_figure, &prospect::spg, "steals per game"},
    {"steals", &prospect::steals, "steals in the season"},
    {"bpg", field::kind::double_figure, &prospect::bpg, "blocked shots per game"},
    {"blocks", &prospect::blocks, "blocked shots in the season"},
    {"topg", field::kind::double_figure, &prospect::topg, "turnovers per game"},
    {"turnovers", &prospect::turnovers, "turnovers in the season"},
    {"first", &prospect::first, "first name"},
    {"last", &prospect::last, "last name"},
    {"college", &prospect::college,
        "college: a country for a player from abroad, Junior College, or None for a player without one"},
    {"logo", &prospect::logo, "full path of the college's logo picture (a GIF)"},
};

// Where the field of that name stands in the table; the table's size when it
// has none. (An index, not a pointer: compilers with sanitizers refuse to
// compare pointers at compile time.)
constexpr std::size_t field_index(std::string_view name)
{
    std::size_t i = 0;
    while (i < std::size(fields) && fields[i].name != name)
        ++i;
    return i;
}

// The field of that name, or nullptr when the table has none.
inline const field* find_field(std::string_view name)
{
    const std::size_t i = field_index(name);
    return i < std::size(fields) ? &fields[i] : nullptr;
}

// The field of that name. Asked for at compile time, a name not in the table
// does not compile.
constexpr const field& field_named(std::string_view name)
{
    const std::size_t i = field_index(name);
    if (i == std::size(fields))
        throw std::invalid_argument("no field of that name");
    return fields[i];
}

} // namespace hoopforge
