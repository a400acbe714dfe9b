// Hoopforge: makes the manual page's options and the shells' completions from the option table
//
// option_docs TEMPLATE OUTPUT: copies TEMPLATE to OUTPUT with each @NAME@ in
// it replaced by what the option table says, in that file's language. The
// templates keep the hand-written prose; an unknown @NAME@ fails the build.
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

#include "formats/format_table.h"
#include "option_table.h"

namespace hoopforge::cli {

namespace {

using formats::format_info;
using formats::format_table;

// `text` with a backslash before each of `special`, and `'` as `'\''` where `quote` (a POSIX shell's single quotes).
std::string escaped(std::string_view text, std::string_view special, bool quote = false)
{
    std::string out;
    for (const char c : text) {
        if (quote && c == '\'')
            out += "'\\''";
        else if (special.find(c) != std::string_view::npos)
            out += {'\\', c};
        else
            out += c;
    }
    return out;
}

// The parts joined: appended one by one, as GCC 12 at -O3 warns falsely of "x" + text.
std::string cat(std::initializer_list<std::string_view> parts)
{
    std::string text;
    for (const std::string_view part : parts)
        text.append(part);
    return text;
}

// "-n --count", "-n | --count": an option's names, the short one first.
std::string names_of(const option& o, std::string_view between)
{
    return o.short_name == 0 ? o.name : cat({short_form(o), between, o.name});
}

// The names of the options whose values are of `kind`, for a case of bash's
// `case`, or of every option with `all`.
std::string bash_names(value_kind kind, bool all = false)
{
    const std::string_view between = all ? " " : " | ";
    std::string text;
    for (const option& o : option_table())
        if (all || (o.value == kind && o.value != value_kind::none))
            text.append(text.empty() ? "" : between).append(names_of(o, between));
    return text;
}

std::string manual_options()
{
    std::string text;
    for (const option& o : option_table()) {
        text += o.short_name == 0 ? cat({"*", o.name, "*"}) : cat({"*", short_form(o), "*, *", o.name, "*"});
        if (!o.value_name.empty())
            text += o.value == value_kind::format ? cat({" ", o.value_name}) : cat({" _", o.value_name, "_"});
        text += cat({"\n\t", escaped(o.words, "*_\\"), "."});
        // The manual's paragraphs, each indented under the option.
        std::string_view rest = o.manual;
        for (bool first = true; !rest.empty(); first = false) {
            const std::size_t end = rest.find("\n\n");
            text.append(first ? " " : "\n\n\t").append(rest.substr(0, end));
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
        }
        text += "\n\n";
    }
    text.resize(text.size() - 2); // the template's own line ends follow
    return text;
}

// The formats with their summaries, as zsh's _arguments and fish's complete -a list them.
std::string format_choices(std::string_view between_name_and_summary, std::string_view special, bool quote)
{
    std::string text;
    for (const format_info& f : format_table)
        text += cat({&f == &format_table[0] ? "" : " ", f.name, between_name_and_summary, "\"",
            escaped(f.summary, special, quote), "\""});
    return text;
}

std::string zsh_arguments()
{
    std::string text;
    for (const option& o : option_table()) {
        const std::string words = cat({"[", escaped(o.words, "[]:\\", true), "]"});
        // The names, each with a value after it or in the next word (-n5, -n 5,
        // --count=5, --count 5), and none offered again once one is given.
        const std::string_view takes = o.value == value_kind::none ? "" : "=";
        const bool alone = o.role == option_role::help || o.role == option_role::version;
        std::string entry = cat({"'(", alone ? "- *" : names_of(o, " "), ")",
            o.short_name == 0
                ? cat({o.name, takes})
                : cat({"'{", short_form(o), o.value == value_kind::none ? "" : "+", ",", o.name, takes, "}'"}),
            words});
        if (o.value != value_kind::none) {
            entry += cat({":", std::string_view(o.name).substr(2), ":"});
            if (o.value == value_kind::file)
                entry += "_files";
            else if (o.value == value_kind::format)
                entry += cat({"((", format_choices("\\:", "\"\\:", true), "))"});
            else
                entry += " ";
        }
        text += cat({text.empty() ? "    " : " \\\n    ", entry, "'"});
    }
    return text;
}

std::string fish_completions()
{
    std::string text;
    for (const option& o : option_table()) {
        text += "complete -c hoopforge-cli";
        if (o.short_name != 0)
            text += cat({" -s ", std::string(1, o.short_name)});
        text += cat({" -l ", std::string_view(o.name).substr(2)});
        if (o.value == value_kind::file)
            text += " -r -F";
        else if (o.value != value_kind::none)
            text += " -x";
        if (o.value == value_kind::format)
            text += cat({" -a '", format_choices("\\t", "\"\\'", false), "'"});
        text += cat({" -d '", escaped(o.words, "\\'"), "'\n"});
    }
    text.pop_back();
    return text;
}

const std::map<std::string, std::function<std::string()>, std::less<>> replacements = {
    {"MAN_OPTIONS", manual_options},
    {"BASH_OPTIONS", [] { return bash_names(value_kind::none, true); }},
    {"BASH_FORMAT_OPTIONS", [] { return bash_names(value_kind::format); }},
    {"BASH_FILE_OPTIONS", [] { return bash_names(value_kind::file); }},
    {"BASH_WHOLE_OPTIONS", [] { return bash_names(value_kind::whole); }},
    {"FORMAT_NAMES", [] { return formats::format_names(" ", " "); }},
    {"ZSH_ARGUMENTS", zsh_arguments},
    {"FISH_COMPLETIONS", fish_completions},
};

int make(const char* from, const char* to)
{
    std::ifstream in(from, std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    if (!in) {
        std::cerr << "option_docs: cannot read " << from << '\n';
        return 1;
    }
    const std::string text = read.str();
    std::string out;
    for (std::size_t at = 0;;) {
        const std::size_t open = text.find('@', at);
        const std::size_t close = open == std::string::npos ? open : text.find('@', open + 1);
        if (close == std::string::npos) {
            out += text.substr(at);
            break;
        }
        const auto found = replacements.find(std::string_view(text).substr(open + 1, close - open - 1));
        if (found == replacements.end()) {
            std::cerr << "option_docs: " << from << ": unknown " << text.substr(open, close - open + 1) << '\n';
            return 1;
        }
        out += text.substr(at, open - at) + found->second();
        at = close + 1;
    }
    if (!(std::ofstream(to, std::ios::binary) << out)) {
        std::cerr << "option_docs: cannot write " << to << '\n';
        return 1;
    }
    return 0;
}

} // namespace

} // namespace hoopforge::cli

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::cerr << "usage: option_docs TEMPLATE OUTPUT\n";
        return 2;
    }
    return hoopforge::cli::make(argv[1], argv[2]);
}
