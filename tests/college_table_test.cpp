// Hoopforge: the college table's tests: its logos, the drawing script's and the folder's, and birthplaces
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "generation/college_table.h"

using namespace hoopforge;

namespace {

std::set<std::string> table_files()
{
    std::set<std::string> files;
    for_each_college([&](const college_slot& slot) { files.insert(std::string(slot.logo_file)); });
    return files;
}

// The badges scripts/draw-logos.sh draws: the first word of each line between `badges='` and `'`.
std::set<std::string> drawn_files()
{
    std::ifstream script(std::filesystem::path(HOOPFORGE_SOURCE_DIR) / "scripts" / "draw-logos.sh");
    std::set<std::string> files;
    bool inside = false;
    for (std::string line; std::getline(script, line);) {
        if (line == "badges='") {
            inside = true;
        } else if (inside && line == "'") {
            break;
        } else if (inside && !line.empty()) {
            std::istringstream words(line);
            std::string file;
            words >> file;
            files.insert(file + ".gif");
        }
    }
    return files;
}

std::set<std::string> folder_files()
{
    std::set<std::string> files;
    for (const auto& entry :
        std::filesystem::directory_iterator(std::filesystem::path(HOOPFORGE_SOURCE_DIR) / "schools"))
        if (entry.path().extension() == ".gif")
            files.insert(entry.path().filename().string());
    return files;
}

} // namespace

TEST(college_table_test, the_table_the_drawing_script_and_the_folder_name_the_same_logos)
{
    const std::set<std::string> table = table_files();
    EXPECT_EQ(table.size(), logo_file_count);
    EXPECT_EQ(drawn_files(), table);
    EXPECT_EQ(folder_files(), table);
}

TEST(college_table_test, every_college_knows_where_its_players_come_from)
{
    // Every college in the USA stands in a state but two: Junior College, and
    // slot 86's players without a college.
    std::set<std::string_view> stateless;
    for_each_college([&](const college_slot& slot) {
        if (slot.country != "USA") {
            EXPECT_EQ(slot.state, "") << slot.college;
        } else if (slot.state.empty()) {
            stateless.insert(slot.college);
        }
    });
    EXPECT_EQ(stateless, (std::set<std::string_view> {no_college.college, "Junior College"}));
    EXPECT_EQ(find_college(abroad.college), &abroad);
    EXPECT_EQ(find_college(no_college.college), &no_college);
    EXPECT_EQ(find_college("Nowhere St."), nullptr);
}
