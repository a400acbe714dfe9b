// Hoopforge: the Basketball GM draft-class writer, a player a line written straight into the output

#include "formats/bbgm/bbgm.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "formats/bbgm/ratings.h"
#include "generation/college_table.h"
#include "json_array.h"
#include "row_text.h"

namespace hoopforge::formats {

namespace {

// The league file format version this export follows.
constexpr int league_version = 72;

// As the game writes it: "<State>, USA" for a college in the USA, the country
// alone for one abroad, and "USA" for players without a college.
std::string birthplace(std::string_view college)
{
    const college_slot* found = find_college(college);
    const college_slot& slot = found != nullptr ? *found : no_college;
    std::string place(slot.state);
    if (!place.empty())
        place += ", ";
    place += slot.country;
    return place;
}

// Every college's birthplace, made once: a row looks its own up by name.
const std::string& birthplace_of(std::string_view college)
{
    static const auto places = [] {
        std::unordered_map<std::string_view, std::string> made;
        for_each_college([&](const college_slot& slot) { made.emplace(slot.college, birthplace(slot.college)); });
        return made;
    }();
    const auto found = places.find(college);
    if (found != places.end())
        return found->second;
    thread_local std::string other; // a text the table does not hold, as tests give
    other = birthplace(college);
    return other;
}

// A per-game figure's text to one decimal, a half rounded up, read as
// decimal text so that "0.35" gives 0.4 (as a double it lies below). The
// figures are never negative and have no exponent.
void append_tenths(std::string& out, std::string_view text)
{
    std::uint64_t tenths = 0;
    std::size_t i = 0;
    for (; i < text.size() && text[i] != '.'; ++i)
        tenths = 10 * tenths + static_cast<std::uint64_t>(text[i] - '0');
    const auto digit = [&](std::size_t at) { return at < text.size() ? text[at] - '0' : 0; };
    tenths = 10 * tenths + static_cast<std::uint64_t>(digit(i + 1)) + (digit(i + 2) >= 5 ? 1 : 0);
    out += std::to_string(tenths / 10);
    out += '.';
    out += static_cast<char>('0' + tenths % 10);
}

// JSON keys and the texts between a player's values, in the order he is written.
constexpr std::string_view first_name = "{\"tid\":-2,\"firstName\":", last_name = ",\"lastName\":",
                           college_key = ",\"college\":", born_year = ",\"born\":{\"year\":", born_loc = ",\"loc\":",
                           height = "},\"hgt\":", weight = ",\"weight\":", draft_year = ",\"draft\":{\"year\":",
                           note = "},\"note\":", ratings_season = ",\"ratings\":[{\"season\":", player_end = "}]}";

// `,"hgt":` and the like, a rating's key as the row writes it.
struct rating_key {
    char text[16] = {};
    std::size_t size = 0;
    constexpr std::string_view view() const { return {text, size}; }
};

constexpr std::array<rating_key, rating::count> rating_keys = [] {
    std::array<rating_key, rating::count> keys {};
    for (std::size_t k = 0; k < rating::count; ++k) {
        rating_key& key = keys[k];
        for (const char c : {',', '"'})
            key.text[key.size++] = c;
        for (const char c : rating::keys[k])
            key.text[key.size++] = c;
        for (const char c : {'"', ':'})
            key.text[key.size++] = c;
    }
    return keys;
}();

// Room for what a player's texts do not decide: the keys, every whole number
// at its longest, and the fixed-size moves past the end.
constexpr std::size_t fixed_room = [] {
    std::size_t room = figure::capacity + 2 * digits::whole_room;
    for (std::string_view piece : {first_name, last_name, college_key, born_year, born_loc, height, weight, draft_year,
             ratings_season, player_end})
        room += piece.size() + digits::whole_room;
    for (const rating_key& key : rating_keys)
        room += key.size + digits::whole_room;
    return room;
}();

class bbgm_writer final : public record_writer {
public:
    explicit bbgm_writer(int season)
        : season_(static_cast<std::int16_t>(season))
    {
    }

    void begin(std::string& out) override
    {
        out += "{\"version\":" + std::to_string(league_version) + ",\"startingSeason\":" + std::to_string(season_)
            + ",\"players\":[";
    }

    void write(std::string& out, const prospect& p, place at) override
    {
        open_element(out, at);
        note_.clear();
        append_season_note(note_, p);
        const bbgm_ratings ratings = rate(figures_of(p));
        // "" and not a null view, which the row's copies may not be given.
        const std::string_view texts[] = {p.first, p.last,
            p.college == no_college.college ? std::string_view("") : p.college, birthplace_of(p.college), note_};
        std::size_t room = fixed_room;
        for (std::size_t i = 0; i < std::size(texts); ++i) {
            escaped_[i].clear();
            if (needs_escapes(texts[i]))
                escaped_[i] = json_string(texts[i]);
            room += std::max(texts[i].size() + 2, escaped_[i].size());
        }
        row player(out, room);
        const auto put_text = [&](std::size_t i) {
            if (!escaped_[i].empty())
                return player.put(escaped_[i]);
            player.put('"');
            player.put(texts[i]);
            player.put('"');
        };
        player.put(first_name);
        put_text(0);
        player.put(last_name);
        put_text(1);
        player.put(college_key);
        put_text(2);
        player.put(born_year);
        player.put_whole(static_cast<std::int16_t>(season_ - p.age));
        player.put(born_loc);
        put_text(3);
        player.put(height);
        player.put_whole(static_cast<std::int16_t>(height_in_inches(p)));
        player.put(weight);
        player.put_whole(p.weight);
        player.put(draft_year);
        player.put_whole(season_);
        player.put(note);
        put_text(4);
        player.put(ratings_season);
        player.put_whole(season_);
        for (std::size_t k = 0; k < rating::count; ++k) {
            player.put(rating_keys[k].view());
            player.put_whole(static_cast<std::int16_t>(ratings[k]));
        }
        player.put(player_end);
    }

    void end(std::string& out, bool empty) override
    {
        close_array(out, empty);
        out += "}\n";
    }

private:
    std::int16_t season_;
    std::string note_;            // kept, so that a warm writer allocates nothing
    std::string escaped_[5] = {}; // a player's texts, escaped where they need it: few or none
};

} // namespace

void append_season_note(std::string& out, const prospect& p)
{
    if (p.college == no_college.college) {
        out += p.level;
        out += ", no college: ";
    } else {
        out += p.college;
        out += ", ";
        out += p.level;
        out += ": ";
    }
    out += std::to_string(p.games);
    out += " games, ";
    append_tenths(out, p.ppg);
    out += " points, ";
    append_tenths(out, p.rpg);
    out += " rebounds and ";
    append_tenths(out, p.apg);
    out += " assists a game; ";
    const struct {
        std::int16_t attempts, percent;
        std::string_view made, none;
    } shots[] = {
        {p.att, p.percent1, "from the field", "shots from the field"},
        {p.att2, p.percent2, "from three", "three-point shots"},
        {p.att3, p.percent3, "from the line", "free throws"},
    };
    // "shot a%, b% and c%", the kinds he took; ", and took no x" for the others.
    int taken = 0, untaken = 0;
    for (const auto& s : shots)
        (s.attempts > 0 ? taken : untaken) += 1;
    int said = 0;
    for (const auto& s : shots) {
        if (s.attempts <= 0)
            continue;
        out += said == 0 ? "shot " : said + 1 == taken ? " and " : ", ";
        out += std::to_string(s.percent);
        out += "% ";
        out += s.made;
        ++said;
    }
    said = 0;
    for (const auto& s : shots) {
        if (s.attempts > 0)
            continue;
        out += said > 0 ? (said + 1 == untaken ? " or " : ", ") : taken > 0 ? ", and took no " : "took no ";
        out += s.none;
        ++said;
    }
    out += '.';
}

std::unique_ptr<record_writer> make_bbgm_writer(int season)
{
    return std::make_unique<bbgm_writer>(season);
}

} // namespace hoopforge::formats
