// Hoopforge: the tool's option table, from which help, man page and completions are made
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "request/request.h"

namespace hoopforge::cli {

// What an option's value is, as a shell completes it.
enum class value_kind { none, whole, format, file };

// What the option does beyond its value: gives a request's field, or is the tool's own.
enum class option_role { field, output, help, version };

// One option of the tool, as --help, the manual page and the shells show it.
struct option {
    std::string name {};       // "--count"
    char short_name = 0;       // 'n' for -n; 0: none
    std::string value_name {}; // "N"; empty for a switch
    value_kind value = value_kind::none;
    option_role role = option_role::field;
    request::field field = request::field::count; // the field it gives, for role field
    std::string default_shown {};                 // "1", "this year"; empty: none shown
    std::string words {};                         // what it does, one line, for --help and the shells
    std::string manual {};                        // what the manual page says after the words, in scdoc
};

// Every option, in the order --help lists them.
const std::vector<option>& option_table();

// The option of that long or short name ("--count", "-n"), or null.
const option* find_option(std::string_view name);

// "-n", or empty for an option without a short name.
std::string short_form(const option& o);

} // namespace hoopforge::cli
