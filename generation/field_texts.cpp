// Hoopforge: every text a text field can hold, from the library's tables

#include "generation/field_texts.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "generation/class_table.h"
#include "generation/college_table.h"
#include "generation/logo_folder.h"
#include "generation/name_tables.h"

namespace hoopforge {

namespace {

void add_once(std::vector<std::string>& texts, std::string_view text)
{
    if (std::find(texts.begin(), texts.end(), text) == texts.end())
        texts.emplace_back(text);
}

} // namespace

field_texts texts_of(const field& f, const logo_folder& logos)
{
    field_texts made;
    std::vector<std::string>& texts = made.texts;
    if (f.view == &prospect::level) {
        for (const class_row& row : class_table)
            add_once(texts, row.level);
        made.ranked = true;
    } else if (f.view == &prospect::first) {
        for (std::string_view name : first_names)
            add_once(texts, name);
    } else if (f.view == &prospect::last) {
        for (std::string_view name : last_names)
            add_once(texts, name);
    } else if (f.view == &prospect::college) {
        for_each_college([&](const college_slot& slot) { add_once(texts, slot.college); });
    } else if (f.string == &prospect::logo) {
        std::string path;
        for_each_college([&](const college_slot& slot) {
            logos.path_of(slot.logo_file, path);
            add_once(texts, path);
        });
    } else {
        throw std::invalid_argument("the field " + std::string(f.name) + " takes its texts from no table");
    }
    return made;
}

} // namespace hoopforge
