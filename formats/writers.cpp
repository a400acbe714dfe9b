#include "writer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "bbgm/bbgm.h"
#include "json_array.h"
#include "digits.h"
#include "fields.h"
#include "numeric.h"

namespace hoopforge::formats {

namespace {

// Whether a CSV field must be quoted: it holds a comma, a quote or a line
// break. Eight bytes at a time, since every row's logo path is long.
bool needs_quotes(std::string_view text)
{
    constexpr std::uint64_t ones = 0x0101010101010101, highs = 0x8080808080808080;
    const auto holds = [](std::uint64_t bytes) {
        std::uint64_t found = 0;
        for (const unsigned char c : {',', '"', '\r', '\n'}) {
            const std::uint64_t zero_where_c = bytes ^ (ones * c);
            found |= (zero_where_c - ones) & ~zero_where_c & highs; // nonzero when some byte is zero
        }
        return found != 0;
    };
    const std::size_t n = text.size();
    if (n < 8) {
        for (char c : text)
            if (c == ',' || c == '"' || c == '\r' || c == '\n')
                return true;
        return false;
    }
    std::uint64_t bytes = 0;
    for (std::size_t at = 0; at < n - 8; at += 8) {
        std::memcpy(&bytes, text.data() + at, 8);
        if (holds(bytes))
            return true;
    }
    std::memcpy(&bytes, text.data() + n - 8, 8); // the last eight, overlapping what went before
    return holds(bytes);
}

// One row's bytes, written through a plain pointer kept in a register: the
// storage grows to the longest row once and is reused, so a row costs no
// allocation and no bookkeeping of a string at every append. Each field asks
// for the room it may take first.
class row {
public:
    explicit row(std::vector<char>& storage)
        : storage_(storage)
        , at_(storage.data())
        , end_(storage.data() + storage.size())
    {
    }

    void room(std::size_t n)
    {
        if (static_cast<std::size_t>(end_ - at_) < n)
            grow(n);
    }

    void put(char c) { *at_++ = c; }
    void unput() { --at_; }

    void put(std::string_view text)
    {
        std::memcpy(at_, text.data(), text.size());
        at_ += text.size();
    }

    static constexpr std::size_t whole_room = hoopforge::digits::whole_room;
    void put_whole(std::int16_t n) { at_ = hoopforge::digits::whole(at_, n); }

    // The room a text may take in CSV: every character a doubled quote, and
    // the quotes around it.
    static std::size_t csv_room(std::string_view text) { return 2 * text.size() + 2; }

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

    void append_to(std::string& out) const { out.append(storage_.data(), static_cast<std::size_t>(at_ - storage_.data())); }

private:
    void grow(std::size_t n)
    {
        const auto used = static_cast<std::size_t>(at_ - storage_.data());
        storage_.resize(std::max(2 * storage_.size(), used + n));
        at_ = storage_.data() + used;
        end_ = storage_.data() + storage_.size();
    }

    std::vector<char>& storage_;
    char* at_;
    char* end_;
};

// Header row, CRLF line ends, RFC 4180 quoting.
class csv_writer final : public record_writer {
public:
    void begin(std::string& out) override
    {
        row header(storage_);
        for (const field& f : fields) {
            header.room(f.name.size() + 1);
            if (&f != &fields[0])
                header.put(',');
            header.put(f.name);
        }
        header.room(2);
        header.put("\r\n");
        header.append_to(out);
    }

    void write(std::string& out, const prospect& p, place) override
    {
        row line(storage_);
        for (const field& f : fields) {
            if (f.type == field::kind::whole) {
                line.room(row::whole_room + 1);
                line.put_whole(p.*f.number);
            } else if (f.figure()) {
                const std::string& figure = p.*f.string;
                line.room(figure.size() + 1);
                line.put(figure); // digits and a point: never quoted
            } else {
                const std::string& text = p.*f.string;
                line.room(row::csv_room(text) + 1);
                line.put_csv_text(text);
            }
            line.put(',');
        }
        line.room(1);
        line.unput(); // the last comma
        line.put("\r\n");
        line.append_to(out);
    }

    void end(std::string&, bool) override { }

private:
    std::vector<char> storage_ = std::vector<char>(1024);
};

// One JSON object a prospect. Per-game figures are written as the very text
// the window shows, which is a valid JSON number literal; strings are escaped
// by the JSON library, once per distinct text.
class json_objects final : public record_writer {
public:
    explicit json_objects(bool array)
        : array_(array)
    {
        for (const field& f : fields)
            keys_.push_back((&f == &fields[0] ? "{\"" : ",\"") + std::string(f.name) + "\":");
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
        row object(storage_);
        for (std::size_t i = 0; i < std::size(fields); ++i) {
            const field& f = fields[i];
            const std::string_view value = f.type == field::kind::whole ? std::string_view()
                : f.figure()                                            ? std::string_view(p.*f.string)
                                                                        : std::string_view(escaped(p.*f.string));
            object.room(keys_[i].size() + row::whole_room + value.size());
            object.put(keys_[i]);
            if (f.type == field::kind::whole)
                object.put_whole(p.*f.number);
            else
                object.put(value);
        }
        object.room(2);
        object.put(array_ ? "}" : "}\n");
        object.append_to(out);
    }

    void end(std::string& out, bool empty) override
    {
        if (array_) {
            close_array(out, empty);
            out += '\n';
        }
    }

private:
    const std::string& escaped(const std::string& text)
    {
        auto found = escapes_.find(text);
        if (found == escapes_.end())
            found = escapes_
                        .emplace(
                            text, nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))
                        .first;
        return found->second;
    }

    bool array_;
    std::vector<std::string> keys_; // {"name": before the first field, ,"name": before the others
    std::vector<char> storage_ = std::vector<char>(1024);
    std::unordered_map<std::string, std::string> escapes_; // names, colleges, levels, logo paths: a few hundred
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
