#include "formats.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "bbgm.h"
#include "fields.h"
#include "numeric.h"

using hoopforge::field;
using hoopforge::fields;
using hoopforge::prospect;

namespace {

void append_whole(std::string& line, std::int16_t n)
{
    char digits[8];
    const auto result = std::to_chars(digits, digits + sizeof digits, n);
    line.append(digits, result.ptr);
}

// RFC 4180: header row, CRLF line ends, a field quoted only when it holds a
// comma, a quote or a line break, quotes doubled inside.
class csv_writer final : public record_writer {
public:
    void begin(std::ostream& out) override
    {
        line_.clear();
        for (const field& f : fields) {
            if (!line_.empty())
                line_ += ',';
            line_ += f.name;
        }
        line_ += "\r\n";
        out << line_;
    }

    void write(std::ostream& out, const prospect& p) override
    {
        line_.clear();
        for (const field& f : fields) {
            if (&f != &fields[0])
                line_ += ',';
            if (f.type == field::kind::whole)
                append_whole(line_, p.*f.number);
            else if (f.figure())
                line_ += p.*f.string; // digits and a point: never quoted
            else
                append_text(p.*f.string);
        }
        line_ += "\r\n";
        out.write(line_.data(), static_cast<std::streamsize>(line_.size()));
    }

    void end(std::ostream&) override { }

private:
    void append_text(const std::string& text)
    {
        const bool plain = std::none_of(
            text.begin(), text.end(), [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; });
        if (plain) {
            line_ += text;
            return;
        }
        line_ += '"';
        for (char c : text) {
            if (c == '"')
                line_ += '"';
            line_ += c;
        }
        line_ += '"';
    }

    std::string line_; // reused, so a row costs no allocation
};

// One JSON object a prospect. Per-game figures are written as the very text
// the window shows, which is a valid JSON number literal; strings are escaped
// by the JSON library, once per distinct text.
class json_objects final : public record_writer {
public:
    explicit json_objects(bool array)
        : array_(array)
    {
    }

    void begin(std::ostream& out) override
    {
        if (array_)
            out << '[';
    }

    void write(std::ostream& out, const prospect& p) override
    {
        line_.clear();
        if (array_)
            line_ += written_++ == 0 ? "\n" : ",\n";
        line_ += '{';
        for (const field& f : fields) {
            if (&f != &fields[0])
                line_ += ',';
            line_ += '"';
            line_ += f.name;
            line_ += "\":";
            if (f.type == field::kind::whole)
                append_whole(line_, p.*f.number);
            else if (f.figure())
                line_ += p.*f.string;
            else
                line_ += escaped(p.*f.string);
        }
        line_ += '}';
        if (!array_)
            line_ += '\n';
        out.write(line_.data(), static_cast<std::streamsize>(line_.size()));
    }

    void end(std::ostream& out) override
    {
        if (array_)
            out << (written_ == 0 ? "]\n" : "\n]\n");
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
    long long written_ = 0;
    std::string line_;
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
