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

#include <nlohmann/json.hpp>

#include "formats/bbgm/bbgm.h"
#include "generation/digits.h"
#include "generation/fields.h"
#include "json_array.h"
#include "generation/numeric.h"

namespace hoopforge::formats {

namespace {

constexpr std::uint64_t ones = 0x0101010101010101, highs = 0x8080808080808080;

// The high bit of each byte of `bytes` that equals c.
constexpr std::uint64_t bytes_equal(std::uint64_t bytes, unsigned char c)
{
    const std::uint64_t zero_where_c = bytes ^ (ones * c);
    return (zero_where_c - ones) & ~zero_where_c & highs;
}

// Whether `holds` finds what it looks for in some eight bytes of the text,
// eight at a time, since every row's logo path is long. A short text is
// padded with a letter, which neither test looks for.
template <typename test> bool found_in(std::string_view text, test holds)
{
    const std::size_t n = text.size();
    std::uint64_t bytes = ones * 'a';
    if (n < 8) {
        // Read in place, not copied first: bytes copied a few at a time and
        // read back at once wait for the copy. From four characters on, the
        // first four and the last four, which overlap, hold them all.
        if (n >= 4) {
            std::uint32_t first = 0, last = 0;
            std::memcpy(&first, text.data(), 4);
            std::memcpy(&last, text.data() + n - 4, 4);
            return holds(first | std::uint64_t {last} << 32);
        }
        for (std::size_t i = 0; i < n; ++i)
            bytes = bytes << 8 | static_cast<unsigned char>(text[i]);
        return holds(bytes);
    }
    for (std::size_t at = 0; at < n - 8; at += 8) {
        std::memcpy(&bytes, text.data() + at, 8);
        if (holds(bytes))
            return true;
    }
    std::memcpy(&bytes, text.data() + n - 8, 8); // the last eight, overlapping what went before
    return holds(bytes);
}

// Whether a CSV field must be quoted: it holds a comma, a quote or a line
// break. All four lie below '-', which few bytes of names and paths do, so
// eight bytes without one need no closer look.
bool needs_quotes(std::string_view text)
{
    return found_in(text, [](std::uint64_t bytes) {
        if (((bytes - ones * '-') & ~bytes & highs) == 0)
            return false;
        return (bytes_equal(bytes, ',') | bytes_equal(bytes, '"') | bytes_equal(bytes, '\r') | bytes_equal(bytes, '\n'))
            != 0;
    });
}

// Whether a JSON string needs more than its quotes: it holds a byte below
// 0x20 or from 0x7f, a quote or a backslash. Plain ASCII, which is every text
// of the tables, is its own escape.
bool needs_escapes(std::string_view text)
{
    return found_in(text, [](std::uint64_t bytes) {
        // From 0x80 the high bit is set; of the low seven bits, adding 0x60
        // leaves it clear below 0x20 and adding 1 sets it at 0x7f.
        const std::uint64_t low = bytes & ~highs;
        const std::uint64_t outside = bytes | ~(low + ones * 0x60) | (low + ones);
        return ((outside & highs) | bytes_equal(bytes, '"') | bytes_equal(bytes, '\\')) != 0;
    });
}

// Writing one row straight into the output: the string grows by the most the
// row can take, the row is written through a plain pointer, and the string is
// cut back to it. Whole numbers and figures are copied in moves of a fixed
// size, which may reach past their text into that room.
class row {
public:
    row(std::string& out, std::size_t room)
        : out_(out)
        , start_(out.size())
    {
        out.resize(start_ + room);
        at_ = out.data() + start_;
    }

    ~row() { out_.resize(static_cast<std::size_t>(at_ - out_.data())); }

    row(const row&) = delete;
    row& operator=(const row&) = delete;

    void put(char c) { *at_++ = c; }
    void unput() { --at_; }

    // Short texts, as most names are, in two moves that overlap, without a
    // call to the library's copy.
    [[gnu::always_inline]] void put(std::string_view text)
    {
        const std::size_t n = text.size();
        const char* from = text.data();
        if (n >= 8 && n <= 16) {
            copy_pair<std::uint64_t>(from, n);
        } else if (n > 16) {
            // Sixteen bytes at a time, the last sixteen overlapping what went before.
            for (std::size_t i = 0; i + 16 < n; i += 16)
                copy_pair<std::uint64_t>(from + i, 16, i);
            copy_pair<std::uint64_t>(from + n - 16, 16, n - 16);
        } else if (n >= 4) {
            copy_pair<std::uint32_t>(from, n);
        } else {
            std::memcpy(at_, from, n);
        }
        at_ += n;
    }

    // A short text known at compile time, copied in one move of 16 bytes.
    void put_short(const char (&text)[16], std::size_t size)
    {
        std::memcpy(at_, text, 16);
        at_ += size;
    }

    [[gnu::always_inline]] void put_whole(std::int16_t n) { at_ = hoopforge::digits::whole(at_, n); }

    [[gnu::always_inline]] void put_figure(const figure& f)
    {
        std::memcpy(at_, f.storage(), figure::capacity);
        at_ += f.size();
    }

    // RFC 4180: quoted only when it holds a comma, a quote or a line break,
    // quotes doubled inside.
    void put_csv_text(std::string_view text)
    {
        if (!needs_quotes(text))
            return put(text);
        put('"');
        for (char c : text) {
            if (c == '"')
                put('"');
            put(c);
        }
        put('"');
    }

private:
    // The first and the last sizeof(word) bytes of n, from one to two words
    // long, to `offset` past the row's end.
    template <typename word> void copy_pair(const char* from, std::size_t n, std::size_t offset = 0)
    {
        word first = 0, last = 0;
        std::memcpy(&first, from, sizeof first);
        std::memcpy(&last, from + n - sizeof last, sizeof last);
        std::memcpy(at_ + offset, &first, sizeof first);
        std::memcpy(at_ + offset + n - sizeof last, &last, sizeof last);
    }

    std::string& out_;
    std::size_t start_;
    char* at_ = nullptr;
};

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
            std::string written = nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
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
