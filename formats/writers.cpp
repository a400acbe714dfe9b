// Hoopforge: the CSV, JSON Lines and JSON writers

#include "formats/writer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "formats/bbgm/bbgm.h"
#include "generation/digits.h"
#include "generation/fields.h"
#include "generation/numeric.h"
#include "json_array.h"
#include "row_text.h"

namespace hoopforge::formats {

namespace {

// The longest text a field's value has, past the texts of the tables: whole
// numbers six characters ("-32768"), figures one less than their capacity.
constexpr std::size_t longest_value(const field& f)
{
    return f.type == field::kind::whole ? 6 : f.figure() ? figure::capacity - 1 : 0;
}

// The fixed-size moves reach at most a figure's capacity past the end of the
// text they write; the line's end takes two.
constexpr std::size_t reach = figure::capacity + 2;

constexpr std::size_t csv_row_room = [] {
    std::size_t room = reach;
    for (const field& f : fields)
        room += longest_value(f) + 1; // and its comma
    return room;
}();

// Each field of the table in turn, unrolled at compile time, so that a row
// takes no branch on the kind of its fields.
template <typename each, std::size_t... i> void for_each_field(each&& visit, std::index_sequence<i...>)
{
    (visit(std::integral_constant<std::size_t, i> {}), ...);
}

template <typename each> void for_each_field(each&& visit)
{
    for_each_field(visit, std::make_index_sequence<std::size(fields)> {});
}

// Header row, CRLF line ends, RFC 4180 quoting.
class csv_writer final : public record_writer {
public:
    void begin(std::string& out) override
    {
        for (const field& f : fields) {
            if (&f != &fields[0])
                out += ',';
            out += f.name;
        }
        out += "\r\n";
    }

    void write(std::string& out, const prospect& p, place) override
    {
        std::size_t room = csv_row_room;
        for_each_field([&](auto i) {
            constexpr const field& f = fields[i];
            if constexpr (f.type == field::kind::text)
                room += 2 * f.text(p).size() + 2; // every character a doubled quote, and the quotes
        });
        row line(out, room);
        for_each_field([&](auto i) {
            constexpr const field& f = fields[i];
            if constexpr (f.type == field::kind::whole)
                line.put_whole(p.*f.number);
            else if constexpr (f.figure())
                line.put_figure(p.*f.per_game); // digits and a point: never quoted
            else
                line.put_csv_text(f.text(p));
            line.put(',');
        });
        line.unput(); // the last comma
        line.put('\r');
        line.put('\n');
    }

    void end(std::string&, bool) override { }
};

// `{"name":` before the first field and `,"name":` before the others, padded
// to one move of 16 bytes.
struct json_key {
    char text[16] = {};
    std::size_t size = 0;
};

constexpr json_key key_of(std::size_t i)
{
    json_key key;
    const std::string_view name = fields[i].name;
    key.text[key.size++] = i == 0 ? '{' : ',';
    key.text[key.size++] = '"';
    for (const char c : name)
        key.text[key.size++] = c;
    key.text[key.size++] = '"';
    key.text[key.size++] = ':';
    return key;
}

template <std::size_t... i> constexpr auto keys_of(std::index_sequence<i...>)
{
    return std::array<json_key, sizeof...(i)> {key_of(i)...};
}

constexpr auto json_keys = keys_of(std::make_index_sequence<std::size(fields)> {});

constexpr std::size_t json_row_room = [] {
    std::size_t room = reach;
    for (std::size_t i = 0; i < std::size(fields); ++i)
        room += json_keys[i].size + longest_value(fields[i]);
    return room;
}();
static_assert([] {
    for (const field& f : fields)
        if (f.name.size() + 4 > 16)
            return false;
    return true;
}());

// One JSON object a prospect. Per-game figures are written as the very text
// the window shows, which is a valid JSON number literal; strings are written
// as they are when they need no escape, and escaped by the JSON library, once
// per distinct text, when they do.
class json_objects final : public record_writer {
public:
    explicit json_objects(bool array)
        : array_(array)
    {
    }

    void begin(std::string& out) override
    {
        if (array_)
            out += '[';
    }

    void write(std::string& out, const prospect& p, place at) override
    {
        if (array_)
            open_element(out, at);
        std::size_t room = json_row_room;
        std::string_view escaped_texts[std::size(fields)];
        for_each_field([&](auto i) {
            constexpr const field& f = fields[i];
            if constexpr (f.type == field::kind::text) {
                const std::string_view text = f.text(p);
                escaped_texts[i] = needs_escapes(text) ? std::string_view(escaped(text)) : std::string_view();
                room += std::max(text.size() + 2, escaped_texts[i].size());
            }
        });
        row object(out, room);
        for_each_field([&](auto i) {
            constexpr const field& f = fields[i];
            object.put_short(json_keys[i].text, json_keys[i].size);
            if constexpr (f.type == field::kind::whole) {
                object.put_whole(p.*f.number);
            } else if constexpr (f.figure()) {
                object.put_figure(p.*f.per_game);
            } else if (escaped_texts[i].data()) {
                object.put(escaped_texts[i]);
            } else {
                object.put('"');
                object.put(f.text(p));
                object.put('"');
            }
        });
        object.put('}');
        if (!array_)
            object.put('\n');
    }

    void end(std::string& out, bool empty) override
    {
        if (array_) {
            close_array(out, empty);
            out += '\n';
        }
    }

private:
    const std::string& escaped(std::string_view text)
    {
        std::string key(text);
        auto found = escapes_.find(key);
        if (found == escapes_.end()) {
            std::string written = json_string(key);
            found = escapes_.emplace(std::move(key), std::move(written)).first;
        }
        return found->second;
    }

    bool array_;
    std::unordered_map<std::string, std::string> escapes_; // texts that need escapes: few or none
};

} // namespace

std::unique_ptr<record_writer> make_writer(format f, int season)
{
    switch (f) {
    case format::csv:
        return std::make_unique<csv_writer>();
    case format::jsonl:
        return std::make_unique<json_objects>(false);
    case format::json:
        return std::make_unique<json_objects>(true);
    case format::bbgm:
        return make_bbgm_writer(season);
    }
    return nullptr;
}

} // namespace hoopforge::formats
