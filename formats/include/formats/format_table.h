// Hoopforge: the format table, every format's names, file and words

#pragma once

#include <iterator>
#include <string>
#include <string_view>

namespace hoopforge::formats {

enum class format { csv, jsonl, json, bbgm };

// One format as every front end names and offers it.
struct format_info {
    format id;
    std::string_view name;       // as the tool's --format and the page take it
    std::string_view title;      // as a person calls it
    std::string_view extension;  // of a file in this format
    std::string_view media_type; // of such a file, as a download names it
    bool pieces_join;            // pieces of a class made apart join into the whole (--no-header is for these)
    bool uses_season;            // the season changes its bytes
    std::string_view summary;    // what it is, for help texts
    std::string_view words;      // what it is for, a sentence for a person choosing it
};

inline constexpr format_info format_table[] = {
    {format::csv, "csv", "CSV", "csv", "text/csv", true, false, "RFC 4180",
        "A table for a spreadsheet or a script: a header, then a line a prospect."},
    {format::jsonl, "jsonl", "JSON Lines", "jsonl", "application/jsonl", true, false, "one object a line",
        "One JSON object a line, a line a prospect, for scripts that read a line at a time."},
    {format::json, "json", "JSON", "json", "application/json", false, false, "one array",
        "One JSON array of every prospect, for scripts that read the whole file."},
    {format::bbgm, "bbgm", "Basketball GM", "json", "application/json", false, true, "a Basketball GM draft class",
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

// The format of that name, or nullptr.
constexpr const format_info* find_format(std::string_view name)
{
    for (const format_info& f : format_table)
        if (f.name == name)
            return &f;
    return nullptr;
}

} // namespace hoopforge::formats
