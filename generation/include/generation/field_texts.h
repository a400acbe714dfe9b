// Hoopforge: every text a text field can hold, each once

#pragma once

#include <string>
#include <vector>

#include "generation/fields.h"

namespace hoopforge {

class logo_folder;

// Every text a text field can hold, each once, in the order of the table it
// comes from: the class table for `level` (whose order ranks the years of
// school), the name tables, the college table for `college` and `logo`.
struct field_texts {
    std::vector<std::string> texts;
    bool ranked = false; // the order is a ranking, first lowest
};

// The texts of text field `f`, logos as `logos` names them. Throws
// std::invalid_argument for a field that takes its texts from no table.
field_texts texts_of(const field& f, const logo_folder& logos);

} // namespace hoopforge
