#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "record.h"

// The columns the tool writes, in the record's order; `bonus` is internal and
// left out.
struct field {
    enum class kind { whole, figure, text }; // figure: a per-game number kept as its shown text

    std::string_view name;
    kind type;
    std::int16_t hoopforge::prospect::*number = nullptr;
    std::string hoopforge::prospect::*string = nullptr;
};

namespace fields_detail {
using hoopforge::prospect;
constexpr field whole(std::string_view name, std::int16_t prospect::*member)
{
    return {name, field::kind::whole, member, nullptr};
}
constexpr field figure(std::string_view name, std::string prospect::*member)
{
    return {name, field::kind::figure, nullptr, member};
}
constexpr field text(std::string_view name, std::string prospect::*member)
{
    return {name, field::kind::text, nullptr, member};
}
} // namespace fields_detail

inline constexpr field fields[] = {
    fields_detail::whole("feet", &hoopforge::prospect::feet),
    fields_detail::whole("inches", &hoopforge::prospect::inches),
    fields_detail::whole("age", &hoopforge::prospect::age),
    fields_detail::text("level", &hoopforge::prospect::level),
    fields_detail::whole("weight", &hoopforge::prospect::weight),
    fields_detail::whole("games", &hoopforge::prospect::games),
    fields_detail::whole("att", &hoopforge::prospect::att),
    fields_detail::whole("made", &hoopforge::prospect::made),
    fields_detail::whole("percent1", &hoopforge::prospect::percent1),
    fields_detail::whole("att2", &hoopforge::prospect::att2),
    fields_detail::whole("made2", &hoopforge::prospect::made2),
    fields_detail::whole("percent2", &hoopforge::prospect::percent2),
    fields_detail::whole("att3", &hoopforge::prospect::att3),
    fields_detail::whole("made3", &hoopforge::prospect::made3),
    fields_detail::whole("percent3", &hoopforge::prospect::percent3),
    fields_detail::figure("ppg", &hoopforge::prospect::ppg),
    fields_detail::whole("points", &hoopforge::prospect::points),
    fields_detail::figure("rpg", &hoopforge::prospect::rpg),
    fields_detail::figure("orpg", &hoopforge::prospect::orpg),
    fields_detail::whole("rebounds", &hoopforge::prospect::rebounds),
    fields_detail::figure("apg", &hoopforge::prospect::apg),
    fields_detail::whole("assists", &hoopforge::prospect::assists),
    fields_detail::figure("spg", &hoopforge::prospect::spg),
    fields_detail::whole("steals", &hoopforge::prospect::steals),
    fields_detail::figure("bpg", &hoopforge::prospect::bpg),
    fields_detail::whole("blocks", &hoopforge::prospect::blocks),
    fields_detail::figure("topg", &hoopforge::prospect::topg),
    fields_detail::whole("turnovers", &hoopforge::prospect::turnovers),
    fields_detail::text("first", &hoopforge::prospect::first),
    fields_detail::text("last", &hoopforge::prospect::last),
    fields_detail::text("college", &hoopforge::prospect::college),
    fields_detail::text("logo", &hoopforge::prospect::logo),
};
