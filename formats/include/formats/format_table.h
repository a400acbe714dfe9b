// Hoopforge: the format table, every format's names, file and words

#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>

namespace hoopforge::formats {

enum class format { csv, jsonl, json, bbgm };

// One format as every front end names and offers it.
struct format_info {
    format id;
    std::string_view name;      // as the tool's --format and the page take it
    std::string_view title;     // as a person calls it
    std::string_view extension; // of a file in this format
    // The extensions of a file name that choose it where no format is named;
    // none for a format that is asked for by name.
    std::array<std::string_view, 2> named_by;
    std::string_view media_type; // of such a file, as a download names it
    bool pieces_join;            // pieces of a class made apart join into the whole (--no-header is for these)
    bool header_row;             // a header row opens it, which is what a piece that joins leaves out
    bool uses_season;            // the season changes its bytes
    std::string_view summary;    // what it is, for help texts
    std::string_view words;      // what it is for, a sentence for a person choosing it
};

inline constexpr format_info format_table[] = {
    {format::csv, "csv", "CSV", "csv", {"csv"}, "text/csv", true, true, false, "RFC 4180",
        "A table for a spreadsheet or a script: a header, then a line a prospect."},
    {format::jsonl, "jsonl", "JSON Lines", "jsonl", {"jsonl", "ndjson"}, "application/jsonl", true, false, false,
        "one object a line", "One JSON object a line, a line a prospect, for scripts that read a line at a time."},
    {format::json, "json", "JSON", "json", {"json"}, "application/json", false, false, false, "one array",
        "One JSON array of every prospect, for scripts that read the whole file."},
    {format::bbgm, "bbgm", "Basketball GM", "json", {}, "application/json", false, false, true,
        "a Basketball GM draft class",
        "A draft class to import into a Basketball GM league, drafted in the season below."},
};

// The format names as help and messages list them: "csv, jsonl, json or
// bbgm", or with `|` between them.
inline std::string format_names(std::string_view between, std::string_view before_last)
{
    std::string names;
    for (const format_info& f : format_table) {
        if (!names.empty())
            names += &f == &format_table[std::size(format_table) - 1] ? before_last : between;
        names += f.name;
    }
    return names;
}

// Whether two names are the same in any case of ASCII letters: "CSV", "JsonL".
constexpr bool same_name(std::string_view one, std::string_view other)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (one.size() != other.size())
        return false;
    for (std::size_t i = 0; i < one.size(); ++i)
        if (lower(one[i]) != lower(other[i]))
            return false;
    return true;
}

// The names of the formats of which `holds` (a test, or a flag such as
// &format_info::pieces_join) is true: "csv and jsonl".
template <class Test> std::string format_names_where(Test holds)
{
    std::string names;
    for (const format_info& f : format_table)
        if (std::invoke(holds, f))
            names += (names.empty() ? "" : " and ") + std::string(f.name);
    return names;
}

// The format of that name, in any case, or nullptr.
constexpr const format_info* find_format(std::string_view name)
{
    for (const format_info& f : format_table)
        if (same_name(f.name, name))
            return &f;
    return nullptr;
}

// The format that a file's name chooses by its extension ("class.JSON": json),
// or nullptr. A name whose only dot opens it (".json") has no extension.
constexpr const format_info* format_of_file_name(std::string_view path)
{
    const std::size_t folder = path.find_last_of("/\\");
    const std::string_view name = folder == std::string_view::npos ? path : path.substr(folder + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return nullptr;
    const std::string_view extension = name.substr(dot + 1);
    for (const format_info& f : format_table)
        for (const std::string_view named : f.named_by)
            if (!named.empty() && same_name(named, extension))
                return &f;
    return nullptr;
}

} // namespace hoopforge::formats
