// Hoopforge: the tests' reading of the writers' output
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The writers' output read back: its lines, and the fields of a CSV row.

// The pieces of `text` between the `end`s, the last one's end being optional.
inline std::vector<std::string> split_lines(const std::string& text, const std::string& end)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0, next; at < text.size(); at = next + end.size()) {
        next = text.find(end, at);
        if (next == std::string::npos)
            next = text.size();
        lines.push_back(text.substr(at, next - at));
    }
    return lines;
}

// RFC 4180 fields of one row.
inline std::vector<std::string> csv_fields(const std::string& row)
{
    std::vector<std::string> values(1);
    bool quoted = false;
    for (std::size_t i = 0; i < row.size(); ++i) {
        const char c = row[i];
        if (quoted && c == '"' && i + 1 < row.size() && row[i + 1] == '"')
            values.back() += row[++i];
        else if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            values.emplace_back();
        else
            values.back() += c;
    }
    return values;
}
