#pragma once

// The college table, slot 1 first. Colleges in two slots are twice as likely.

#include <iterator>
#include <string_view>

namespace hoopforge {

struct college_slot {
    std::string_view college;
    std::string_view logofile;
};

inline constexpr college_slot colleges[] = {
    {"Clemson", "clemson.gif"}, // 1
    {"Duke", "duke.gif"}, // 2
    {"Florida St.", "florida_st.gif"}, // 3
    {"Georgia Tech", "georgia_tech.gif"}, // 4
    {"Maryland", "maryland.gif"}, // 5
    {"North Carolina St.", "nc_state.gif"}, // 6
    {"Virginia", "virginia.gif"}, // 7
    {"Wake Forest", "wake_forest.gif"}, // 8
    {"Winthrop", "winthrop.gif"}, // 9
    {"Princeton", "princeton.gif"}, // 10
    {"Cornell", "cornell.gif"}, // 11
    {"George Washington", "george_washington.gif"}, // 12
    {"La Salle", "la_salle.gif"}, // 13
    {"Massachusetts", "massachusetts.gif"}, // 14
    {"Rhode Island", "rhode_island.gif"}, // 15
    {"Bowling Green", "bowling_green.gif"}, // 16
    {"Miami Ohio", "miami_ohio.gif"}, // 17
    {"Temple", "temple.gif"}, // 18
    {"Virginia Tech", "virginia_tech.gif"}, // 19
    {"Toledo", "toledo.gif"}, // 20
    {"Oral Roberts", "oral_roberts.gif"}, // 21
    {"Delaware", "delaware.gif"}, // 22
    {"Drexel", "drexel.gif"}, // 23
    {"Hartford", "hartford.gif"}, // 24
    {"Florida A&M", "florida_am.gif"}, // 25
    {"Maine", "maine.gif"}, // 26
    {"Wisconsin", "wisconsin.gif"}, // 27
    {"Northeastern", "northeastern.gif"}, // 28
    {"SW Missouri St.", "sw_missouri_st.gif"}, // 29
    {"Cincinnati", "cincinnati.gif"}, // 30
    {"Boston College", "boston_college.gif"}, // 31
    {"Connecticut", "connecticut.gif"}, // 32
    {"Georgetown", "georgetown.gif"}, // 33
    {"Miami Florida", "miami_florida.gif"}, // 34
    {"Notre Dame", "notre_dame.gif"}, // 35
    {"Pittsburgh", "pittsburgh.gif"}, // 36
    {"Providence", "providence.gif"}, // 37
    {"Rutgers", "rutgers.gif"}, // 38
    {"Seton Hall", "seton_hall.gif"}, // 39
    {"St. Johns", "st_johns.gif"}, // 40
    {"Syracuse", "syracuse.gif"}, // 41
    {"Villanova", "villanova.gif"}, // 42
    {"West Virginia", "west_virginia.gif"}, // 43
    {"Purdue", "purdue.gif"}, // 44
    {"Michigan St.", "michigan_st.gif"}, // 45
    {"Texas El Paso", "texas_el_paso.gif"}, // 46
    {"UNC Charlotte", "nc_charlotte.gif"}, // 47
    {"Rhode Island", "rhode_island.gif"}, // 48
    {"Arizona", "arizona.gif"}, // 49
    {"Oklahoma", "oklahoma.gif"}, // 50
    {"Kansas", "kansas.gif"}, // 51
    {"Weber St.", "weber_st.gif"}, // 52
    {"Kentucky", "kentucky.gif"}, // 53
    {"Utah", "utah.gif"}, // 54
    {"Arkansas St.", "arkansas_st.gif"}, // 55
    {"Auburn", "auburn.gif"}, // 56
    {"Oklahoma St.", "oklahoma_st.gif"}, // 57
    {"UCLA", "ucla.gif"}, // 58
    {"Ohio St.", "ohio_st.gif"}, // 59
    {"Indiana", "indiana.gif"}, // 60
    {"Louisville", "louisville.gif"}, // 61
    {"Creighton", "creighton.gif"}, // 62
    {"Valparaiso", "valparaiso.gif"}, // 63
    {"Missouri", "missouri.gif"}, // 64
    {"New Mexico", "new_mexico.gif"}, // 65
    {"Iowa", "iowa.gif"}, // 66
    {"Arkansas", "arkansas.gif"}, // 67
    {"Florida", "florida.gif"}, // 68
    {"Penn St.", "penn_st.gif"}, // 69
    {"Gonzaga", "gonzaga.gif"}, // 70
    {"Stanford", "stanford.gif"}, // 71
    {"Texas", "texas.gif"}, // 72
    {"UNLV", "unlv.gif"}, // 73
    {"Pacific", "pacific.gif"}, // 74
    {"Old Dominion", "old_dominion.gif"}, // 75
    {"Tennessee", "tennessee.gif"}, // 76
    {"Washington", "washington.gif"}, // 77
    {"Navy", "navy.gif"}, // 78
    {"Army", "army.gif"}, // 79
    {"Air Force", "air_force.gif"}, // 80
    {"Nebraska", "nebraska.gif"}, // 81
    {"Pepperdine", "pepperdine.gif"}, // 82
    {"Santa Clara", "santa_clara.gif"}, // 83
    {"Fresno St.", "fresno_st.gif"}, // 84
    {"Wyoming", "wyoming.gif"}, // 85
    {"None", "school.gif"}, // 86
    {"Duke", "duke.gif"}, // 87
    {"Maryland", "maryland.gif"}, // 88
    {"North Carolina St.", "nc_state.gif"}, // 89
    {"Connecticut", "connecticut.gif"}, // 90
    {"Georgetown", "georgetown.gif"}, // 91
    {"Arizona", "arizona.gif"}, // 92
    {"Kansas", "kansas.gif"}, // 93
    {"Kentucky", "kentucky.gif"}, // 94
    {"Utah", "utah.gif"}, // 95
    {"Auburn", "auburn.gif"}, // 96
    {"UCLA", "ucla.gif"}, // 97
    {"Junior College", "usa.gif"}, // 98
    {"France", "france.gif"}, // 99
    {"Australia", "australia.gif"}, // 100
};
static_assert(std::size(colleges) == 100);

// Slot 86 holds high-school and younger players; an older player drawing it
// comes from abroad.
inline constexpr int noschool_slot = 86;
inline constexpr college_slot abroad = {"Croatia", "croatia.gif"};

} // namespace hoopforge
