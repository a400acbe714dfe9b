#include "bbgm.h"

#include <string>
#include <string_view>

#include "college_table.h"
#include "ratings.h"

namespace {

// The league file format version this export follows.
constexpr int league_version = 72;

// As the game writes it: "<State>, USA" for a college in the USA, the country
// alone for one abroad, and "USA" for players without a college.
std::string birthplace(std::string_view college)
{
    const hoopforge::college_slot* found = hoopforge::find_college(college);
    const hoopforge::college_slot& slot = found != nullptr ? *found : hoopforge::no_college;
    std::string place(slot.state);
    if (!place.empty())
        place += ", ";
    place += slot.country;
    return place;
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
    nlohmann::ordered_json ratings = {{"season", season}};
    for (std::size_t k = 0; k < rating::count; ++k)
        ratings[std::string(rating::keys[k])] = r[k];
    return {
        {"tid", -2}, // an undrafted prospect
        {"firstName", p.first},
        {"lastName", p.last},
        {"college", p.college == hoopforge::no_college.college ? "" : p.college},
        {"born", {{"year", season - p.age}, {"loc", birthplace(p.college)}}},
        {"hgt", 12 * p.feet + p.inches},
        {"weight", p.weight},
        {"draft", {{"year", season}}},
        {"ratings", nlohmann::ordered_json::array({ratings})},
    };
}

std::unique_ptr<record_writer> make_bbgm_writer(int season)
{
    return std::make_unique<bbgm_writer>(season);
}
