#include "bbgm.h"

#include <string_view>

#include "ratings.h"

namespace {

// The league file format version this export follows.
constexpr int league_version = 72;

// Players from the slots abroad are born there; everyone else in the USA.
std::string_view birthplace(std::string_view college)
{
    for (std::string_view abroad : {"Croatia", "France", "Australia"})
        if (college == abroad)
            return abroad;
    return "USA";
}

class bbgm_writer final : public record_writer {
public:
    explicit bbgm_writer(int season)
        : season_(season)
    {
    }

    void begin(std::ostream& out) override
    {
        out << "{\"version\":" << league_version << ",\"startingSeason\":" << season_ << ",\"players\":[";
    }

    void write(std::ostream& out, const hoopforge::prospect& p) override
    {
        out << (written_++ == 0 ? "\n" : ",\n") << bbgm_player(p, season_);
    }

    void resume() override { written_ = written_ > 0 ? written_ : 1; }

    void end(std::ostream& out) override { out << (written_ == 0 ? "]}\n" : "\n]}\n"); }

private:
    int season_;
    long long written_ = 0;
};

} // namespace

nlohmann::ordered_json bbgm_player(const hoopforge::prospect& p, int season)
{
    const bbgm_ratings r = rate(figures_of(p));
    return {
        {"tid", -2}, // an undrafted prospect
        {"firstName", p.first},
        {"lastName", p.last},
        {"college", p.college == "None" ? "" : p.college},
        {"born", {{"year", season - p.age}, {"loc", birthplace(p.college)}}},
        {"hgt", 12 * p.feet + p.inches},
        {"weight", p.weight},
        {"draft", {{"year", season}}},
        {"ratings",
            {{
                {"season", season},
                {"hgt", r.hgt},
                {"stre", r.stre},
                {"spd", r.spd},
                {"jmp", r.jmp},
                {"endu", r.endu},
                {"ins", r.ins},
                {"dnk", r.dnk},
                {"ft", r.ft},
                {"fg", r.fg},
                {"tp", r.tp},
                {"oiq", r.oiq},
                {"diq", r.diq},
                {"drb", r.drb},
                {"pss", r.pss},
                {"reb", r.reb},
            }}},
    };
}

std::unique_ptr<record_writer> make_bbgm_writer(int season)
{
    return std::make_unique<bbgm_writer>(season);
}
