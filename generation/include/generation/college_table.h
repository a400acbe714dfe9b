// Hoopforge: the college table, its slots, logos and places

#pragma once

// The college table, slot 1 first. Colleges in two slots are twice as likely.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string_view>

namespace hoopforge {

struct college_slot {
    std::string_view college;
    std::string_view logo_file;
    std::string_view state = {};      // where a college in the USA stands
    std::string_view country = "USA"; // where its players come from
};

inline constexpr college_slot colleges[] = {
    {"Clemson", "clemson.gif", "South Carolina"},                           // 1
    {"Duke", "duke.gif", "North Carolina"},                                 // 2
    {"Florida St.", "florida_st.gif", "Florida"},                           // 3
    {"Georgia Tech", "georgia_tech.gif", "Georgia"},                        // 4
    {"Maryland", "maryland.gif", "Maryland"},                               // 5
    {"North Carolina St.", "nc_state.gif", "North Carolina"},               // 6
    {"Virginia", "virginia.gif", "Virginia"},                               // 7
    {"Wake Forest", "wake_forest.gif", "North Carolina"},                   // 8
    {"Winthrop", "winthrop.gif", "South Carolina"},                         // 9
    {"Princeton", "princeton.gif", "New Jersey"},                           // 10
    {"Cornell", "cornell.gif", "New York"},                                 // 11
    {"George Washington", "george_washington.gif", "District of Columbia"}, // 12
    {"La Salle", "la_salle.gif", "Pennsylvania"},                           // 13
    {"Massachusetts", "massachusetts.gif", "Massachusetts"},                // 14
    {"Rhode Island", "rhode_island.gif", "Rhode Island"},                   // 15
    {"Bowling Green", "bowling_green.gif", "Ohio"},                         // 16
    {"Miami Ohio", "miami_ohio.gif", "Ohio"},                               // 17
    {"Temple", "temple.gif", "Pennsylvania"},                               // 18
    {"Virginia Tech", "virginia_tech.gif", "Virginia"},                     // 19
    {"Toledo", "toledo.gif", "Ohio"},                                       // 20
    {"Oral Roberts", "oral_roberts.gif", "Oklahoma"},                       // 21
    {"Delaware", "delaware.gif", "Delaware"},                               // 22
    {"Drexel", "drexel.gif", "Pennsylvania"},                               // 23
    {"Hartford", "hartford.gif", "Connecticut"},                            // 24
    {"Florida A&M", "florida_am.gif", "Florida"},                           // 25
    {"Maine", "maine.gif", "Maine"},                                        // 26
    {"Wisconsin", "wisconsin.gif", "Wisconsin"},                            // 27
    {"Northeastern", "northeastern.gif", "Massachusetts"},                  // 28
    {"SW Missouri St.", "sw_missouri_st.gif", "Missouri"},                  // 29
    {"Cincinnati", "cincinnati.gif", "Ohio"},                               // 30
    {"Boston College", "boston_college.gif", "Massachusetts"},              // 31
    {"Connecticut", "connecticut.gif", "Connecticut"},                      // 32
    {"Georgetown", "georgetown.gif", "District of Columbia"},               // 33
    {"Miami Florida", "miami_florida.gif", "Florida"},                      // 34
    {"Notre Dame", "notre_dame.gif", "Indiana"},                            // 35
    {"Pittsburgh", "pittsburgh.gif", "Pennsylvania"},                       // 36
    {"Providence", "providence.gif", "Rhode Island"},                       // 37
    {"Rutgers", "rutgers.gif", "New Jersey"},                               // 38
    {"Seton Hall", "seton_hall.gif", "New Jersey"},                         // 39
    {"St. Johns", "st_johns.gif", "New York"},                              // 40
    {"Syracuse", "syracuse.gif", "New York"},                               // 41
    {"Villanova", "villanova.gif", "Pennsylvania"},                         // 42
    {"West Virginia", "west_virginia.gif", "West Virginia"},                // 43
    {"Purdue", "purdue.gif", "Indiana"},                                    // 44
    {"Michigan St.", "michigan_st.gif", "Michigan"},                        // 45
    {"Texas El Paso", "texas_el_paso.gif", "Texas"},                        // 46
    {"UNC Charlotte", "nc_charlotte.gif", "North Carolina"},                // 47
    {"Rhode Island", "rhode_island.gif", "Rhode Island"},                   // 48
    {"Arizona", "arizona.gif", "Arizona"},                                  // 49
    {"Oklahoma", "oklahoma.gif", "Oklahoma"},                               // 50
    {"Kansas", "kansas.gif", "Kansas"},                                     // 51
    {"Weber St.", "weber_st.gif", "Utah"},                                  // 52
    {"Kentucky", "kentucky.gif", "Kentucky"},                               // 53
    {"Utah", "utah.gif", "Utah"},                                           // 54
    {"Arkansas St.", "arkansas_st.gif", "Arkansas"},                        // 55
    {"Auburn", "auburn.gif", "Alabama"},                                    // 56
    {"Oklahoma St.", "oklahoma_st.gif", "Oklahoma"},                        // 57
    {"UCLA", "ucla.gif", "California"},                                     // 58
    {"Ohio St.", "ohio_st.gif", "Ohio"},                                    // 59
    {"Indiana", "indiana.gif", "Indiana"},                                  // 60
    {"Louisville", "louisville.gif", "Kentucky"},                           // 61
    {"Creighton", "creighton.gif", "Nebraska"},                             // 62
    {"Valparaiso", "valparaiso.gif", "Indiana"},                            // 63
    {"Missouri", "missouri.gif", "Missouri"},                               // 64
    {"New Mexico", "new_mexico.gif", "New Mexico"},                         // 65
    {"Iowa", "iowa.gif", "Iowa"},                                           // 66
    {"Arkansas", "arkansas.gif", "Arkansas"},                               // 67
    {"Florida", "florida.gif", "Florida"},                                  // 68
    {"Penn St.", "penn_st.gif", "Pennsylvania"},                            // 69
    {"Gonzaga", "gonzaga.gif", "Washington"},                               // 70
    {"Stanford", "stanford.gif", "California"},                             // 71
    {"Texas", "texas.gif", "Texas"},                                        // 72
    {"UNLV", "unlv.gif", "Nevada"},                                         // 73
    {"Pacific", "pacific.gif", "California"},                               // 74
    {"Old Dominion", "old_dominion.gif", "Virginia"},                       // 75
    {"Tennessee", "tennessee.gif", "Tennessee"},                            // 76
    {"Washington", "washington.gif", "Washington"},                         // 77
    {"Navy", "navy.gif", "Maryland"},                                       // 78
    {"Army", "army.gif", "New York"},                                       // 79
    {"Air Force", "air_force.gif", "Colorado"},                             // 80
    {"Nebraska", "nebraska.gif", "Nebraska"},                               // 81
    {"Pepperdine", "pepperdine.gif", "California"},                         // 82
    {"Santa Clara", "santa_clara.gif", "California"},                       // 83
    {"Fresno St.", "fresno_st.gif", "California"},                          // 84
    {"Wyoming", "wyoming.gif", "Wyoming"},                                  // 85
    {"None", "school.gif"},                                                 // 86
    {"Duke", "duke.gif", "North Carolina"},                                 // 87
    {"Maryland", "maryland.gif", "Maryland"},                               // 88
    {"North Carolina St.", "nc_state.gif", "North Carolina"},               // 89
    {"Connecticut", "connecticut.gif", "Connecticut"},                      // 90
    {"Georgetown", "georgetown.gif", "District of Columbia"},               // 91
    {"Arizona", "arizona.gif", "Arizona"},                                  // 92
    {"Kansas", "kansas.gif", "Kansas"},                                     // 93
    {"Kentucky", "kentucky.gif", "Kentucky"},                               // 94
    {"Utah", "utah.gif", "Utah"},                                           // 95
    {"Auburn", "auburn.gif", "Alabama"},                                    // 96
    {"UCLA", "ucla.gif", "California"},                                     // 97
    {"Junior College", "usa.gif"},                                          // 98
    {"France", "france.gif", "", "France"},                                 // 99
    {"Australia", "australia.gif", "", "Australia"},                        // 100
};
static_assert(std::size(colleges) == 100);

// Slot 86 is for players without a college, those aged 19 or less (every
// high-school player among them); an older player drawing it comes from abroad.
inline constexpr int no_school_slot = 86;
inline constexpr const college_slot& no_college = colleges[no_school_slot - 1];
inline constexpr college_slot abroad = {"Croatia", "croatia.gif", "", "Croatia"};

// Every college a prospect can show: the slots and the one abroad.
template <typename visit> constexpr void for_each_college(visit&& v)
{
    for (const college_slot& slot : colleges)
        v(slot);
    v(abroad);
}

// A college in two slots reads the same in both.
constexpr bool slots_agree()
{
    bool agree = true;
    for (const college_slot& a : colleges)
        for (const college_slot& b : colleges)
            if (a.college == b.college)
                agree = agree && a.logo_file == b.logo_file && a.state == b.state && a.country == b.country;
    return agree;
}
static_assert(slots_agree());

// How many logo files the colleges name, each once.
constexpr std::size_t count_logo_files()
{
    std::size_t count = 0;
    for (std::size_t k = 0; k < std::size(colleges); ++k)
        count += std::none_of(std::begin(colleges), std::begin(colleges) + k,
            [&](const college_slot& earlier) { return earlier.logo_file == colleges[k].logo_file; });
    count += std::none_of(std::begin(colleges), std::end(colleges),
        [](const college_slot& slot) { return slot.logo_file == abroad.logo_file; });
    return count;
}
inline constexpr std::size_t logo_file_count = count_logo_files();

// The college of that name, or nullptr when no college has it.
constexpr const college_slot* find_college(std::string_view name)
{
    if (name == abroad.college)
        return &abroad;
    const auto slot = std::find_if(
        std::begin(colleges), std::end(colleges), [&](const college_slot& s) { return s.college == name; });
    return slot == std::end(colleges) ? nullptr : slot;
}

} // namespace hoopforge
